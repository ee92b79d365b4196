// Paints a line of text as a title bar and lets the user drag the parent window by it. A press
// captures the mouse and stores the pointer's screen position; a move while dragging shifts the
// parent by the distance from that position and stores the new one; a release ends the drag.
#define VASK_SOURCE "src/VaskTitleBar"
#include "VaskTitleBar.h"

#include <wx/brush.h>
#include <wx/dc.h>

#include "VaskAssert.h"

wxBEGIN_EVENT_TABLE(VaskTitleBar, VaskControl) EVT_SET_FOCUS(VaskTitleBar::OnSetFocus) wxEND_EVENT_TABLE()

    VaskTitleBar::VaskTitleBar() = default;

VaskTitleBar::VaskTitleBar(const wxString &title, int x, int y, int width, int height, wxWindow *parent, int id,
                           long style)
    : VaskControl(x, y, width, height, parent, id, nullptr, style), m_title(title)
{}

VaskTitleBar::~VaskTitleBar() = default;

bool VaskTitleBar::Create(const wxString &title, int x, int y, int width, int height, wxWindow *parent, int id,
                          long style)
{
    m_title = title;
    // The text goes back to 100, 2 here, so a position set with SetTitlePos before Create is lost.
    m_titleX = 100;
    m_titleY = 2;
    m_dragging = 0;
    return VaskControl::Create(x, y, width, height, parent, id, nullptr, style);
}

void VaskTitleBar::SetTitle(const wxString &title)
{
    m_title = title;
    Repaint();
}

void VaskTitleBar::SetTitlePos(int x, int y)
{
    m_titleX = x;
    m_titleY = y;
    Repaint();
}

bool VaskTitleBar::SetFont(const wxFont &font)
{
    const bool changed = VaskControl::SetFont(font);
    Repaint();
    return changed;
}

void VaskTitleBar::OnSetFocus(wxFocusEvent &) {}

void VaskTitleBar::OnMouseButton()
{
    if (GetMouseDown())
    {
        m_dragging = 1;
        CaptureMouse();
        GetLastMousePos(m_lastX, m_lastY);
        ClientToScreen(&m_lastX, &m_lastY);
    }
    else
    {
        // Only a held capture is given back (a release without a press holds none).
        ReleaseMouse();
        m_dragging = 0;
    }
}

void VaskTitleBar::OnMouseMove(int x, int y)
{
    if (m_dragging == 0)
        return;
    wxWindow *parent = GetParent();
    if (parent == nullptr)
        return;
    int sx = x, sy = y;
    // Screen coordinates are needed because the bar travels with its parent, which changes the
    // client coordinates under a still pointer. From 500 to 507 on screen, dx is 7 and a parent at
    // 40 goes to 47.
    ClientToScreen(&sx, &sy);
    const int dx = sx - m_lastX;
    const int dy = sy - m_lastY;
    m_lastX = sx;
    m_lastY = sy;
    const wxPoint at = parent->GetPosition();
    // Sizes of -1 with this flag keep the parent's width and height.
    parent->SetSize(at.x + dx, at.y + dy, -1, -1, wxSIZE_USE_EXISTING);
}

void VaskTitleBar::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    ClearDirty();
    const wxColour foreground = GetFgColour().IsOk() ? GetFgColour() : GetForegroundColour();
    dc->SetTextForeground(foreground);
    dc->SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc->Clear();
    dc->SetFont(GetFont());
    dc->DrawText(m_title, m_titleX, m_titleY);
}
