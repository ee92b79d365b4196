/*
 * Pauses and resumes the core, the main frame's idle work and the GL view through one shared
 * nesting counter, and passes status text and progress on to the main frame while there is one.
 */
#include "Core.h"
#include "InterfaceFrame.h"
#include "VaskApp.h"
#include "VaskGLCanvas.h"

void VaskApp::StopIdleProcessing()
{
    if (m_idlePauseCount == 0)
    {
        if (globalCore)
            globalCore->SetFrozen(1);
        if (m_mainFrame)
        {
            m_mainFrame->DoStopIdleProcessing();
            if (VaskGLCanvas *view = m_mainFrame->GetGLCanvas())
                view->SetPaused(true);
        }
    }
    // Nested stops only count: Load stops (1), LoadFromFile stops (2) and starts (1), and work
    // resumes at Load's own start (0).
    ++m_idlePauseCount;
}

void VaskApp::StartIdleProcessing()
{
    if (m_idlePauseCount > 0)
        --m_idlePauseCount;
    if (m_idlePauseCount != 0)
        return;
    // A start at 0 connects again: the frame decides whether that adds a connection.
    if (globalCore)
        globalCore->SetFrozen(0);
    if (m_mainFrame)
    {
        m_mainFrame->DoStartIdleProcessing();
        if (VaskGLCanvas *view = m_mainFrame->GetGLCanvas())
            view->SetPaused(false);
    }
}

void VaskApp::StatusMessage(wxString text)
{
    if (m_mainFrame)
        m_mainFrame->StatusMessage(text);
}

void VaskApp::StatusPercentage(float percent)
{
    if (m_mainFrame)
        m_mainFrame->StatusPrecentage(percent);
}
