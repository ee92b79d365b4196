#pragma once
// The program's one message box: skinned, borderless and modal, with a caption
// band that drags it, a row of text buttons chosen by style bits, an icon and
// the message (one drawn line, or laid-out static text). Callers make it with
// new, call ShowModal, read the result and Destroy it. The information box is
// the same box with a picture above the build text.
#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/image.h>

#include "VaskControlGroup.h"
#include "VaskImageCache.h"

class wxDC;
class wxStaticText;
class VaskMessageDialog;
class VaskTextPushButton;

// Style bits of the box.
enum : long
{
    VMD_OK = 0x004,         // "Ok", id 100, result 5100
    VMD_CANCEL = 0x010,     // "Cancel", id 101, result 5101
    VMD_YES_NO = 0x040,     // "No", id 103, result 5104 and "Yes", id 102, result 5103
    VMD_ALERT = 0x100,      // important-message icon and alert colours
    VMD_STATIC_TEXT = 0x200 // the message laid out as static text
};

enum : int
{
    VMD_RESULT_OK = 5100,
    VMD_RESULT_CANCEL = 5101,
    VMD_RESULT_YES = 5103,
    VMD_RESULT_NO = 5104
};

enum : int
{
    VMD_ID_OK = 100,
    VMD_ID_CANCEL = 101,
    VMD_ID_YES = 102,
    VMD_ID_NO = 103
};

// Routes the buttons' releases to the box.
class VaskMessageControlGroup : public VaskControlGroup
{
public:
    explicit VaskMessageControlGroup(VaskMessageDialog *dialog) : m_dialog(dialog) {}
    ~VaskMessageControlGroup() override;
    void ControlSelected(unsigned int id, VaskControl *control) override;
    void ControlUnSelected(unsigned int id, VaskControl *control) override;

private:
    VaskMessageDialog *m_dialog; // not owned
};

class VaskMessageDialog : public wxDialog
{
public:
    VaskMessageDialog(wxWindow *parent, wxString message, wxString caption, long style,
                      const wxPoint &position = wxDefaultPosition);
    ~VaskMessageDialog() override;

    bool Create(wxWindow *parent, wxString message, wxString caption, long style, const wxPoint &position);
    // Makes the buttons, runs the modal loop and answers the result member.
    int ShowModal() override;
    // Ends a caption drag first: a box hidden holding the capture would stay
    // on the GUI library's capture stack.
    void EndModal(int retCode) override;

    virtual void OnOkButton();
    virtual void OnCancelButton();
    virtual void OnYesButton();
    virtual void OnNoButton();
    // Draws over the painted frame; the box draws its one-line message.
    virtual void OnDraw(wxDC *dc);

    // The whole picture of OnPaint, drawn into dc at (0, 0) (without OnDraw).
    void PaintFrame(wxDC &dc);

    // The skin width of a label measured width pixels wide, and the label's
    // offset in it.
    static int SkinWidth(int labelWidth);
    static int LabelOffset(int labelWidth) { return (SkinWidth(labelWidth) - labelWidth) / 2; }

    long GetStyleBits() const { return m_style; }
    const wxString &GetMessage() const { return m_message; }
    const wxString &GetCaption() const { return m_caption; }
    int GetResult() const { return m_result; }
    bool IsDragging() const { return m_dragging; }
    wxStaticText *GetStaticText() const { return m_staticText; }
    // Null until ShowModal made them, and for a style without them.
    VaskTextPushButton *GetOkButton() const { return m_okButton; }
    VaskTextPushButton *GetCancelButton() const { return m_cancelButton; }
    VaskTextPushButton *GetYesButton() const { return m_yesButton; }
    VaskTextPushButton *GetNoButton() const { return m_noButton; }
    const wxColour &GetTextColour() const { return m_textColour; }
    const wxColour &GetBackColour() const { return m_backColour; }
    const wxColour &GetLineColour() const { return m_lineColour; }
    const wxBitmap *GetIcon() const { return m_icon; }

protected:
    void OnPaint(wxPaintEvent &event);
    void OnEraseBackground(wxEraseEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnMouseMove(wxMouseEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnCaptureLost(wxMouseCaptureLostEvent &event);
    // Escape or the window manager's close: the modal loop ends with no button.
    void OnCloseWindow(wxCloseEvent &event);
    void OnCharHook(wxKeyEvent &event);

    wxFont m_messageFont;
    wxFont m_captionFont;
    std::string m_okLabel, m_cancelLabel, m_noLabel, m_yesLabel;
    long m_style = 0;
    wxColour m_textColour, m_backColour, m_lineColour;
    int m_result = 0;
    wxString m_message;
    wxString m_caption;
    wxImage *m_topLeft = nullptr;
    wxImage *m_topRight = nullptr;
    wxImage *m_bottomLeft = nullptr;
    wxImage *m_bottomRight = nullptr;
    wxImage *m_background = nullptr;
    const wxBitmap *m_icon = nullptr; // the asset manager's
    int m_textX = 0;
    int m_textY = 0;
    wxStaticText *m_staticText = nullptr;
    int m_okOffset = 0, m_cancelOffset = 0, m_noOffset = 0, m_yesOffset = 0;
    VaskwxBitmapCache *m_okSkin = nullptr;
    VaskwxBitmapCache *m_cancelSkin = nullptr;
    VaskwxBitmapCache *m_noSkin = nullptr;
    VaskwxBitmapCache *m_yesSkin = nullptr;
    VaskMessageControlGroup *m_group = nullptr;
    VaskTextPushButton *m_okButton = nullptr;
    VaskTextPushButton *m_cancelButton = nullptr;
    VaskTextPushButton *m_yesButton = nullptr;
    VaskTextPushButton *m_noButton = nullptr;
    bool m_dragging = false;
    wxPoint m_lastMouse;

private:
    void SetupDialog();
    VaskwxBitmapCache *CreateButton(const std::string &label, int &offset);
    void EndDrag();
    wxPoint ScreenPoint(const wxMouseEvent &event) const;
    void Finish(int result);

    wxDECLARE_EVENT_TABLE();
};

// The "Information" box: the picture above the build text, an "Ok" button.
class VaskInfomationDialog : public VaskMessageDialog
{
public:
    VaskInfomationDialog(wxWindow *parent, wxString message, wxString caption,
                         const wxPoint &position = wxDefaultPosition);
    ~VaskInfomationDialog() override;
    void OnDraw(wxDC *dc) override;
    const wxBitmap *GetPicture() const { return m_picture; }

private:
    const wxBitmap *m_picture = nullptr; // the asset manager's
};

// The legal-notice lines of the information text.
extern const char *const ROVEL_COPYRIGHT_LINE;
extern const char *const ROVEL_LICENCE_LINE;
