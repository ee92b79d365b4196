// The main window's idle pass: everything continuous (the pointer over the
// view, the camera movie, the panels that follow the camera and the clock,
// the engine's queued messages, the view's redraw) runs here.
#include <cmath>
#include <string>

#include <wx/utils.h>

#include "Camera.h"
#include "Core.h"
#include "IdleHint.h"
#include "MainBUIFrame.h"
#include "VUIDialogPanels/VaskMessageDialog.h"
#include "VaskApp.h"
#include "VaskGLCanvas.h"
#include "VaskOhNo.h"

void MainBUIFrame::DoStartIdleProcessing()
{
    // The application may start again while already running; a second
    // connection would run every pass twice.
    if (m_idleConnections > 0)
        return;
    dprintf("Connecting idle event\n");
    Bind(wxEVT_IDLE, &MainBUIFrame::OnIdleHdlr, this);
    ++m_idleConnections;
    dprintf("Idle event has been connected\n");
}

void MainBUIFrame::DoStopIdleProcessing()
{
    dprintf("disConnecting idle event\n");
    while (Unbind(wxEVT_IDLE, &MainBUIFrame::OnIdleHdlr, this))
    {}
    m_idleConnections = 0;
    dprintf("Idle event has been disconnected\n");
}

namespace {
// The clip distances follow the eye height over the terrain under the camera.
void SetPlaybackClips(Camera &camera, Core &core)
{
    const Vec3d p = camera.GetPosition(&core.CurrentScene()->defaultContext);
    core.CurrentScene()->defaultContext.point = p;
    const double h = core.PlanetHeight(p, 1.0);
    const double e = (std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) - h) * 5.0;
    core.CurrentScene()->eyeHeight = e;
    if (e > 0 && std::isfinite(e))
    {
        camera.nearClip = e / 10.0;
        camera.farClip = std::pow(e, 0.42713) * 13987.388;
    }
    else
    {
        // At or below the terrain: the navigation driver's floor.
        camera.nearClip = 0.1;
        camera.farClip = camera.nearClip + 100000.0;
    }
}
} // namespace

void MainBUIFrame::OnIdleHdlr(wxIdleEvent &event)
{
    // A close request that waited for a render: the render has ended.
    if (m_bQuitPending && !IsRenderRunning())
    {
        RequestQuit();
        return;
    }
    const wxPoint mouse = wxGetMousePosition();
    if ((mouse.x != m_lastMouseX || mouse.y != m_lastMouseY) && m_pGLCanvas)
    {
        wxMouseEvent motion(wxEVT_MOTION);
        const wxPoint client = m_pGLCanvas->ScreenToClient(mouse);
        motion.m_x = client.x;
        motion.m_y = client.y;
        m_pGLCanvas->OnMouseHdlr(motion);
    }
    m_lastMouseX = mouse.x;
    m_lastMouseY = mouse.y;

    VaskApp &app = wxGetApp();
    SimpleAnimation &movie = app.GetAnimation();
    Core *core = globalCore;
    Camera *camera = core ? core->CurrentScene()->camera : nullptr;
    if (camera)
    {
        if (movie.m_bRecording)
            movie.AddKeyFrame(camera);
        else if (movie.m_bPlaying)
        {
            movie.GetCurrentCamera(camera);
            camera->Invalidate();
            SetPlaybackClips(*camera, *core);
        }
    }

    IdleHint hint;
    app.GetControlGroup().Update(0, nullptr, &hint);

    // A box's modal loop sends idle events too: the nested pass leaves the
    // queue to this one, so the boxes come one after the other, in order.
    if (core && !m_bShowingQueuedMessage)
    {
        std::string caption, message;
        while (core->GetQueuedMessage(caption, message))
        {
            m_bShowingQueuedMessage = true;
            VaskMessageDialog *box = new VaskMessageDialog(this, wxString::FromUTF8(message.c_str()),
                                                           wxString::FromUTF8(caption.c_str()), 4, wxDefaultPosition);
            box->ShowModal();
            box->Destroy();
            m_bShowingQueuedMessage = false;
        }
    }

    if (m_pGLCanvas)
        m_pGLCanvas->Redraw();
    // Only what moves on its own asks for the next pass; anything else waits
    // for input, which brings its own idle event.
    if (movie.m_bRecording || movie.m_bPlaying || (m_pGLCanvas && m_pGLCanvas->WantsAnotherFrame()))
        event.RequestMore();
}
