#pragma once
// The program's application object: it owns what lasts between planets, the
// idle bracket around everything that must not run beside the view's drawing,
// and the user-interface services it answers the error library with.
#include <string>
#include <vector>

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
class VaskInputStream;
class VaskOutputStream;
class VaskRenderEntry;

// Size of the main window, and of the planet view (and every built-in preset).
extern const wxSize BUIAppSize;
extern const wxSize GLWindowSize;

// HOME followed by "/.vaskdata"; without HOME the password entry's home
// directory; empty when neither is known (then there is no per-user directory).
std::string UserDataDirectory();

// The preferences file in the per-user directory, and the asset of its default text.
extern const char *const USERPREFFILE;
extern const char *const DEFAULTPREFFILE;
// The interface settings file's name, in the application or per-user directory.
extern const char *const UISETTINGSFILE;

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

    // Render presets. The five built-in ones get the ids 1 to 5; the settings
    // file's stored presets are numbered from the built-in count + 2. The
    // application owns every record of both lists.
    void CreateBuiltInPresets();
    void FreePresets();
    const std::vector<VaskRenderEntry *> &GetBuiltInPresets() const { return m_builtInPresets; }
    const std::vector<VaskRenderEntry *> &GetStoredPresets() const { return m_storedPresets; }
    // The built-in preset of that id; null when none has it.
    VaskRenderEntry *FindBuiltInPreset(int id) const;
    int GetPresetID() const { return m_presetID; }
    void SetPresetID(int id) { m_presetID = id; }

    // The interface settings file (interface mode and stored presets).
    // PickSettingsPath: the per-user copy when it exists, else the one in
    // the application directory.
    void PickSettingsPath();
    const std::string &GetSettingsPath() const { return m_settingsPath; }
    void SetSettingsPath(const std::string &path) { m_settingsPath = path; }
    bool LoadUISettings();
    bool SaveUISettings();
    bool LoadRenSetData(VaskInputStream &in);
    bool SaveRenSetData(VaskOutputStream &out);

    // The preferences file. ReadUserPreferences is start-up's whole sequence:
    // read the file (or create it from the asset), parse it, apply the tool tips.
    void ReadUserPreferences();
    bool LoadUserPreferences(std::string &text);
    bool CreateDefaultUserPreferences(std::string &text);
    bool SaveUserPreferences(const std::string &text);
    bool ParseUserPreferences(const std::string &text);
    bool HandleCommand(const std::string &key, const std::string &value);
    // Tool tips on or off by the flag; the delay only when on.
    void ApplyToolTipPreferences();
    bool GetToolTipsEnabled() const { return m_toolTips; }
    int GetToolTipDelay() const { return m_toolTipDelay; }
    bool GetTempFileEnabled() const { return m_tempFile; }
    const std::string &GetTempFileName() const { return m_tempFileName; }

    // The "Information" box over the main window.
    void Info();
    // Its text: the build lines and, with an engine core, its machine description.
    static std::string InfoText();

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
    std::vector<VaskRenderEntry *> m_builtInPresets;
    std::vector<VaskRenderEntry *> m_storedPresets;
    int m_presetID = 1;
    std::string m_settingsPath;
    bool m_toolTips = true;
    int m_toolTipDelay = 500;
    bool m_tempFile = true;
    std::string m_tempFileName = "~vasktemp.vkg";
};

wxDECLARE_APP(VaskApp);
