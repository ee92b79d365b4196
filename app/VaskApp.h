#pragma once
// The program's application object: it owns what lasts between planets, the
// idle bracket around everything that must not run beside the view's drawing,
// and the user-interface services it answers the error library with.
#include <string>

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "SimpleAnimation.h"
#include "UIServices.h"
#include "VaskControlGroup.h"

class Camera;
class Core;
class InterfaceFrame;
class VaskGLCanvas;

// Size of the main window, and of the planet view (and every built-in preset).
extern const wxSize BUIAppSize;
extern const wxSize GLWindowSize;

// HOME followed by "/.vaskdata"; without HOME the password entry's home
// directory; empty when neither is known (then there is no per-user directory).
std::string UserDataDirectory();

class VaskAppUIServices : public UIServices
{
public:
    void StartIdleProcessing() override;
    void StopIdleProcessing() override;
    int ShowDialog(std::string message, std::string caption, int kind, int x, int y) override;
    void SafeStartIdleProcessing() override;
    void SafeStopIdleProcessing() override;
    int SafeShowDialog(std::string message, std::string caption, int kind, int x, int y) override;
    // 1 the busy cursor, 0 the normal one.
    void DisplayCursor(int busy) override;
    int GetCurrentCursor() override;
};

class VaskApp : public wxApp
{
public:
    VaskApp();
    ~VaskApp() override;

    // Prepares every preview object of the core for the camera, reporting progress.
    void CreateGLObjects(Core *core, Camera *camera);
    void ReleaseGLObjects(Core *core);
    void SetMovementCursor();
    // The standard arrow cursor shown over the view in every movement mode.
    void CreateMovementCursor();
    wxCursor *GetMovementCursor() const { return m_movementCursor; }

    std::string GetApplicationPath();
    InterfaceFrame *GetMainFrame() const { return m_mainFrame; }
    // Installs the main window (null: none).
    void SetMainFrame(InterfaceFrame *frame) { m_mainFrame = frame; }
    VaskGLCanvas *GetGLCanvas();
    void CancelCreation();
    void InitVUIMode();

    // The idle bracket; nests through a counter that never goes below 0.
    void StopIdleProcessing();
    void StartIdleProcessing();
    int GetIdlePauseCount() const { return m_idlePauseCount; }
    void StatusMessage(wxString text);
    // 0 to 100 while work runs; negative ends the progress display.
    void StatusPercentage(float percent);

    UIServices *GetUIServices() const { return m_uiServices; }
    VaskControlGroup &GetControlGroup() { return m_controlGroup; }
    // The program's one camera movie, recorded and played in the main window.
    SimpleAnimation &GetAnimation() { return m_animation; }
    const std::string &GetFileName() const { return m_fileName; }
    void SetFileName(const std::string &name) { m_fileName = name; }
    int GetInterfaceMode() const { return m_interfaceMode; }
    void SetInterfaceMode(int mode) { m_interfaceMode = mode; }

    // Deletes the windows whose deletion is pending now (a box must be gone
    // before its caller goes on).
    void DeletePendingObjectsNow() { DeletePendingObjects(); }

private:
    VaskControlGroup m_controlGroup;
    SimpleAnimation m_animation{33};
    std::string m_applicationPath;
    InterfaceFrame *m_mainFrame = nullptr;
    std::string m_fileName;
    wxCursor *m_movementCursor = nullptr;
    UIServices *m_uiServices = nullptr;
    int m_idlePauseCount = 0;
    int m_interfaceMode = 1;
    std::string m_language;
    std::string m_subLanguage;
};

wxDECLARE_APP(VaskApp);
