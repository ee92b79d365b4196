// The toolkit's owner-drawn multi-line text box: the text word-wrapped into
// lines inside a text rectangle, a caret and a selection, editing when it is
// editable, vertical scrolling with its own scroll bar, and a report of the
// text to its group when it loses the focus after a change.
//
// The text is bytes (UTF-8); positions and line breaks are byte indices, and
// every character step takes a whole character. A line break is the index of
// the last byte of the line it ends: a newline, the blank where the line was
// wrapped, or the last character of a word cut at the width (which, unlike a
// blank or a newline, is drawn).
#ifndef VASKUI_VASKMULTIEDIT_H
#define VASKUI_VASKMULTIEDIT_H

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/timer.h>

#include "VaskEditInfo.h"
#include "VaskMultiEditScrollBar.h"
#include "VaskTextBox.h"

class VaskControlGroupValue;
class wxDC;

class VaskMultiEdit : public VaskTextBox
{
public:
    // The creation style's bit of its own: no scroll bar (stripped before the
    // window is made; in wx it would be wxVSCROLL).
    static constexpr long kNoScrollBar = 0x80000000L;
    // Width of the strip kept for the scroll bar right of the text.
    static constexpr int kStrip = 13;

    VaskMultiEdit();
    VaskMultiEdit(const wxBitmap *skin, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool editable,
                  VaskControlGroup *group, long style);
    ~VaskMultiEdit() override;

    virtual bool Create(const wxBitmap *skin, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool editable,
                        VaskControlGroup *group, long style);
    // Keeps the caret, the selection and topLine, brought within the new text.
    virtual void SetText(const std::string &value, bool notify);
    virtual void GetText(std::string &out);
    virtual void SetEditable(bool editable);
    virtual bool IsEditable() const { return editable; }
    // Measures the line height anew and lays the text out again.
    bool SetFont(const wxFont &font) override;
    void SetScrollColours(const wxColour &first, const wxColour &second, const wxColour &third);
    int GetCurrentLineNo() const;

    // Layout, mapping and editing; none of them redraws.
    bool FindToken(const std::string &value, std::string &token, int &pos);
    void UpdateLineBreaks();
    void IndexToScreen(int index, int &x, int &y);
    void OldIndexToScreen(int index, int &x, int &y);
    bool ScreenToIndex(int x, int y, int &index);
    bool UpdateCaretPos(int index);
    void Insert(char c);
    void Insert(const std::string &s);
    void Delete();
    void Backspace();

    void OnDraw(wxDC *dc) override;
    void DrawSingleLine(wxDC &dc, int line, int y);
    void DrawBlinkingCaret(wxDC &dc, int x, int y);
    // Another party took the mouse: the drag ends.
    void OnMouseCaptureLost() override;

    void LocalChar(wxKeyEvent &event);
    void LocalLeftDown(wxMouseEvent &event);
    void LocalLeftUp(wxMouseEvent &event);
    void LocalLeftDClick(wxMouseEvent &event);
    void LocalMotion(wxMouseEvent &event);
    void LocalEnterWindow(wxMouseEvent &event);
    void LocalLeaveWindow(wxMouseEvent &event);
    void LocalTimer(wxTimerEvent &event);
    void LocalSetFocus(wxFocusEvent &event);
    void LocalKillFocus(wxFocusEvent &event);
    void OnVaskKeyUp(wxKeyEvent &event);
    void OnVaskKeyDown(wxKeyEvent &event);
    void LocalOnSize(wxSizeEvent &event);

    // Shows, hides or makes the scroll bar as the lines need.
    void CheckForScroll();
    // Moves the view by that many pixels.
    void SetScrollPos(double pixels);

    int LineCount() const { return lineCount; }
    int LineHeight() const { return lineHeight; }
    float TopLine() const { return topLine; }
    // Null until the first scroll check that may show one.
    VaskMultiEditScrollBar *GetScrollBar() const { return scrollBar; }

protected:
    // Every key is the box's: none is sent up to the parents.
    bool KeepsKeysFromParents() const override { return true; }

    bool created = false;
    wxColour scrollColours[3];
    bool scrollAllowed = true;
    VaskMultiEditScrollBar *scrollBar = nullptr; // a child window
    float topLine = 0.0f;
    int lineHeight = 1;
    int visibleLines = 0;
    std::vector<int> lineBreaks;
    int lineCount = 1;
    bool changed = true;

private:
    using VaskControl::Create;

    int Length() const { return static_cast<int>(text.size()); }
    // Character boundaries of the text, kept with the layout.
    int NextChar(int index) const;
    int PrevChar(int index) const;
    int FloorChar(int index) const;
    bool IsBlank(int index) const;
    int Width(const std::string &s) const;
    // Width of the text's characters from a up to b (b taken down to a boundary).
    int Width(int a, int b) const;
    int LineStart(int line) const;
    int LineEnd(int line) const;
    // The selection as (min, max) within the text.
    void Selection(int &a, int &b) const;
    void RemoveSelection();
    void Copy();
    void Cut();
    void Paste();
    void MeasureLineHeight();
    int MapPoint(int x, int y);
    // The arrow keys: the caret a character left or right, or a line up or
    // down, the selection grown with Shift and dropped without.
    void StepCaret(bool right, bool shift);
    void StepCaretLine(bool up, bool shift);

    std::vector<int> bounds_{0};

    wxDECLARE_EVENT_TABLE();
};

#endif
