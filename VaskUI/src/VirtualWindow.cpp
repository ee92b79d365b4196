// Models a window that has no GUI window of its own: it keeps its own geometry, colours and flags,
// and passes repaints, mouse capture and tool tips to a host window if it has one. Setters of
// size, position and colour only store values, so a caller that wants them seen must call Refresh.
#define VASK_SOURCE "src/VirtualWindow"
#include "VirtualWindow.h"

#include <wx/dc.h>

#include "GraphicsFunctions.h"
#include "VaskAssert.h"
#include "VaskWindow.h"

VirtualWindow::VirtualWindow() = default;

VirtualWindow::~VirtualWindow()
{
    // Virtual calls do not reach derived classes from a destructor, so a derived class must free
    // what it owns in its own.
    VirtualWindow::Clear();
}

bool VirtualWindow::Create(int x, int y, VirtualWindow *parent, VaskWindow *host, unsigned int id)
{
    // A starting size of 10 x 10 until SetSize gives the real one.
    return Create(x, y, 10, 10, parent, host, id);
}

bool VirtualWindow::Create(int x, int y, int w, int h, VirtualWindow *parent, VaskWindow *host, unsigned int id)
{
    m_pParent = parent;
    m_pHost = host;
    m_id = id;
    SetWindowPos(x, y, w, h);
    return true;
}

void VirtualWindow::Clear() {}

void VirtualWindow::OnShow() {}

void VirtualWindow::OnHide() {}

void VirtualWindow::OnDraw(wxDC *dc)
{
    VaskAssert(dc != nullptr);
    dc->Clear();
}

void VirtualWindow::Refresh(bool)
{
    // Repaints the whole host, whatever the argument, since no smaller area is passed on.
    if (m_pHost != nullptr)
        m_pHost->Refresh(true);
}

void VirtualWindow::SetSize(int w, int h)
{
    m_width = w;
    m_height = h;
}

void VirtualWindow::SetPosition(int x, int y)
{
    m_posX = x;
    m_posY = y;
}

void VirtualWindow::SetWindowPos(int x, int y, int w, int h)
{
    SetPosition(x, y);
    SetSize(w, h);
}

bool VirtualWindow::Show(bool show)
{
    m_bShown = show;
    if (show)
        OnShow();
    else
        OnHide();
    return true;
}

void VirtualWindow::CaptureMouse()
{
    // If the host's mouse is already captive, the request is dropped and m_bCaptured stays false,
    // so a later ReleaseMouse here does nothing.
    if (m_bCaptured || m_pHost == nullptr || m_pHost->IsMouseCaptive())
        return;
    m_pHost->CaptureMouse();
    m_bCaptured = true;
}

// A sibling that holds the host's capture keeps it.
void VirtualWindow::ReleaseMouse()
{
    if (!m_bCaptured)
        return;
    if (m_pHost != nullptr)
        m_pHost->ReleaseMouse();
    m_bCaptured = false;
}

void VirtualWindow::SetFgColour(const Color &colour)
{
    m_FgColour = CtoWxC(colour);
}

void VirtualWindow::SetBgColour(const Color &colour)
{
    m_BgColour = CtoWxC(colour);
}

// Never a tip object of our own: the host owns its tip, and a sibling's call
// (or the host's own) may replace and free it at any time.
void VirtualWindow::SetToolTip(const std::string &text)
{
    m_toolTip = text;
    if (m_pHost != nullptr)
        m_pHost->SetToolTip(m_toolTip);
}
