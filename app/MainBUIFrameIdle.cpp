#include "MainBUIFrame.h"

#include "VaskGLCanvas.h"
#include "VaskOhNo.h"

void MainBUIFrame::DoStartIdleProcessing()
{
    dprintf("Connecting idle event\n");
    Connect(-1, -1, wxEVT_IDLE, wxIdleEventHandler(MainBUIFrame::OnIdleHdlr), nullptr);
    ++m_idleConnections;
    dprintf("Idle event has been connected\n");
}

void MainBUIFrame::DoStopIdleProcessing()
{
    dprintf("disConnecting idle event\n");
    while (Disconnect(-1, -1, wxEVT_IDLE, wxIdleEventHandler(MainBUIFrame::OnIdleHdlr), nullptr))
    {
    }
    m_idleConnections = 0;
    dprintf("Idle event has been disconnected\n");
}

void MainBUIFrame::OnIdleHdlr(wxIdleEvent &event)
{
    if (m_pGLCanvas)
        m_pGLCanvas->Redraw();
    // The view animates: ask for the next pass at once.
    event.RequestMore();
}
