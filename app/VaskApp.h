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

#include "BUILayout.h"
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
class VaskLogEntry;
class VaskSettingsEntry;
class VaskUplinkEntry;
class VaskglobeSplashScreen;

// Size of the main window (the view's, GLWindowSize, is every built-in preset's).
extern const wxSize BUIAppSize;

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

    // Start-up: the engine, the assets, the settings, the main window and the
    // planet (the first argument, else the default planet), in a fixed order.
    bool OnInit() override;
    // Asks about unsaved changes; Cancel, or a planet the save could not
    // write, keeps the program running. Otherwise takes the main window down
    // and ends the loop.
    void Quit();
    // Another program destroyed the main window: nothing can be shown or
    // asked any more. Unsaved changes go to the temporary planet, the
    // settings file is written, and the process ends at once with status 0.
    [[noreturn]] void EndWithoutWindow();
    void ExitPreparation();
    // After the loop: cursor, assets and presets freed, then the core.
    int OnExit() override;
    VaskglobeSplashScreen *GetSplashScreen() const { return m_splash; }
    // Every text the splash screen's status line showed during the last start-up.
    const std::vector<std::string> &GetStartupTexts() const { return m_startupTexts; }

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

    // The records of the planet beside the core's data, owned by the lists,
    // and the running id each list gives the next entry read.
    std::vector<VaskSettingsEntry *> &GetSettingsEntries() { return m_settingsEntries; }
    std::vector<VaskLogEntry *> &GetLogEntries() { return m_logEntries; }
    std::vector<VaskUplinkEntry *> &GetQueueEntries() { return m_queueEntries; }
    int GetSettingsID() const { return m_settingsID; }
    void SetSettingsID(int id) { m_settingsID = id; }
    int GetLogID() const { return m_logID; }
    int GetQueueID() const { return m_queueID; }
    void SetQueueID(int id) { m_queueID = id; }
    void SetLogID(int id) { m_logID = id; }

    // The application block after the core's planet data. Chunk readers
    // throw AppDataError; LoadLocalAppData shows it under "File Loading".
    bool SaveLocalAppData(VaskOutputStream &out);
    bool LoadLocalAppData(VaskInputStream &in);
    bool PreLoadClean();
    bool LoadTimeData(VaskInputStream &in);
    bool LoadSettingsData(VaskInputStream &in);
    bool LoadLogData(VaskInputStream &in);
    bool LoadMovieData(VaskInputStream &in);
    bool LoadUplinkData(VaskInputStream &in);
    bool SaveTimeData(VaskOutputStream &out);
    bool SaveSettingsData(VaskOutputStream &out);
    bool SaveLogData(VaskOutputStream &out);
    bool SaveMovieData(VaskOutputStream &out);
    bool SaveUplinkData(VaskOutputStream &out);

    // Planet files. Paths are the bytes the chooser or the command line gave.
    bool Load();
    bool Save();
    bool SaveAs();
    bool LoadFromFile(const std::string &fileName);
    bool SaveToFile(const std::string &fileName);
    bool SaveToTempTurd();
    void DoUpdateFileName();
    // The core's data and the block written in place atomically, no window
    // touched; true when both and the settings file were written.
    bool WritePlanetFile(const std::string &fileName);
    // The per-user directory and the "tempfilename" preference; empty without either.
    std::string TempPlanetPath() const;
    // The camera takes the view's size (GLWindowSize while the view has none)
    // and the clip distances of the eye height.
    void SetUpCameraForView();

    // The file-dialog lists of the formats the image-file handlers write, and
    // whether the movie handler 0xA0010 is usable; built once at start-up.
    void CreateImageExtension();
    bool IsQTSupported() const { return m_qtSupported; }
    std::string GetMovieExtensions() const { return m_movieFormats; }
    std::string GetQTVRExtensions() const { return m_qtvrFormats; }
    std::string GetStillExtensions() const { return m_stillFormats; }

private:
    // Deletes the entries a list of the application's owns and empties it.
    template <class Entry>
    static void DeleteAll(std::vector<Entry *> &list)
    {
        for (Entry *entry : list)
            delete entry;
        list.clear();
    }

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
    std::vector<VaskSettingsEntry *> m_settingsEntries;
    std::vector<VaskLogEntry *> m_logEntries;
    std::vector<VaskUplinkEntry *> m_queueEntries;
    int m_settingsID = 1;
    int m_logID = 1;
    int m_queueID = 1;
    bool m_lastSavePlaced = false; // the last WritePlanetFile put the planet in place
    bool m_qtSupported = false;
    std::string m_movieFormats;
    std::string m_qtvrFormats;
    std::string m_stillFormats;

    void HaltCamera();
    // The save question over the main window; the box's result.
    int AskToSaveChanges();
    void ShowSaveFailure(const std::string &fileName);
    void ShowFileLoadingBox(const std::string &message);
    void ClearQueue();
    void SetUpAssetManager();
    // Start-up's read of a planet file and its block; false (no block read)
    // when the core refuses it, with the load warning's text in refusal.
    bool ReadStartupPlanet(const std::string &fileName, std::string &refusal);
    // The load warning's text for a planet the core refused: its first line,
    // then the core's reason (the first message queued after the first
    // queued ones); the core's other words of that load are dropped.
    static std::string TakeLoadRefusal(int queued);
    // The crash saver's work: the temporary planet, no window touched.
    void SaveTempPlanetFromSaver();
    VaskglobeSplashScreen *m_splash = nullptr;
    std::vector<std::string> m_startupTexts;
};

wxDECLARE_APP(VaskApp);
