#define VASK_SOURCE "src/VaskWindow"
#include "VaskWindow.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/tooltip.h>

#include "Color.h"
#include "GraphicsFunctions.h"
#include "MouseCapture.h"
#include "VaskAssert.h"
#include "VaskText.h"

wxBEGIN_EVENT_TABLE(VaskWindow, wxWindow) EVT_PAINT(VaskWindow::OnPaint)
    EVT_ERASE_BACKGROUND(VaskWindow::OnEraseBackground) EVT_KEY_UP(VaskWindow::OnVaskKeyUp)
        EVT_KEY_DOWN(VaskWindow::OnVaskKeyDown) EVT_MOUSE_CAPTURE_LOST(VaskWindow::OnVaskCaptureLost)
            wxEND_EVENT_TABLE()

                VaskWindow::VaskWindow()
{
    Init();
}

VaskWindow::VaskWindow(int x, int y, wxWindow *parent, int id, long style)
{
    if (!CreateGuiWindow(x, y, wxDefaultCoord, wxDefaultCoord, parent, id, style))
        return;
    Init();
    SetSize(-1, -1);
    SetPosition(x, y);
    TakeParentBackground(parent);
}

VaskWindow::VaskWindow(int x, int y, int w, int h, wxWindow *parent, int id, long style)
{
    if (!CreateGuiWindow(x, y, w, h, parent, id, style))
        return;
    Init();
    SetSize(w, h);
    SetPosition(x, y);
    TakeParentBackground(parent);
}

VaskWindow::~VaskWindow()
{
    Clear();
    // The GUI library refuses to destroy a window that holds the capture.
    if (m_bCaptured && HasCapture())
        wxWindow::ReleaseMouse();
}

void VaskWindow::Init()
{
    m_bCaptured = false;
    m_bShown = false;
    m_pToolTip = nullptr;
}

bool VaskWindow::CreateGuiWindow(int x, int y, int w, int h, wxWindow *parent, int id, long style)
{
    return wxWindow::Create(parent, id, wxPoint(x, y), wxSize(w, h), style | wxCLIP_CHILDREN, wxPanelNameStr);
}

bool VaskWindow::Create(int x, int y, wxWindow *parent, int id, long style)
{
    Init();
    if (!CreateGuiWindow(x, y, wxDefaultCoord, wxDefaultCoord, parent, id, style))
        return false;
    m_width = -1;
    m_height = -1;
    SetPosition(x, y);
    TakeParentBackground(parent);
    return true;
}

bool VaskWindow::Create(int x, int y, int w, int h, wxWindow *parent, int id, long style)
{
    Init();
    if (!CreateGuiWindow(x, y, w, h, parent, id, style))
        return false;
    SetWindowPos(x, y, w, h);
    TakeParentBackground(parent);
    return true;
}

// Every window of the GUI library answers a theme colour; only one set on the
// parent counts.
void VaskWindow::TakeParentBackground(wxWindow *parent)
{
    if (parent && parent->UseBackgroundColour())
        SetBackgroundColour(parent->GetBackgroundColour());
    else
        SetBackgroundColour(wxTheColourDatabase->Find("YELLOW GREEN"));
}

void VaskWindow::SetSize(int w, int h)
{
    m_width = w;
    m_height = h;
    wxWindow::SetSize(w, h); // -1 keeps the current extent
}

void VaskWindow::SetPosition(int x, int y)
{
    m_posX = x;
    m_posY = y;
    Move(x, y, wxSIZE_USE_EXISTING);
}

void VaskWindow::SetWindowPos(int x, int y, int w, int h)
{
    m_posX = x;
    m_posY = y;
    m_width = w;
    m_height = h;
    wxWindow::SetSize(x, y, w, h, wxSIZE_ALLOW_MINUS_ONE);
}

void VaskWindow::GetSize(int &w, int &h) const
{
    w = m_width;
    h = m_height;
}

void VaskWindow::GetPosition(int &x, int &y) const
{
    x = m_posX;
    y = m_posY;
}

void VaskWindow::GetWindowPos(int &x, int &y, int &w, int &h) const
{
    x = m_posX;
    y = m_posY;
    w = m_width;
    h = m_height;
}

