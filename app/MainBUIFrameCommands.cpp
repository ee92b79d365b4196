// The main window's commands: the shortcuts, the title strip's buttons, the
// navigation modes, the camera-movie keys and the keys handed to the view.
#include "BUIEditPanels/BUIInterfaceFrame.h"
#include "BUIEditPanels/ProcessPanelWidget.h"
#include "BUIEditPanels/VaskMoviePanelWidget.h"
#include "BUIStatusControlGroup.h"
#include "MainBUIFrame.h"
#include "NavHelpers.h"
#include "VaskApp.h"
#include "VaskGLCanvas.h"

#include <wx/dialog.h>

// A render yields to the GUI library: while it runs, nothing may replace the
// planet, the view or the render's window under it.
void MainBUIFrame::OnLoad(wxCommandEvent &)
{
    if (!IsRenderRunning())
        wxGetApp().Load();
}
void MainBUIFrame::OnSave(wxCommandEvent &)
{
    if (!IsRenderRunning())
        wxGetApp().Save();
}
void MainBUIFrame::OnSaveAs(wxCommandEvent &)
{
    if (!IsRenderRunning())
        wxGetApp().SaveAs();
}
void MainBUIFrame::OnInfo(wxCommandEvent &)
{
    if (!IsRenderRunning())
        wxGetApp().Info();
}
void MainBUIFrame::OnExit(wxCommandEvent &)
{
    if (!IsRenderRunning())
        wxGetApp().Quit();
}
void MainBUIFrame::OnClose()
{
    if (!IsRenderRunning())
        wxGetApp().Quit();
}
namespace {
bool ModalBoxOpen()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *dialog = dynamic_cast<wxDialog *>(window); dialog && dialog->IsModal())
            return true;
    return false;
}
} // namespace

void MainBUIFrame::OnCloseWindow(wxCloseEvent &e)
{
    // A window that is not (or no longer) the application's closes as any.
    if (!e.CanVeto() || wxGetApp().GetMainFrame() != this)
    {
        e.Skip();
        return;
    }
    e.Veto();
    if (!ModalBoxOpen())
        RequestQuit();
}

void MainBUIFrame::RequestQuit()
{
    if (IsRenderRunning())
    {
        // The render unwinds first; the idle pass after it quits.
        m_bQuitPending = true;
        VaskProcessPanelWidget *queue = m_pInterfaceFrame ? m_pInterfaceFrame->GetProcessPanel() : nullptr;
        if (m_bRenderRunning && m_pRenderWindow)
            OnRenderClose();
        else if (queue)
            queue->StopAll();
        return;
    }
    m_bQuitPending = false;
    if (m_pRenderWindow)
    {
        // A finished still asks before it goes; kept, it keeps the program.
        OnRenderClose();
        if (m_pRenderWindow)
            return;
    }
    wxGetApp().Quit();
}

void MainBUIFrame::OnMin()
{
    Iconize(true);
}

void MainBUIFrame::SetNavigation(int model, VaskControl &button, unsigned int buttonId)
{
    wxGetApp().SetMovementCursor();
    if (m_pGLCanvas)
        m_pGLCanvas->SetNavMode(static_cast<NAVIGATION_MODEL>(model));
    // No group callback: the fly and UFO lists' sub-modes are not consulted.
    m_pRadioStatusGroup->SetOnAll(&button, false, nullptr);
    m_pRadioStatusGroup->SetOnControl(buttonId, true, nullptr);
}

void MainBUIFrame::OnWalk()
{
    SetNavigation(NM_WALK, m_walkButton, 446);
}
void MainBUIFrame::OnPlane()
{
    SetNavigation(NM_FLY, m_flyButton, 447);
}
void MainBUIFrame::OnUFO()
{
    SetNavigation(NM_UFO, m_ufoButton, 464);
}
void MainBUIFrame::SetDefaultMovement()
{
    OnWalk();
}

VaskMoviePanelWidget *MainBUIFrame::GetMoviePanel() const
{
    return m_pInterfaceFrame ? m_pInterfaceFrame->GetMoviePanel() : nullptr;
}

void MainBUIFrame::OnRecord()
{
    VaskMoviePanelWidget *movie = GetMoviePanel();
    if (!movie || !m_pGLCanvas)
        return;
    if (!m_pGLCanvas->IsRecording())
        movie->StartRecording();
    else
        movie->Stop();
}

void MainBUIFrame::OnStopRecord()
{
    VaskMoviePanelWidget *movie = GetMoviePanel();
    if (movie && m_pGLCanvas && m_pGLCanvas->IsRecording())
        movie->Stop();
}

void MainBUIFrame::OnStopCamera()
{
    if (m_pGLCanvas)
        m_pGLCanvas->HaltCamera();
    VaskMoviePanelWidget *movie = GetMoviePanel();
    if (!movie)
        return;
    if (m_pGLCanvas && m_pGLCanvas->IsRecording())
        movie->Stop();
    if (wxGetApp().GetAnimation().m_bPlaying)
        movie->Stop();
}

namespace {
// The command keys, in either case; 0 for any other key.
int CommandKey(long code)
{
    switch (code)
    {
    case WXK_SPACE:
        return ' ';
    case 'I':
    case 'i':
        return 'I';
    case 'O':
    case 'o':
        return 'O';
    case 'P':
    case 'p':
        return 'P';
    case 'R':
    case 'r':
        return 'R';
    case 'T':
    case 't':
        return 'T';
    default:
        return 0;
    }
}

wxKeyEvent ViewKeyEvent(const VaskWindowKeyEvent &e, wxEventType type)
{
    wxKeyEvent key(type);
    key.m_keyCode = static_cast<int>(e.m_keyCode);
    key.SetControlDown(e.m_controlDown);
    key.SetShiftDown(e.m_shiftDown);
    key.SetAltDown(e.m_altDown);
    key.SetMetaDown(e.m_metaDown);
    key.m_x = static_cast<wxCoord>(e.m_x);
    key.m_y = static_cast<wxCoord>(e.m_y);
    return key;
}
} // namespace

void MainBUIFrame::OnKeyDown(VaskWindowKeyEvent &e)
{
    if (IsRenderRunning())
        return;
    // Command keys act on their release; the press is swallowed.
    if (CommandKey(e.m_keyCode))
        return;
    // The view re-posts only keys it had already declined.
    if (!m_pGLCanvas || e.m_bFromView)
        return;
    wxKeyEvent key = ViewKeyEvent(e, wxEVT_KEY_DOWN);
    m_pGLCanvas->OnKeyDown(key);
}

void MainBUIFrame::OnKeyUp(VaskWindowKeyEvent &e)
{
    if (IsRenderRunning())
        return;
    switch (CommandKey(e.m_keyCode))
    {
    case ' ':
        OnStopCamera();
        return;
    case 'I':
        OnWalk();
        return;
    case 'O':
        OnPlane();
        return;
    case 'P':
        OnUFO();
        return;
    case 'R':
        OnRecord();
        return;
    case 'T':
        OnStopRecord();
        return;
    default:
        break;
    }
    if (!m_pGLCanvas || e.m_bFromView)
        return;
    wxKeyEvent key = ViewKeyEvent(e, wxEVT_KEY_UP);
    m_pGLCanvas->OnKeyUp(key);
}
