// Runs a window drag as a small state machine: a left press captures the mouse and stops idle
// processing, moves shift the main frame by the pointer's change, and release, lost capture or
// destruction end in EndDrag. The dragging flag pairs the stop with one restart, however many of
// those endings arrive.
#define APP_SOURCE "app/VaskTitleWidget"
#include "VaskTitleWidget.h"

#include <wx/dcclient.h>

#include "AppAssert.h"
#include "MainBUIFrame.h"
#include "VaskApp.h"

wxBEGIN_EVENT_TABLE(VaskTitleWidget, wxWindow) EVT_LEFT_DOWN(VaskTitleWidget::OnLeftDown)
    EVT_LEFT_UP(VaskTitleWidget::OnLeftUp) EVT_MOTION(VaskTitleWidget::OnMouseMove)
        EVT_MOUSE_CAPTURE_LOST(VaskTitleWidget::OnCaptureLost) EVT_PAINT(VaskTitleWidget::OnPaint) wxEND_EVENT_TABLE()

            VaskTitleWidget::VaskTitleWidget(wxWindow *parent, const wxPoint &pos, const wxSize &size, long style,
                                             const wxString &title)
    : wxWindow(parent, -1, pos, size, style | wxNO_BORDER, title), m_titleText(title)
{}

VaskTitleWidget::~VaskTitleWidget()
{
    EndDrag();
}

void VaskTitleWidget::ResetTitleText(wxString text)
{
    m_titleText = text;
    Refresh(false);
}

void VaskTitleWidget::OnLeftDown(wxMouseEvent &event)
{
    // A second press while dragging (another button's release lost) keeps the one drag.
    if (m_bDragging)
        return;
    m_bDragging = true;
    // Keeps the moves and the release coming here after the pointer has left the narrow strip.
    CaptureMouse();
    const wxPoint pointer = ClientToScreen(event.GetPosition());
    m_pointerX = pointer.x;
    m_pointerY = pointer.y;
    // The drag starts from the parent's position but moves the main frame, so the strip has to be
    // a direct child of that frame.
    const wxPoint window = GetParent()->GetPosition();
    m_windowX = window.x;
    m_windowY = window.y;
    wxGetApp().StopIdleProcessing();
}

void VaskTitleWidget::OnMouseMove(wxMouseEvent &event)
{
    if (!m_bDragging)
        return;
    // Screen coordinates are needed because the strip travels with the window, which would shift
    // client coordinates under the pointer.
    const wxPoint pointer = ClientToScreen(event.GetPosition());
    // Adds just the change since the last event: with the window at 100, a pointer going from 500
    // to 512 moves it to 112, and 512 becomes the new reference.
    m_windowX += pointer.x - m_pointerX;
    m_windowY += pointer.y - m_pointerY;
    m_pointerX = pointer.x;
    m_pointerY = pointer.y;
    auto *frame = dynamic_cast<MainBUIFrame *>(wxGetApp().GetMainFrame());
    AppAssert(frame != nullptr);
    frame->Move(m_windowX, m_windowY);
}

void VaskTitleWidget::OnLeftUp(wxMouseEvent &)
{
    EndDrag();
}

void VaskTitleWidget::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    EndDrag();
}

void VaskTitleWidget::EndDrag()
{
    if (!m_bDragging)
        return;
    // Cleared before the release, so an event caused by it finds the drag already over.
    m_bDragging = false;
    // After a lost capture there is nothing to give back, and wxWidgets asserts on a release
    // without a capture.
    if (HasCapture())
        ReleaseMouse();
    wxGetApp().StartIdleProcessing();
}

void VaskTitleWidget::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    Draw(dc);
}

void VaskTitleWidget::Draw(wxDC &dc)
{
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.DrawText(m_titleText, 100, 0);
}
