// Saves the current planet to a string and brings such a string back as the current planet. Take
// streams the global core into memory and Load reads it back. Jump builds on Load: it notes the
// view's geometry, loads, sets the times, gives the geometry to the loaded camera and then
// refreshes the previews. The order matters, because the previews are computed with that camera.
#define APP_SOURCE "app/PlanetSnapshot"
#include "PlanetSnapshot.h"

#include <sstream>

#include <wx/utils.h>

#include "AppAssert.h"
#include "Camera.h"
#include "Core.h"
#include "IdleBracket.h"
#include "InterfaceFrame.h"
#include "PreviewObject.h"
#include "VaskApp.h"
#include "VaskGLCanvas.h"
#include "VaskStream.h"
#include "WriteToString.h"

std::string PlanetSnapshot::Take()
{
    Core *core = globalCore;
    // An empty string is the result for a missing core, a load under way and a failed save alike.
    if (!core || core->loading)
        return std::string();
    WriteToString capture;
    capture.Start();
    // The inner scope destroys the output stream before the capture it writes to is stopped.
    bool saved;
    {
        VaskOutputStream out(capture.GetOStream());
        saved = core->SaveTheFile(out) != 0 && out.good();
    }
    capture.Stop();
    return saved ? capture.GetString() : std::string();
}

bool PlanetSnapshot::Load(const std::string &snapshot)
{
    Core *core = globalCore;
    AppAssert(core);
    std::istringstream bytes(snapshot, std::ios::in | std::ios::binary);
    VaskInputStream in(bytes);
    // While this is set, Take returns an empty string. It is cleared after a failed load as well.
    core->loading = 1;
    const int loaded = core->LoadTheFile(in);
    core->loading = 0;
    return loaded != 0;
}

void PlanetSnapshot::UpdatePreviews(Camera *camera, bool showProgress)
{
    Core *core = globalCore;
    VaskApp &app = wxGetApp();
    if (PreviewObject *main = core->GetMainPreviewObject())
        main->previewFactor = 1.0;
    if (showProgress)
    {
        app.StatusMessage("Initialising Planet.....");
        app.StatusPercentage(0.0f);
    }
    TList<PreviewObject *> &list = core->previewObjects;
    const int n = list.Count();
    for (int i = 0; i < n; ++i)
    {
        if (showProgress)
            app.StatusPercentage(float(i) / float(n) * 100.0f);
        PreviewObject *object = list.Get(i);
        if (!object)
            continue;
        if (object->UpdatePreview(camera, &core->defaultContext))
            continue;
        // An object gets at most 1 + 20 = 21 calls, so one whose UpdatePreview keeps returning
        // false cannot hold up the rest.
        for (int more = 0; more < 20; ++more)
            if (object->UpdatePreview(camera, &core->defaultContext))
                break;
    }
}

void PlanetSnapshot::PreparePreviews()
{
    UpdatePreviews(globalCore->camera, true);
}

bool PlanetSnapshot::Jump(const std::string &snapshot, float timeOfDay, float timeOfYear)
{
    VaskApp &app = wxGetApp();
    Core *core = globalCore;
    AppAssert(core);
    InterfaceFrame *frame = app.GetMainFrame();
    AppAssert(frame);
    AppAssert(frame->GetGLCanvas());

    IdleBracket idle;
    // Bound to the scope, so the busy cursor ends on the failure return too.
    wxBusyCursor busy;
    Camera *camera = core->camera;
    // Copied as plain values, because the camera pointer is fetched again after the load.
    const double viewWidth = camera->viewWidth, viewHeight = camera->viewHeight;
    const int imageWidth = camera->imageWidth, imageHeight = camera->imageHeight;
    const double aspect = camera->GetAspect();
    int glWidth = 0, glHeight = 0;
    frame->GetGLSize(glWidth, glHeight);

    app.StatusMessage("Loading Log entry....");
    if (!Load(snapshot))
    {
        app.StatusMessage("Error Occured....");
        return false;
    }
    // Set after the load, so the caller's times replace whatever the load left.
    core->SetRelativeRotationPosition(timeOfDay);
    core->SetBUIYearTime(timeOfYear);
    core->UpdateForLightSourceChanges();
    // The planet brings its own camera: the loaded one takes the view's geometry.
    VaskGLCanvas *view = frame->GetGLCanvas();
    view->SetClientSize(glWidth, glHeight);
    camera = core->camera;
    camera->viewWidth = viewWidth;
    camera->viewHeight = viewHeight;
    camera->imageWidth = imageWidth;
    camera->imageHeight = imageHeight;
    camera->SetAspect(aspect, &core->defaultContext);
    camera->Update(-1, &core->defaultContext);
    camera->Invalidate();

    PreparePreviews();
    app.StatusPercentage(-1.0f);
    view->SetClientSize(glWidth, glHeight);
    // The same size again makes the frame lay itself out and redraw.
    frame->SetSize(frame->GetSize());
    return true;
}
