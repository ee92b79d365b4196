// The toolkit's owner-drawn single-line text box: skinned (a background
// bitmap and the text rectangle of a VaskEditInfo) or plain. It keeps its own
// text, caret, selection and horizontal scroll, edits them on key events,
// reformats numbers when an edit is committed and reports a committed edit to
// its group with ControlSelected and a StringValChanged hint.
//
// The text is bytes (UTF-8); positions are byte indices, and every step of
// the caret, the mouse and the word walk takes a whole character.
#ifndef VASKUI_VASKEDIT_H
#define VASKUI_VASKEDIT_H

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/timer.h>

#include "VaskEditInfo.h"
#include "VaskTextBox.h"

class VaskEdit;
class wxDC;

// Told when the Tab key is released in an editable box; not owned by the box.
class VaskEditCallBack
{
public:
    virtual ~VaskEditCallBack() = default;
    virtual void TabKeyPressed(VaskEdit *box) = 0;
};

class VaskEdit : public VaskTextBox
{
public:
    // Styles: how CheckFormating rewrites the text, and how it is shown.
    enum EDITSTYLE
    {
        kInteger = 0, // "%d", saturated at the 32-bit limits
        kReal = 1,    // "%f" of the single-precision value
        kText = 2,
        kMasked = 3,     // shown as one "*" a character; no copy or cut
        kTwoDecimals = 4 // "%.2f" of the single-precision value
    };
    // Of the caller's window style only this bit is used.
    static constexpr long kRightAlign = 0x200;

    VaskEdit();
    VaskEdit(const wxBitmap *skin, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool editable, int style,
             VaskControlGroup *group, long windowStyle);
    VaskEdit(int x, int y, int w, int h, wxWindow *parent, const wxColour &textColour, const wxColour &backColour,
             int id, VaskControlGroup *group, long windowStyle);
    ~VaskEdit() override;

    // A skin that is null (or holds no image) makes a plain box of the
    // record's left + width by top + height.
    virtual bool Create(const wxBitmap *skin, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool editable,
                        int style, VaskControlGroup *group, long windowStyle);
    // Read-only plain text of w x h.
    virtual bool Create(int x, int y, int w, int h, wxWindow *parent, const wxColour &textColour,
                        const wxColour &backColour, int id, VaskControlGroup *group, long windowStyle);
    // Dropped while the box has the focus; otherwise reformats, puts the caret
    // at 0, reports with notify, and draws at once when on screen (else at
    // its first paint).
    virtual void SetText(const std::string &value, bool notify);
    // For an owner that moves the box to other data while the user may be
    // typing in it: a text typed since the last commit is committed as
    // Return commits it (nothing else happens without one)...
    void CommitTyping();
    // ...then the box shows the new text, the focus or not, as SetText does;
    // with the focus the caret stands at the end, for typing on.
    void ReplaceText(const std::string &value, bool notify);
    virtual void GetText(std::string &out);
    virtual void SetEditable(bool editable);
    virtual bool IsEditable() const { return editable; }
    // Applied to the copy of the text a StringValChanged carries; empty here.
    virtual void DoSendTranslation(std::string &value);

    void SetCallBackHandler(VaskEditCallBack *handler) { callBack = handler; }
    void CheckFormating();
    void SetBackgroundCol(const wxColour &colour);
    bool IThinkIHaveFocus() const { return hasFocus; }
    // The character boundary of s nearest to x (measured from the start of
    // s), in characters of s; dc is not used.
    int MapMouseToCharacter(wxString s, int x, wxDC &dc);

    void OnDraw(wxDC *dc) override;
    // Another party took the mouse: the drag ends.
    void OnMouseCaptureLost() override;

    void LocalChar(wxKeyEvent &event);
    void OnVaskKeyDown(wxKeyEvent &event);
    void OnVaskKeyUp(wxKeyEvent &event);
    void LocalSetFocus(wxFocusEvent &event);
    void LocalKillFocus(wxFocusEvent &event);
    void LocalTimer(wxTimerEvent &event);
    void ShooftyTimer(wxTimerEvent &event);
    void LocalLeftDown(wxMouseEvent &event);
    void LocalLeftUp(wxMouseEvent &event);
    void LocalLeftDClick(wxMouseEvent &event);
    void LocalMotion(wxMouseEvent &event);
    void LocalEnterWindow(wxMouseEvent &event);
    void LocalLeaveWindow(wxMouseEvent &event);
    void LocalOnSize(wxSizeEvent &event);

protected:
    // An editable, enabled box keeps every key from its parents.
    bool KeepsKeysFromParents() const override;

    int style = kText;
    wxTimer dragTimer;
    wxMouseEvent lastDragEvent;
    int scroll = 0; // 0 or negative
    wxColour backColour;
    bool rightAlign = false;
    bool modified = true;
    VaskEditCallBack *callBack = nullptr; // borrowed

private:
    using VaskControl::Create;

    bool TakesInput() const { return editable && GetEnabled(); }
    // The text as drawn: asterisks in a masked box.
    wxString Shown(const std::string &value) const;
    int Width(const wxString &s) const;
    // Byte index <-> character index of a text.
    static int CharIndex(const std::vector<int> &bounds, int byteIndex);
    void ScrollToCaret(const std::string &value);
    void RemoveSelection(std::string &value);
    void Collapse() { selStart = selEnd = caret; }
    void Store(const std::string &value);
    void Commit(std::string &value);
    void Report();
    void Copy(const std::string &value);
    void Cut(std::string &value);
    void Paste(std::string &value);
    // The byte index a point x of the window maps to.
    int MapPoint(int x);

    wxDECLARE_EVENT_TABLE();
};

#endif
