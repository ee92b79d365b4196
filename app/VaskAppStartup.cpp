// Start-up, quitting and exit of the application object.
#define APP_SOURCE "app/VaskAppStartup"
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "AppAssert.h"
#include "ArchiveAssetLoader.h"
#include "AssetManager.h"
#include "Core.h"
#include "CrashHandler.h"
#include "FileAssetLoader.h"
#include "InterfaceFrame.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskEntryObjects.h"
#include "VaskGLCanvas.h"
#include "VaskMessageDialog.h"
#include "VaskOhNo.h"
#include "VaskStream.h"
#include "VaskText.h"
#include "VaskUplinkEntry.h"
#include "VaskglobeSplashScreen.h"
#include "wxc.h"

namespace {

// What follows the last backslash (the whole text when there is none).
std::string AfterLastBackslash(const std::string &path)
{
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void VaskApp::SetUpAssetManager()
{
    if (!g_VaskAsset)
        g_VaskAsset = new AssetManager;
    g_VaskAsset->SetLanguage("English", "American");
    g_VaskAsset->SetPlatform("Linux");
    for (ArchiveAssetLoader *loader : ArchiveAssetLoader::GetArchiveAssetLoaders(m_applicationPath, APPLICATIONKEY))
        g_VaskAsset->SetAssetLoader(loader);
    auto *tree = new FileAssetLoader;
    tree->Init(m_applicationPath + "resources/");
    g_VaskAsset->SetAssetLoader(tree);
    g_VaskAsset->LoadAssets();
    const bool colours = g_VaskAsset->LoadColourData(COLORRESFILE);
    AppAssert(colours);
    const bool fonts = g_VaskAsset->LoadFontData(FONTRESFILE);
    AppAssert(fonts);
    const bool messages = g_VaskAsset->LoadMessages(MESSAGESRESFILE);
    AppAssert(messages);
}

bool VaskApp::OnInit()
{
    // The GUI library's debug lines are for its own developers: the terminal
    // of a user stays quiet.
    wxLog::SetLogLevel(wxLOG_Info);
    wxInitAllImageHandlers();
    CrashHandler::Install([this] { SaveTempPlanetFromSaver(); });

    const std::string userDir = UserDataDirectory();
    struct stat st;
    if (!userDir.empty() && ::stat(userDir.c_str(), &st) != 0)
        ::mkdir(userDir.c_str(), 0777);
    GetApplicationPath();
    PickSettingsPath();
    VaskInitialize();
    SetUpAssetManager();

    m_settingsID = m_queueID = m_logID = 1;
    DeleteAll(m_queueEntries);
    DeleteAll(m_logEntries);
    DeleteAll(m_settingsEntries);
    CreateBuiltInPresets();

    CreateMovementCursor();
    app.m_wireframe = 1;
    SetExitOnFrameDelete(false);

    m_splash = new VaskglobeSplashScreen;
    m_splash->Centre(wxBOTH);
    m_splash->Refresh(false);
    wxSafeYield();
    wxStaticText *status = m_splash->CreateStatusLine();
    m_splash->Show();

    m_startupTexts.clear();
    StartupCallback callback(status, &m_startupTexts);
    m_splash->Refresh(true);
    globalCore->Initialize(&callback);
    InitVUITextureEngine();
    Init_Noise();
    app.Init();

    const std::string defaultPlanet = m_applicationPath + "/vaskdata/default.vkg";
    std::string planet;
    std::string shown;
    const bool named = argc > 1;
    if (!named)
    {
        callback.Message("Loading default Planet");
        planet = defaultPlanet;
    }
    else
    {
        const wxCharBuffer bytes = argv[1].fn_str();
        planet.assign(bytes.data(), bytes.length());
        shown = AfterLastBackslash(planet);
        callback.Message("Loading " + shown);
    }

    m_interfaceMode = 1;
    LoadUISettings();
    SaveUISettings();
    CreateImageExtension();

    m_mainFrame =
        CreateMainWindow("Vaskglobe", wxPoint(50, 50), BUIAppSize, wxNO_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX);
    m_interfaceMode = 1;
    m_mainFrame->Centre(wxBOTH);

    // A named planet the core refused keeps no name, so no later save writes
    // another planet over the file that failed; the default planet stands in.
    std::string refusal, defaultRefusal;
    const bool refused = !ReadStartupPlanet(planet, refusal);
    if (refused && named)
        ReadStartupPlanet(defaultPlanet, defaultRefusal);
    m_fileName = named && !refused ? planet : std::string();
    SetUpCameraForView();
    callback.Message(named ? "Preparing " + shown : std::string("Preparing Default Planet..."));

    ReadUserPreferences();
    m_animation.Clear();

    SetTopWindow(m_mainFrame);
    m_mainFrame->Show();
    m_mainFrame->PostLoad();
    m_splash->Destroy();
    m_splash = nullptr;

    StartIdleProcessing();
    globalCore->modified = 0;
    StatusPercentage(-1.0f);
    CrashHandler::Arm();

    AppAssert(GlobalUIServicesObject == nullptr);
    GlobalUIServicesObject = m_uiServices;
    DoUpdateFileName();
    if (refused)
        WarningMessage("File Load Error", refusal);
    return true;
}

bool VaskApp::ReadStartupPlanet(const std::string &fileName, std::string &refusal)
{
    std::ifstream file(fileName, std::ios::in | std::ios::binary);
    VaskInputStream in(file);
    globalCore->loading = 1;
    const int queued = globalCore->QueuedMessageCount();
    const bool loaded = globalCore->LoadTheFile(in) != 0;
    // A refused file holds no block of ours either; its one report is the
    // caller's box, which gives the core's reason.
    if (loaded)
        LoadLocalAppData(in);
    else
        refusal = TakeLoadRefusal(queued);
    globalCore->loading = 0;
    return loaded;
}

void VaskApp::SaveTempPlanetFromSaver()
{
    if (!GetTempFileEnabled())
        return;
    const std::string path = TempPlanetPath();
    if (!path.empty())
        WritePlanetFile(path);
}

void VaskApp::Quit()
{
    if (globalCore && globalCore->modified)
    {
        StopIdleProcessing();
        const int answer = AskToSaveChanges();
        StartIdleProcessing();
        if (answer == VMD_RESULT_YES)
        {
            // A planet not written (a failed or cancelled save) keeps the
            // program and the changes; an unwritten settings file does not.
            m_lastSavePlaced = false;
            if (!Save() && !m_lastSavePlaced)
                return;
        }
        else if (answer == VMD_RESULT_NO)
            SaveToTempTurd();
        else
            return;
        globalCore->modified = 0;
    }
    if (!m_mainFrame)
    {
        ExitMainLoop();
        return;
    }
    SaveUISettings();
    DeleteAll(m_settingsEntries);
    DeleteAll(m_logEntries);
    m_queueID = 1;
    DeleteAll(m_queueEntries);
    m_mainFrame->PreCloseCleanUp();
    ExitPreparation();
    m_mainFrame = nullptr;
    ExitMainLoop();
}

// The GUI library's widgets are gone under its windows: none of them is
// touched again, and the process does not wait for the GUI library's
// clean-up of them. The temporary planet is what a declined save question
// and a crash write too.
void VaskApp::EndWithoutWindow()
{
    CrashHandler::Disarm();
    if (globalCore && globalCore->modified)
    {
        m_lastSavePlaced = false;
        SaveTempPlanetFromSaver();
        if (m_lastSavePlaced)
            std::fprintf(stderr, "rovel: the main window was destroyed; the unsaved planet is kept in %s\n",
                         TempPlanetPath().c_str());
        else
            std::fprintf(stderr, "rovel: the main window was destroyed; the unsaved changes were not kept\n");
    }
    SaveUISettings();
    std::fflush(nullptr);
    std::_Exit(0);
}

void VaskApp::ExitPreparation()
{
    StopIdleProcessing();
    wxSetCursor(*wxSTANDARD_CURSOR);
    ReleaseGLObjects(globalCore);
    m_mainFrame->CloseGLWindow();
    // Deferred: the frame may be the one whose command called Quit.
    m_mainFrame->Destroy();
}

int VaskApp::OnExit()
{
    // The saver must not write from a core that is going away.
    CrashHandler::Disarm();
    delete m_movementCursor;
    m_movementCursor = nullptr;
    if (g_VaskAsset)
        g_VaskAsset->Clear();
    FreePresets();
    const int result = wxApp::OnExit();
    VaskUninitialize(globalCore);
    return result;
}
