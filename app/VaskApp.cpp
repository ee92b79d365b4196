// Builds and tears down the application object, finds the per-user directory, and reaches the 3D
// view through the main window. The view is looked up through m_mainFrame at each call, and the
// preview work makes its context current first when there is one. CreateMovementCursor must run
// before SetMovementCursor, which asserts the window, the view and the cursor.
#define APP_SOURCE "app/VaskApp"
#include "VaskApp.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "AppAssert.h"
#include "BUILayout.h"
#include "Core.h"
#include "InterfaceFrame.h"
#include "PreviewObject.h"
#include "VaskGLCanvas.h"

wxIMPLEMENT_APP_NO_MAIN(VaskApp);

// The main window is exactly as high as its four stacked rows.
const wxSize BUIAppSize(TotalSize);

std::string UserDataDirectory()
{
    const char *home = std::getenv("HOME");
    if (!home)
    {
        // Unset HOME: the user's own home directory from the password entry.
        if (const passwd *pw = getpwuid(getuid()))
            home = pw->pw_dir;
    }
    // A HOME that is set but empty does not fall back to the password entry; it gives an empty
    // result here, while HOME=/home/u gives /home/u/.vaskdata.
    if (!home || !*home)
        return std::string();
    return std::string(home) + "/.vaskdata";
}

VaskApp::VaskApp() : m_uiServices(new VaskAppUIServices) {}

VaskApp::~VaskApp()
{
    // Another services object may be installed by now, so the global is cleared only when it would
    // be left pointing at deleted memory.
    if (GlobalUIServicesObject == m_uiServices)
        GlobalUIServicesObject = nullptr;
    delete m_uiServices;
    delete m_movementCursor;
    FreePresets();
}

void VaskApp::CreateGLObjects(Core *core, Camera *camera)
{
    // The previews' drawing data live in the view's context.
    if (VaskGLCanvas *view = GetGLCanvas())
        view->MakeCurrent();
    TList<PreviewObject *> &list = core->previewObjects;
    const int n = list.Count();
    for (int i = 0; i < n; ++i)
    {
        // Progress counts the objects begun, so four objects report 0, 25, 50 and 75.
        StatusPercentage(float(i) / float(n) * 100.0f);
        PreviewObject *object = list.Get(i);
        if (!object)
            continue;
        object->PreparePreview(camera, &core->defaultContext);
        // An object may need several passes; the limit of 20 keeps one that does not report true
        // from holding up the rest.
        for (int pass = 0; pass < 20; ++pass)
            if (object->UpdatePreview(camera, &core->defaultContext))
                break;
    }
}

void VaskApp::ReleaseGLObjects(Core *core)
{
    if (VaskGLCanvas *view = GetGLCanvas())
        view->MakeCurrent();
    TList<PreviewObject *> &list = core->previewObjects;
    const int n = list.Count();
    for (int i = 0; i < n; ++i)
    {
        PreviewObject *object = list.Get(i);
        AppAssert(object);
        object->DeletePreview();
    }
}

void VaskApp::SetMovementCursor()
{
    AppAssert(m_mainFrame);
    VaskGLCanvas *view = m_mainFrame->GetGLCanvas();
    AppAssert(view);
    AppAssert(m_movementCursor);
    view->SetCursor(*m_movementCursor);
}

void VaskApp::CreateMovementCursor()
{
    delete m_movementCursor;
    m_movementCursor = new wxCursor(wxCURSOR_ARROW);
}

std::string VaskApp::GetApplicationPath()
{
    m_applicationPath = Core::GetApplicationPath();
    return m_applicationPath;
}

VaskGLCanvas *VaskApp::GetGLCanvas()
{
    return m_mainFrame ? m_mainFrame->GetGLCanvas() : nullptr;
}

void VaskApp::CancelCreation()
{
    if (m_mainFrame)
        m_mainFrame->CancelCreation();
}

void VaskApp::InitVUIMode() {}