bool VaskWindow::Show(bool show)
{
    // A window hidden while it holds the capture stays on the GUI library's
    // capture stack, which hands it the capture again later: the capture is
    // given back first, and the press ends as on a lost capture.
    if (!show && m_bCaptured)
    {
        ReleaseMouse();
        OnMouseCaptureLost();
    }
    m_bShown = show;
    const bool changed = wxWindow::Show(show);
    if (show)
        OnShow();
    else
        OnHide();
    return changed;
}

void VaskWindow::OnShow() {}

void VaskWindow::OnHide() {}

void VaskWindow::CaptureMouse()
{
    // A grab the GUI library cannot give would still be recorded on its stack.
    if (m_bCaptured || !MouseCapture::CanTake(*this))
        return;
    wxWindow::CaptureMouse();
    m_bCaptured = true;
}

void VaskWindow::ReleaseMouse()
{
    if (!m_bCaptured)
        return;
    // Another window may have taken the capture over without a loss reaching
    // us yet; releasing what we do not hold is a GUI library error.
    if (HasCapture())
        wxWindow::ReleaseMouse();
    m_bCaptured = false;
}

void VaskWindow::OnVaskCaptureLost(wxMouseCaptureLostEvent &)
{
    m_bCaptured = false;
    OnMouseCaptureLost();
}

void VaskWindow::OnMouseCaptureLost() {}

void VaskWindow::SetFgColour(const wxColour &colour)
{
    m_FgColour = colour;
}

void VaskWindow::SetFgColour(const Color &colour)
{
    m_FgColour = CtoWxC(colour);
}

void VaskWindow::SetBgColour(const wxColour &colour)
{
    SetBackgroundColour(colour);
    m_BgColour = GetBackgroundColour();
}

void VaskWindow::SetBgColour(const Color &colour)
{
    SetBgColour(CtoWxC(colour));
}

void VaskWindow::SetBgColour(const wxString &name)
{
    SetBgColour(wxTheColourDatabase->Find(name));
}

wxColour VaskWindow::GetBgColour()
{
    m_BgColour = GetBackgroundColour();
    return m_BgColour;
}

void VaskWindow::SetToolTip(const std::string &text)
{
    // Ask the GUI window each time: another party (a windowless control on
    // this window, or the GUI library's own SetToolTip) may have replaced and
    // freed the tip we made.
    m_pToolTip = GetToolTip();
    if (m_pToolTip)
    {
        m_pToolTip->SetTip(ToWx(text));
        return;
    }
    m_pToolTip = new wxToolTip(ToWx(text));
    wxWindow::SetToolTip(m_pToolTip);
}

void VaskWindow::SetToolTip(const char *text)
{
    SetToolTip(std::string(text ? text : ""));
}

void VaskWindow::Clear() {}

void VaskWindow::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    OnDraw(&dc);
}

// The face comes only from OnDraw.
void VaskWindow::OnEraseBackground(wxEraseEvent &) {}

void VaskWindow::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    dc->SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc->Clear();
}

void VaskWindow::OnVaskKeyDown(wxKeyEvent &event)
{
    SendKey(vaskEVT_WINDOW_KEY_DOWN, event);
}

void VaskWindow::OnVaskKeyUp(wxKeyEvent &event)
{
    SendKey(vaskEVT_WINDOW_KEY_UP, event);
}

void VaskWindow::SendKey(wxEventType type, wxKeyEvent &key)
{
    if (KeepsKeysFromParents())
    {
        key.Skip();
        return;
    }
    VaskWindowKeyEvent out(type);
    out.SetEventObject(this);
    out.m_altDown = key.AltDown();
    out.m_controlDown = key.ControlDown();
    out.m_keyCode = key.GetKeyCode();
    out.m_metaDown = key.MetaDown();
    out.m_shiftDown = key.ShiftDown();
    out.m_x = key.GetX();
    out.m_y = key.GetY();
    out.m_bFromView = false;
    // A command event: it climbs the parent windows until one handles it.
    GetEventHandler()->ProcessEvent(out);
}

void VaskWindow::OnKillFocus(wxFocusEvent &) {}
