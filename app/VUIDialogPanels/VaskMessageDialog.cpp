// Shows a borderless modal message box that draws its own frame and caption and can be dragged by
// the caption strip. Create sizes the window and has SetupDialog load the colours, fonts and
// corner images; ShowModal adds the buttons the style asks for and returns the stored answer. A
// button reaches the dialog through its control group, whose handler stores the result and ends
// the modal loop. Dragging holds the mouse capture and stops the application's idle processing
// until EndDrag restores both. The information dialog reuses all this with a picture above the
// text.
#define APP_SOURCE "VUIDialogPanels/VaskMessageDialog"
#include "VaskMessageDialog.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/stattext.h>

#include "AppAssert.h"
#include "AssetManager.h"
#include "Drawing.h"
#include "GraphicsFunctions.h"
#include "VaskApp.h"
#include "VaskText.h"
#include "VaskTextPushButton.h"

namespace {

constexpr int kCornerSize = 20;
constexpr int kMaxTextWidth = 500;
constexpr int kButtonHeight = 24;
// The strip that starts a drag matches the horizontal lines PaintFrame draws at y 5 and y 29.
constexpr int kCaptionTop = 5;
constexpr int kCaptionBottom = 29;

// The manager is tested before it is used, so a missing manager and an unknown colour name both
// end at the same assertion.
wxColour NeedColour(const char *name)
{
    wxColour colour;
    const bool assval = g_VaskAsset && g_VaskAsset->GetColour(name, colour);
    AppAssert(assval);
    return colour;
}

// The caller owns the image. Sizes below 1 are raised to 1, since a wxImage needs a positive width
// and height.
wxImage *FilledImage(int width, int height, const wxColour &colour)
{
    wxImage *image = new wxImage(std::max(width, 1), std::max(height, 1));
    image->SetRGB(wxRect(0, 0, image->GetWidth(), image->GetHeight()), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

} // namespace

wxBEGIN_EVENT_TABLE(VaskMessageDialog, wxDialog) EVT_PAINT(VaskMessageDialog::OnPaint)
    EVT_ERASE_BACKGROUND(VaskMessageDialog::OnEraseBackground) EVT_LEFT_DOWN(VaskMessageDialog::OnLeftDown)
        EVT_LEFT_UP(VaskMessageDialog::OnLeftUp) EVT_MOTION(VaskMessageDialog::OnMouseMove)
            EVT_SIZE(VaskMessageDialog::OnSize) EVT_MOUSE_CAPTURE_LOST(VaskMessageDialog::OnCaptureLost)
                EVT_CLOSE(VaskMessageDialog::OnCloseWindow) EVT_CHAR_HOOK(VaskMessageDialog::OnCharHook)
                    wxEND_EVENT_TABLE()

                        VaskMessageControlGroup::~VaskMessageControlGroup() = default;

void VaskMessageControlGroup::ControlSelected(unsigned int, VaskControl *) {}

// Turns a control's id into the dialog's answer. This happens on unselection; selection does
// nothing, and unknown ids are ignored.
void VaskMessageControlGroup::ControlUnSelected(unsigned int id, VaskControl *)
{
    switch (id)
    {
    case VMD_ID_OK:
        m_dialog->OnOkButton();
        break;
    case VMD_ID_CANCEL:
        m_dialog->OnCancelButton();
        break;
    case VMD_ID_YES:
        m_dialog->OnYesButton();
        break;
    case VMD_ID_NO:
        m_dialog->OnNoButton();
        break;
    default:
        break;
    }
}

VaskMessageDialog::VaskMessageDialog(wxWindow *parent, wxString message, wxString caption, long style,
                                     const wxPoint &position)
{
    Create(parent, message, caption, style, position);
}

bool VaskMessageDialog::Create(wxWindow *parent, wxString message, wxString caption, long style,
                               const wxPoint &position)
{
    m_dragging = false;
    // Before a button: none of the four answers, and Cancel where there is one.
    m_result = (style & VMD_CANCEL) ? VMD_RESULT_CANCEL : 0;
    wxDialog::Create(parent, wxID_ANY, wxEmptyString, position, wxSize(180, 160), wxNO_BORDER | wxCLIP_CHILDREN);
    const wxString &longer = message.length() > caption.length() ? message : caption;
    // Measured after the window exists, because the text extent depends on it. Text 300 pixels
    // wide gives a box of 480, and the limit of 500 keeps the box to 680. The longer text is
    // picked by its character count.
    const int width = std::min(GetTextExtent(longer).GetWidth(), kMaxTextWidth);
    SetSize(width + 180, 160);
    m_style = style;
    m_message = message;
    m_caption = caption;
    // Callers pass the default place; an explicit one is kept.
    if (position == wxDefaultPosition)
        Centre(wxBOTH);
    else
        Move(position);
    // Runs once the size is set, because the background image is made to the client size. The size
    // changes before this are ignored by OnSize, which waits for m_group.
    SetupDialog();
    std::printf("finished in VaskMessageDialog::Create\n");
    std::fflush(stdout);
    return true;
}

// Loads the look for the style and prepares the pictures used in painting. The icon is borrowed
// from the asset manager, so the destructor leaves it alone.
void VaskMessageDialog::SetupDialog()
{
    m_group = new VaskMessageControlGroup(this);
    m_textColour = NeedColour("vask_dialog_text_col");
    const wxBitmap *icon = nullptr;
    if (m_style & VMD_ALERT)
    {
        g_VaskAsset->LoadImageCached("vui_icon_msg_important.sts", icon);
        m_backColour = NeedColour("vask_dialog_alert_col");
        m_lineColour = NeedColour("vask_dialog_alert_line");
    }
    else
    {
        g_VaskAsset->LoadImageCached("vui_icon_msg_question.sts", icon);
        m_backColour = NeedColour("vask_dialog_warning_col");
        m_lineColour = NeedColour("vask_dialog_warning_line");
    }
    m_icon = icon;
    g_VaskAsset->GetFont("vui_dialog_mess_font", m_messageFont);
    g_VaskAsset->GetFont("vui_dialog_cap_font", m_captionFont);

    const ColorA line = WxCtoCA(m_lineColour);
    struct Arc
    {
        wxImage **image;
        int x1, y1, x2, y2;
    };
    // Each arc joins the two edges of its 20 pixel corner image. The top left one runs from (19,
    // 0) to (0, 19), and drawn at (5, 5) it ends one pixel before the frame lines, which start at
    // 25.
    const Arc arcs[] = {{&m_topLeft, 19, 0, 0, 19},
                        {&m_topRight, 0, 0, 19, 19},
                        {&m_bottomLeft, 19, 19, 0, 0},
                        {&m_bottomRight, 0, 19, 19, 0}};
    for (const Arc &a : arcs)
    {
        *a.image = FilledImage(kCornerSize, kCornerSize, m_backColour);
        std::unique_ptr<Filter> f = AntiAlias(CreateFilter(**a.image));
        DrawArc(*f, a.x1, a.y1, a.x2, a.y2, line);
    }
    const wxSize client = GetClientSize();
    m_background = FilledImage(client.GetWidth(), client.GetHeight(), m_backColour);
    m_okLabel = "Ok";
    m_cancelLabel = "Cancel";
    m_noLabel = "No";
    m_yesLabel = "Yes";
    if (m_style & VMD_STATIC_TEXT)
    {
        m_textX = 40;
        m_textY = 64;
        // The 100 by 100 size is provisional, as OnSize fits the text to the box. Auto-resizing is
        // off so that the label keeps the size it is given.
        m_staticText = new wxStaticText(this, wxID_ANY, m_message, wxPoint(m_textX, m_textY), wxSize(100, 100),
                                        wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        m_staticText->SetBackgroundColour(m_backColour);
        m_staticText->SetForegroundColour(m_textColour);
        m_staticText->SetFont(m_messageFont);
        // The size event that follows lays the text out.
        const wxSize size = GetSize();
        // One pixel more makes this a real change, since setting the same size need not bring a
        // size event.
        SetSize(size.GetWidth() + 1, size.GetHeight() + 1);
    }
}

// Frees what the dialog made itself. The text and the buttons are child windows, which wxWidgets
// destroys with their parent.
VaskMessageDialog::~VaskMessageDialog()
{
    // A box destroyed in the middle of a drag must not leave idle processing off.
    if (m_dragging)
        EndDrag();
    delete m_group;
    delete m_topLeft;
    delete m_topRight;
    delete m_bottomLeft;
    delete m_bottomRight;
    delete m_background;
    delete m_okSkin;
    delete m_cancelSkin;
    delete m_noSkin;
    delete m_yesSkin;
}

// The label plus 50 pixels, and at least 54: a label of 30 gives 80, while one of 2 would give 52
// and gets 54.
int VaskMessageDialog::SkinWidth(int labelWidth)
{
    const int width = labelWidth + 50;
    return width < 55 ? 54 : width;
}

// Makes the picture behind one button and hands back the label's place through offset. The three
// states share the same look.
VaskwxBitmapCache *VaskMessageDialog::CreateButton(const std::string &label, int &offset)
{
    VaskwxBitmapCache *skin = new VaskwxBitmapCache;
    skin->Clear();
    const int labelWidth = GetTextExtent(ToWx(label)).GetWidth();
    const int width = SkinWidth(labelWidth);
    offset = LabelOffset(labelWidth);
    wxImage image(width, kButtonHeight);
    image.SetRGB(wxRect(0, 0, width, kButtonHeight), m_backColour.Red(), m_backColour.Green(), m_backColour.Blue());
    {
        // The inner scope ends the filter before bitmaps are made from the image it draws on.
        const ColorA line = WxCtoCA(m_lineColour);
        std::unique_ptr<Filter> f = AntiAlias(CreateFilter(image));
        DrawLine(*f, 0, 24, 0, 11, line);
        DrawLine(*f, 0, 11, 5, 7, line);
    }
    skin->AssignImageOwn(VIT_OFF, new wxBitmap(image));
    skin->AssignImageOwn(VIT_OFF_MOUSE_OVER, new wxBitmap(image));
    skin->AssignImageOwn(VIT_OFF_DOWN, new wxBitmap(image));
    return skin;
}

// Buttons are made here and not in SetupDialog, so that a derived constructor can still change the
// width they are placed by. A second call reuses the existing skins and buttons. The return value
// is the stored answer, not the code given to EndModal.
int VaskMessageDialog::ShowModal()
{
    int x = GetClientSize().GetWidth() - 6;
    wxFont buttonFont;
    g_VaskAsset->GetFont("vui_dialog_button_font", buttonFont);
    if (!m_okSkin)
    {
        m_okSkin = CreateButton(m_okLabel, m_okOffset);
        m_cancelSkin = CreateButton(m_cancelLabel, m_cancelOffset);
        m_noSkin = CreateButton(m_noLabel, m_noOffset);
        m_yesSkin = CreateButton(m_yesLabel, m_yesOffset);
    }
    auto make = [&](VaskTextPushButton *&button, const VaskwxBitmapCache *skin, int offset, const std::string &label,
                    int id) {
        if (button)
            return;
        // The width is known only after construction, so the button is made at x and then moved
        // left by its own width. In a client area 480 wide x starts at 474, and an 80 pixel button
        // ends up at 394, with the next one to its left.
        button = new VaskTextPushButton(skin, offset, 5, label, x, 30, buttonFont, m_lineColour, m_backColour, *wxWHITE,
                                        this, id, m_group, 0);
        x -= button->GetSize().GetWidth();
        button->Move(x, 30);
    };
    // The order of these calls runs from right to left: Cancel stands outermost, then Ok, No and
    // Yes.
    if (m_style & VMD_CANCEL)
        make(m_cancelButton, m_cancelSkin, m_cancelOffset, m_cancelLabel, VMD_ID_CANCEL);
    if (m_style & VMD_OK)
        make(m_okButton, m_okSkin, m_okOffset, m_okLabel, VMD_ID_OK);
    if (m_style & VMD_YES_NO)
    {
        make(m_noButton, m_noSkin, m_noOffset, m_noLabel, VMD_ID_NO);
        make(m_yesButton, m_yesSkin, m_yesOffset, m_yesLabel, VMD_ID_YES);
    }
    wxDialog::ShowModal();
    return m_result;
}

// Ends a drag first, so the capture is released and idle processing runs again before the box goes
// away.
void VaskMessageDialog::EndModal(int retCode)
{
    if (m_dragging)
        EndDrag();
    wxDialog::EndModal(retCode);
}

// The result is stored before the loop ends, because ShowModal reads it as soon as the loop
// returns. Outside a modal loop the answer is only stored.
void VaskMessageDialog::Finish(int result)
{
    m_result = result;
    if (IsModal())
        EndModal(1);
}

void VaskMessageDialog::OnOkButton()
{
    Finish(VMD_RESULT_OK);
}
void VaskMessageDialog::OnCancelButton()
{
    Finish(VMD_RESULT_CANCEL);
}
void VaskMessageDialog::OnYesButton()
{
    Finish(VMD_RESULT_YES);
}
void VaskMessageDialog::OnNoButton()
{
    Finish(VMD_RESULT_NO);
}

// When the box is not modal the event is passed on, leaving the close to the default handling.
void VaskMessageDialog::OnCloseWindow(wxCloseEvent &event)
{
    // Closed without a button: the result stays the one set before.
    if (IsModal())
        EndModal(0);
    else
        event.Skip();
}

// Escape is kept from the default dialog handling even when the box is not modal; other keys are
// passed on.
void VaskMessageDialog::OnCharHook(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
    {
        // Ended without a button: the result stays the one set before.
        if (IsModal())
            EndModal(0);
        return;
    }
    event.Skip();
}

// Takes its measures from m_background, which SetupDialog and OnSize keep at the client size. The
// lines stop short of the corners to leave room for the arc images, and the two at 29 and 54
// enclose the row of icon and buttons.
void VaskMessageDialog::PaintFrame(wxDC &dc)
{
    const int w = m_background->GetWidth();
    const int h = m_background->GetHeight();
    dc.SetBackground(wxBrush(m_backColour));
    dc.Clear();
    dc.SetFont(m_captionFont);
    dc.SetTextForeground(m_textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(m_caption, 30, 8);
    dc.SetPen(wxPen(m_lineColour, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(25, 5, w - 25, 5);
    dc.DrawLine(5, 25, 5, h - 25);
    dc.DrawLine(w - 6, 25, w - 6, h - 5);
    dc.DrawLine(20, h - 6, w - 5, h - 6);
    dc.DrawLine(5, 29, w - 5, 29);
    dc.DrawLine(5, 54, w - 5, 54);
    if (m_icon && m_icon->IsOk())
        dc.DrawBitmap(*m_icon, 6, 30, true);
    dc.DrawBitmap(wxBitmap(*m_topLeft), 5, 5);
    dc.DrawBitmap(wxBitmap(*m_topRight), w - 25, 5);
    dc.DrawBitmap(wxBitmap(*m_bottomLeft), 5, h - 25);
    dc.DrawBitmap(wxBitmap(*m_bottomRight), w - 25, h - 25);
}

void VaskMessageDialog::OnPaint(wxPaintEvent &)
{
    // Made before the early return, because a paint event has to be answered with a wxPaintDC or
    // it may be sent again and again.
    wxPaintDC dc(this);
    if (!m_background)
        return;
    wxBitmap offscreen(m_background->GetWidth(), m_background->GetHeight());
    {
        // The inner scope releases the bitmap from the memory DC before it is drawn to the window.
        wxMemoryDC memory(offscreen);
        PaintFrame(memory);
    }
    dc.DrawBitmap(offscreen, 0, 0);
    // Runs after the frame is on the window, so a derived OnDraw paints over it.
    OnDraw(&dc);
}

// With a text control the message shows itself, so nothing is drawn here. Otherwise it goes just
// below the middle: a height of 160 puts it at 90.
void VaskMessageDialog::OnDraw(wxDC *dc)
{
    if (m_staticText || !m_background)
        return;
    dc->SetFont(m_messageFont);
    dc->SetTextForeground(m_textColour);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->DrawText(m_message, 50, m_background->GetHeight() / 2 + 10);
}

// Left empty because OnPaint covers the whole client area, and erasing first would flicker.
void VaskMessageDialog::OnEraseBackground(wxEraseEvent &) {}

// Starts a drag from the caption strip alone. The capture keeps mouse events coming when the
// pointer leaves the box, and the stopped idle processing has to be started again by EndDrag.
void VaskMessageDialog::OnLeftDown(wxMouseEvent &event)
{
    const int y = event.GetY();
    if (m_dragging || y < kCaptionTop || y > kCaptionBottom)
        return;
    m_dragging = true;
    CaptureMouse();
    m_lastMouse = ScreenPoint(event);
    wxGetApp().StopIdleProcessing();
}

// Works in screen coordinates, because the client area moves along with the box. With the box at
// (100, 100) and the last point at (150, 110), an event at (60, 12) means (160, 112), so the box
// moves by (10, 2).
void VaskMessageDialog::OnMouseMove(wxMouseEvent &event)
{
    if (!m_dragging)
        return;
    const wxPoint now = ScreenPoint(event);
    Move(GetPosition() + (now - m_lastMouse));
    m_lastMouse = now;
}

wxPoint VaskMessageDialog::ScreenPoint(const wxMouseEvent &event) const
{
    // The box has no border: its client area starts at its own place, which
    // Move updates at once (the window system may tell GTK only later).
    return GetPosition() + event.GetPosition();
}

void VaskMessageDialog::OnLeftUp(wxMouseEvent &)
{
    if (m_dragging)
        EndDrag();
}

void VaskMessageDialog::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    // The release will never come: the lost capture ends the drag.
    if (m_dragging)
        EndDrag();
}

// The flag is cleared first, so a capture or mouse event that follows from the release finds no
// drag to end. After a lost capture there is nothing left to release, hence the test.
void VaskMessageDialog::EndDrag()
{
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
    wxGetApp().StartIdleProcessing();
}

void VaskMessageDialog::OnSize(wxSizeEvent &event)
{
    // Sizes during creation come before the look is set up.
    if (!m_group)
        return;
    const wxSize client = GetClientSize();
    // The old image has the old size, and PaintFrame would draw the frame to it.
    delete m_background;
    m_background = FilledImage(client.GetWidth(), client.GetHeight(), m_backColour);
    if (m_staticText)
    {
        const wxSize box = GetSize();
        // Leaves the same margin on both sides and 25 pixels at the bottom: a box 400 wide with
        // the text at x 40 gives it 320.
        m_staticText->SetSize(m_textX, m_textY, box.GetWidth() - 2 * m_textX, box.GetHeight() - m_textY - 25);
    }
    Refresh(false);
    event.Skip(false);
}

// The base constructor has already built an ordinary box, which is then enlarged to fit the
// picture. A missing picture counts as height 0.
VaskInfomationDialog::VaskInfomationDialog(wxWindow *parent, wxString message, wxString caption,
                                           const wxPoint &position)
    : VaskMessageDialog(parent, message, caption, VMD_OK | VMD_STATIC_TEXT, position)
{
    const wxBitmap *picture = nullptr;
    g_VaskAsset->LoadImageCached("rovel_infomation_image.png", picture);
    m_picture = picture;
    const int height = m_picture ? m_picture->GetHeight() : 0;
    // Set before SetSize, whose size event places the text by it. A picture 100 high puts the text
    // at 164 in a box 444 high, leaving it 444 - 164 - 25 = 255; that height is the same for any
    // picture.
    m_textY = height + 64;
    SetSize(400, height + 344);
    // Centred again because the base class did so with the smaller size.
    if (position == wxDefaultPosition)
        Centre(wxBOTH);
}

VaskInfomationDialog::~VaskInfomationDialog() = default;

// Replaces the base drawing, as the message is in the text control. The picture starts at y 55,
// just under the frame line at 54.
void VaskInfomationDialog::OnDraw(wxDC *dc)
{
    if (m_picture && m_picture->IsOk())
        dc->DrawBitmap(*m_picture, 6, 55, true);
}
