#define APP_SOURCE "app/tests/startup/VaskAppStartup_test"
#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "../GuiTestProcess.h"
#include "Core.h"
#include "VaskApp.h"

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AppAssert.h"
#include "AssetManager.h"
#include "Camera.h"
#include "CrashHandler.h"
#include "FileChooser.h"
#include "MainBUIFrame.h"
#include "VaskTitleWidget.h"
#include "VaskAsset.h"
#include "VaskEntryObjects.h"
#include "VaskMessageDialog.h"
#include "VaskRenderObj.h"
#include "VaskUplinkEntry.h"
#include "wxc.h"

namespace {

// The application object of the process, made as the GUI library's entry
// makes it, with no start-up run: each case runs start-up in a child.
class StartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        PrepareGuiTestProcess(300);
        wxSetAssertHandler([](const wxString &file, int line, const wxString &, const wxString &cond,
                              const wxString &) {
            std::fprintf(stderr, "wx assertion %s at %s:%d\n", cond.utf8_str().data(), file.utf8_str().data(), line);
        });
        wxApp::SetInstance(new VaskApp);
        static int argc = 1;
        static char arg0[] = "app_startup_tests";
        static char *argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv));
        loop_ = new wxEventLoop;
        wxEventLoopBase::SetActive(loop_);
    }

private:
    wxEventLoop *loop_ = nullptr;
};
::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new StartupEnvironment);

void Pump(int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// Start-up runs once a process: every case runs in a child of its own (the
// threadsafe death-test style re-runs the binary), checks with CHECK and ends
// with _exit, status 1 when a check failed.
struct Checks
{
    bool failed = false;
    void Check(bool ok, const char *what, int line)
    {
        if (!ok)
        {
            std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
            failed = true;
        }
    }
    [[noreturn]] void End() { _exit(failed ? 1 : 0); }
};
#define CHECK(c) checks.Check((c), #c, __LINE__)

// One HOME for the parent and its child: the child inherits the variable.
std::string TestHome(const char *name)
{
    const std::string var = std::string("ROVEL_STARTUP_HOME_") + name;
    if (const char *v = getenv(var.c_str()))
        return v;
    std::string base = std::filesystem::temp_directory_path().string() + "/rovel-startup-XXXXXX";
    if (!mkdtemp(base.data()))
        return std::string();
    setenv(var.c_str(), base.c_str(), 1);
    return base;
}

std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Answers every program box as it opens: questions by the answer given, the
// others with Ok; records each box's style bits.
struct BoxLog
{
    int answer = VMD_RESULT_CANCEL;
    std::vector<long> styles;
    bool active = true;
};

// A timer, not a re-queued call: a yield would run a call that queues itself forever.
class BoxAnswerer : public wxTimer
{
public:
    explicit BoxAnswerer(BoxLog *log) : log_(log) { Start(50); }
    void Notify() override
    {
        for (wxWindow *w : wxTopLevelWindows)
        {
            auto *box = dynamic_cast<VaskMessageDialog *>(w);
            if (!box || !box->IsModal())
                continue;
            log_->styles.push_back(box->GetStyleBits());
            if (!(box->GetStyleBits() & VMD_YES_NO))
                box->OnOkButton();
            else if (log_->answer == VMD_RESULT_YES)
                box->OnYesButton();
            else if (log_->answer == VMD_RESULT_NO)
                box->OnNoButton();
            else
                box->OnCancelButton();
            return;
        }
    }

private:
    BoxLog *log_;
};

void KeepAnswering(BoxLog *log) { new BoxAnswerer(log); }

bool StartUp(const std::string &home, const std::vector<std::string> &args = {})
{
    setenv("HOME", home.c_str(), 1);
    static std::vector<std::string> words;
    static std::vector<char *> pointers;
    words = {"rovel"};
    words.insert(words.end(), args.begin(), args.end());
    pointers.clear();
    for (std::string &w : words)
        pointers.push_back(&w[0]);
    pointers.push_back(nullptr);
    VaskApp &a = wxGetApp();
    a.argc = int(words.size());
    a.argv.Init(a.argc, pointers.data());
    return a.CallOnInit();
}

MainBUIFrame *Shell() { return dynamic_cast<MainBUIFrame *>(wxGetApp().GetMainFrame()); }

bool Contains(const std::vector<std::string> &texts, const std::string &t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

using Startup = ::testing::Test;

TEST_F(Startup, WithoutArgumentsOpensTheDefaultPlanetUnnamed)
{
    const std::string home = TestHome("Default");
    EXPECT_EXIT(
        {
            Checks checks;
            BoxLog boxes;
            KeepAnswering(&boxes);
            CHECK(GlobalUIServicesObject == nullptr);
            CHECK(StartUp(home));
            VaskApp &a = wxGetApp();
            CHECK(a.GetFileName().empty());
            CHECK(Shell() != nullptr);
            CHECK(Shell()->GetTitleWidget()->GetTitleText() == "Vaskglobe - [Default Planet]");
            CHECK(Shell()->IsShown());
            CHECK(Shell()->GetIdleConnections() >= 1);
            CHECK(a.GetIdlePauseCount() == 0);
            CHECK(a.GetSplashScreen() == nullptr);
            CHECK(globalCore->modified == 0);
            CHECK(app.m_wireframe == 0);
            CHECK(a.GetInterfaceMode() == 1);
            CHECK(GlobalUIServicesObject == a.GetUIServices());
            CHECK(boxes.styles.empty());
            CHECK(Contains(a.GetStartupTexts(), "Loading default Planet"));
            CHECK(Contains(a.GetStartupTexts(), "Preparing Default Planet..."));
            CHECK(a.GetBuiltInPresets().size() == 5);
            for (int i = 0; i < 5 && i < int(a.GetBuiltInPresets().size()); ++i)
                CHECK(a.GetBuiltInPresets()[i]->GetID() == i + 1);
            // Preferences made from the asset and applied; the settings file written back.
            std::string pref;
            g_VaskAsset->LoadText("DefaultUserPref.txt", pref);
            CHECK(!pref.empty() && FileBytes(home + "/.vaskdata/Preferences.txt") == pref);
            CHECK(a.GetTempFileEnabled());
            CHECK(!FileBytes(a.GetSettingsPath()).empty());
            CHECK(a.GetStillExtensions().rfind("PNG|*.png", 0) == 0 || !a.GetStillExtensions().empty());
            CHECK(globalCore->camera->imageWidth > 0);

            // Quit on an unchanged planet asks nothing.
            wxTheApp->CallAfter([] { wxGetApp().Quit(); });
            a.MainLoop();
            CHECK(a.GetMainFrame() == nullptr);
            CHECK(a.GetLogEntries().empty() && a.GetSettingsEntries().empty() && a.GetQueueEntries().empty());
            CHECK(a.GetQueueID() == 1);
            CHECK(boxes.styles.empty());
            Pump(3);
            CHECK(Shell() == nullptr);
            a.OnExit();
            CHECK(globalCore == nullptr);
            const wxBitmap *image = nullptr;
            (void)image;
            checks.End();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Startup, NamedPlanetKeepsItsNameAndShowsItInTheTexts)
{
    const std::string home = TestHome("Named");
    const std::string planet = Core::GetApplicationPath() + "vaskdata/default.vkg";
    EXPECT_EXIT(
        {
            Checks checks;
            BoxLog boxes;
            KeepAnswering(&boxes);
            CHECK(StartUp(home, {planet}));
            VaskApp &a = wxGetApp();
            CHECK(a.GetFileName() == planet);
            CHECK(Shell()->GetTitleWidget()->GetTitleText() == "Vaskglobe - [default.vkg]");
            CHECK(Contains(a.GetStartupTexts(), "Loading " + planet));
            CHECK(Contains(a.GetStartupTexts(), "Preparing " + planet));
            CHECK(boxes.styles.empty());
            checks.End();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Startup, RefusedNamedPlanetLosesItsNameAndIsReported)
{
    const std::string home = TestHome("Refused");
    const std::string junk = home + "/junk.vkg";
    {
        std::ofstream(junk) << "not a planet at all";
    }
    EXPECT_EXIT(
        {
            Checks checks;
            BoxLog boxes;
            KeepAnswering(&boxes);
            CHECK(StartUp(home, {junk}));
            VaskApp &a = wxGetApp();
            CHECK(a.GetFileName().empty());
            CHECK(Shell()->GetTitleWidget()->GetTitleText() == "Vaskglobe - [Default Planet]");
            // The block's box over the main window, then the load error through the services.
            CHECK(boxes.styles == (std::vector<long>{4, 5}));
            CHECK(Shell()->GetIdleConnections() >= 1);
            checks.End();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Startup, PerUserSettingsFileIsReadFirstAndTheModeIsAlwaysOne)
{
    const std::string home = TestHome("Settings");
    mkdir((home + "/.vaskdata").c_str(), 0777);
    {
        // Mode 2 (stored as 2) and no presets.
        std::ofstream f(home + "/.vaskdata/Vaskglobe.ini", std::ios::binary);
        const uint32_t words[] = {0x8A8B8C8D, 8, 2, 0xFFFF};
        f.write(reinterpret_cast<const char *>(words), sizeof words);
    }
    EXPECT_EXIT(
        {
            Checks checks;
            BoxLog boxes;
            KeepAnswering(&boxes);
            CHECK(StartUp(home));
            VaskApp &a = wxGetApp();
            CHECK(a.GetSettingsPath() == home + "/.vaskdata/Vaskglobe.ini");
            CHECK(a.GetInterfaceMode() == 1);
            checks.End();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Startup, QuitQuestion)
{
    struct Case
    {
        const char *name;
        int answer;
        bool failingSave;
        bool quits;
    } cases[] = {
        {"Cancel", VMD_RESULT_CANCEL, false, false},
        {"No", VMD_RESULT_NO, false, true},
        {"YesFails", VMD_RESULT_YES, true, false},
        {"Yes", VMD_RESULT_YES, false, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string home = TestHome(c.name);
        EXPECT_EXIT(
            {
                Checks checks;
                BoxLog boxes;
                boxes.answer = c.answer;
                KeepAnswering(&boxes);
                CHECK(StartUp(home));
                VaskApp &a = wxGetApp();
                a.GetLogEntries().push_back(new VaskLogEntry(100));
                globalCore->modified = 1;
                const std::string target = c.failingSave ? home + "/file/planet.vkg" : home + "/saved.vkg";
                std::ofstream(home + "/file") << "x";
                SetFileChooser([target](wxWindow *, const wxString &, const std::string &, const wxString &, long,
                                        std::string &chosen) {
                    chosen = target;
                    return true;
                });
                a.Quit();
                CHECK(!boxes.styles.empty() && boxes.styles[0] == 0x450);
                CHECK((a.GetMainFrame() == nullptr) == c.quits);
                if (c.quits)
                {
                    CHECK(a.GetLogEntries().empty());
                    CHECK(globalCore->modified == 0);
                }
                else
                {
                    CHECK(a.GetLogEntries().size() == 1);
                    CHECK(globalCore->modified == 1);
                    CHECK(a.GetIdlePauseCount() == 0);
                }
                if (c.answer == VMD_RESULT_NO)
                    CHECK(FileBytes(a.TempPlanetPath()).size() > 8);
                if (c.answer == VMD_RESULT_YES && !c.failingSave)
                    CHECK(FileBytes(target).size() > 8);
                checks.End();
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The crash cases: a changed planet, then the signal.
void StartAndCrash(const std::string &home, int signal, bool tempFile)
{
    mkdir((home + "/.vaskdata").c_str(), 0777);
    if (!tempFile)
        std::ofstream(home + "/.vaskdata/Preferences.txt") << "tempfile false\ntempfilename crash.vkg\n";
    else
        std::ofstream(home + "/.vaskdata/Preferences.txt") << "tempfile true\ntempfilename crash.vkg\n";
    BoxLog boxes;
    KeepAnswering(&boxes);
    if (!StartUp(home))
        _exit(3);
    globalCore->SetBUIYearTime(0.875f);
    globalCore->modified = 1;
    if (signal == SIGABRT)
        AppAssert(!"the test's assertion");
    raise(signal);
    _exit(0);
}

// A death-test child runs the test body again up to its own statement: what
// lies between the statements is done by the parent only.
bool InParent() { return GTEST_FLAG_GET(internal_run_death_test).empty(); }

TEST_F(Startup, CrashWritesTheTemporaryPlanetAndEndsKilledBySignal)
{
    const std::string home = TestHome("Crash");
    const std::string temp = home + "/.vaskdata/crash.vkg";
    if (InParent())
        std::filesystem::remove(temp);
    EXPECT_EXIT(StartAndCrash(home, SIGSEGV, true), ::testing::KilledBySignal(SIGSEGV), "segmentation fault");
    if (InParent())
    {
        ASSERT_GT(FileBytes(temp).size(), 8u);
    }
    // The temporary planet opens with its block (no box) and its time of year.
    EXPECT_EXIT(
        {
            Checks checks;
            BoxLog boxes;
            KeepAnswering(&boxes);
            CHECK(StartUp(home, {temp}));
            CHECK(wxGetApp().GetFileName() == temp);
            CHECK(boxes.styles.empty());
            CHECK(globalCore->CurrentScene()->yearTime == 0.875f);
            checks.End();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Startup, AssertionEndsKilledByAbortAfterWritingTheTemporaryPlanet)
{
    const std::string home = TestHome("Abort");
    const std::string temp = home + "/.vaskdata/crash.vkg";
    EXPECT_EXIT(StartAndCrash(home, SIGABRT, true), ::testing::KilledBySignal(SIGABRT), "aborted");
    EXPECT_GT(FileBytes(temp).size(), 8u);
}

TEST_F(Startup, CrashWritesNothingWithTheTemporaryPlanetOff)
{
    const std::string home = TestHome("CrashOff");
    EXPECT_EXIT(StartAndCrash(home, SIGSEGV, false), ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_FALSE(std::filesystem::exists(home + "/.vaskdata/crash.vkg"));
}

TEST_F(Startup, CrashHandlerBeforeArmingAndAFaultInTheSaver)
{
    const std::string home = TestHome("Saver");
    const std::string marker = home + "/saved";
    EXPECT_EXIT(
        {
            CrashHandler::Install([marker] { std::ofstream(marker) << "x"; });
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    if (InParent())
    {
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
    EXPECT_EXIT(
        {
            CrashHandler::Install([] { raise(SIGSEGV); });
            CrashHandler::Arm();
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT(
        {
            CrashHandler::Install([marker] { std::ofstream(marker) << "x"; });
            CrashHandler::Arm();
            raise(SIGABRT);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_TRUE(std::filesystem::exists(marker));
}

} // namespace
