// Drives the real application object through start-up, quitting, close requests, rest and crashes,
// with nobody at the screen. The parent initialises the GUI library without running start-up and
// makes a home directory; the child finds that directory through an environment variable and
// reports back by its exit status or by the signal that killed it. In the cases that may open
// message boxes, a timer answers them from inside their modal loops and logs them, so that a case
// can check what was asked as well as what followed. Files in the home directory carry results
// from a child to the parent or to a later child.
#define APP_SOURCE "app/tests/startup/VaskAppStartup_test"
#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "../GuiTestProcess.h"
#include "../PlanetRefusalTestSupport.h"
#include "Core.h"
#include "VaskApp.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "AppAssert.h"
#include "AssetManager.h"
#include "BUIInterfaceFrame.h"
#include "Camera.h"
#include "CrashHandler.h"
#include "FileChooser.h"
#include "MainBUIFrame.h"
#include "ProcessPanelWidget.h"
#include "RenderImageWindow.h"
#include "VaskAsset.h"
#include "VaskEntryObjects.h"
#include "VaskGLCanvas.h"
#include "VaskMessageDialog.h"
#include "VaskRenderObj.h"
#include "VaskStatusWidget.h"
#include "VaskStream.h"
#include "VaskTitleWidget.h"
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
        // Assertions of the GUI library are printed and the run goes on; the library's own handler
        // could open a dialog that waits for an answer.
        wxSetAssertHandler([](const wxString &file, int line, const wxString &, const wxString &cond,
                              const wxString &) {
            std::fprintf(stderr, "wx assertion %s at %s:%d\n", cond.utf8_str().data(), file.utf8_str().data(), line);
        });
        // The instance is set before wxEntryStart, which then uses this object instead of creating
        // one. wxEntryStart does not call OnInit, so start-up is left to StartUp.
        wxApp::SetInstance(new VaskApp);
        // Static storage keeps the argument words alive after SetUp returns.
        static int argc = 1;
        static char arg0[] = "app_startup_tests";
        static char *argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv));
        // With a loop already active, yields made before any main loop runs have something to
        // dispatch through. SetActive keeps just the pointer, so the loop must not be destroyed
        // while it is active.
        loop_ = new wxEventLoop;
        wxEventLoopBase::SetActive(loop_);
    }

private:
    wxEventLoop *loop_ = nullptr;
};
::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new StartupEnvironment);

// Handles what is waiting without entering a main loop: native events first, then queued calls,
// then one idle pass per round. Passing true to Yield makes a nested yield return quietly instead
// of asserting.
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
    // Once set it stays set, so one failed check decides the exit status however many pass later.
    bool failed = false;
    // A failure is printed and remembered but does not stop the body: the statements after it
    // still run, and one run can report several failures.
    void Check(bool ok, const char *what, int line)
    {
        if (!ok)
        {
            std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
            failed = true;
        }
    }
    // _exit skips static destructors and exit handlers, so tearing down the GUI library cannot
    // change the result. It also ends the whole process when called from a second thread.
    [[noreturn]] void End() { _exit(failed ? 1 : 0); }
};
// Needs a Checks object named checks in scope; the condition's own text and line go into the
// message.
#define CHECK(c) checks.Check((c), #c, __LINE__)

// One HOME for the parent and its child: the child inherits the variable.
std::string TestHome(const char *name)
{
    // The case name is the key, so it must differ between cases. For "Default" the variable is
    // ROVEL_STARTUP_HOME_Default: the parent finds it unset, makes a directory and exports the
    // path; the child runs the same line, finds it set and returns the same path.
    const std::string var = std::string("ROVEL_STARTUP_HOME_") + name;
    if (const char *v = getenv(var.c_str()))
        return v;
    std::string base = std::filesystem::temp_directory_path().string() + "/rovel-startup-XXXXXX";
    // mkdtemp replaces the six X characters inside the string's own buffer, so base holds the
    // final path afterwards. On failure the result is an empty string.
    if (!mkdtemp(base.data()))
        return std::string();
    // Must happen before the death-test statement starts the child, since the environment is
    // copied at that moment.
    setenv(var.c_str(), base.c_str(), 1);
    return base;
}

// A missing or unreadable file gives an empty string, just as an empty file does. Callers
// therefore test for some content or a minimum size when they want to know that a file was
// written.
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
    // Used just for boxes with the yes/no style; Cancel is the choice unless a case sets another
    // before the box opens.
    int answer = VMD_RESULT_CANCEL;
    // One entry per answered box in the order of answering; the same index in messages belongs to
    // the same box.
    std::vector<long> styles;
    std::vector<std::string> messages;
    bool active = true;
};

// A timer, not a re-queued call: a yield would run a call that queues itself forever.
class BoxAnswerer : public wxTimer
{
public:
    // Repeats every 50 ms. A modal box runs its own event loop, and that loop delivers the ticks,
    // so the box can be answered while the code that opened it is still waiting.
    explicit BoxAnswerer(BoxLog *log) : log_(log) { Start(50); }
    void Notify() override
    {
        for (wxWindow *w : wxTopLevelWindows)
        {
            auto *box = dynamic_cast<VaskMessageDialog *>(w);
            // A box that exists but has not entered its modal loop yet is passed over and picked
            // up by a later tick.
            if (!box || !box->IsModal())
                continue;
            // Style and text are recorded before a button is pressed, while the box is certain to
            // exist.
            log_->styles.push_back(box->GetStyleBits());
            log_->messages.push_back(box->GetMessage().utf8_string());
            if (!(box->GetStyleBits() & VMD_YES_NO))
                box->OnOkButton();
            else if (log_->answer == VMD_RESULT_YES)
                box->OnYesButton();
            else if (log_->answer == VMD_RESULT_NO)
                box->OnNoButton();
            else
                box->OnCancelButton();
            // One box per tick: pressing a button may change the window list being walked, so the
            // walk is not continued. Another open box waits for the next tick.
            return;
        }
    }

private:
    BoxLog *log_;
};

// The timer is not deleted and keeps the pointer, so the log must live as long as events are
// dispatched. The cases meet this by holding it on the stack of a body that ends the process.
void KeepAnswering(BoxLog *log)
{
    new BoxAnswerer(log);
}

// Runs the application's initialisation as if launched with the given home and arguments, and
// returns its result. With one argument the word list is "rovel" and that argument, argc is 2, and
// the pointer list has three entries, the last one null.
bool StartUp(const std::string &home, const std::vector<std::string> &args = {})
{
    // HOME is set before initialisation, because the preferences and settings files are looked for
    // under it.
    setenv("HOME", home.c_str(), 1);
    // Both lists are static because the argument pointers refer to their storage, which has to
    // outlast this call.
    static std::vector<std::string> words;
    static std::vector<char *> pointers;
    words = {"rovel"};
    words.insert(words.end(), args.begin(), args.end());
    pointers.clear();
    // Pointers are taken once the word list is complete; adding a word later could move the
    // strings and leave the pointers dangling.
    for (std::string &w : words)
        pointers.push_back(&w[0]);
    pointers.push_back(nullptr);
    VaskApp &a = wxGetApp();
    // Replaces the single placeholder argument that was given to wxEntryStart.
    a.argc = int(words.size());
    a.argv.Init(a.argc, pointers.data());
    return a.CallOnInit();
}

// Null when there is no main frame, or when it is of another type. Cases use it both to reach the
// window and to see that it has gone.
MainBUIFrame *Shell()
{
    return dynamic_cast<MainBUIFrame *>(wxGetApp().GetMainFrame());
}

// Compares whole strings, so a text that merely includes the wanted words does not count.
bool Contains(const std::vector<std::string> &texts, const std::string &t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

using Startup = ::testing::Test;

// Goes through a whole life of the program: start-up, the state it leaves, a quit and OnExit. The
// quit is queued before MainLoop, so it runs inside the loop, and MainLoop returning is itself
// part of the check. The box log is looked at before and after the quit, to tell a box at start-up
// from a question at the end.
TEST_F(Startup, WithoutArgumentsOpensTheDefaultPlanetUnnamed)
{
    const std::string home = TestHome("Default");
    // The parent sees just the exit status, which must be 0; the empty pattern accepts whatever
    // the child prints.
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

// Opens by path the very file whose bytes the refusal case compares the default planet with. The
// difference must therefore come from the argument: the file name is kept, and the title shows
// default.vkg instead of Default Planet.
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

// The core's data of the current planet, as a save writes it.
std::string CoreBytes()
{
    // Comparing two of these byte strings compares everything a save writes, without naming the
    // fields one by one.
    std::ostringstream bytes(std::ios::out | std::ios::binary);
    VaskOutputStream out(bytes);
    globalCore->SaveTheFile(out);
    return bytes.str();
}

// The bytes of the planet shown are taken straight after start-up. Later the case loads the
// default file itself, sets up the camera in the same way and saves again; equal bytes mean that
// the refused file left nothing behind in the saved data. The box's text must match the warning
// computed from the same junk bytes.
TEST_F(Startup, RefusedNamedPlanetIsOneBoxAndLeavesTheDefaultPlanetUnnamed)
{
    const struct
    {
        const char *name, *bytes;
    } cases[] = {{"Text", "not a planet at all\n"}, {"Empty", ""}};
    // Text that is no planet and a file of zero length are separate cases, each with its own home,
    // RefusedText and RefusedEmpty.
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string home = TestHome((std::string("Refused") + c.name).c_str());
        const std::string junk = home + "/junk.vkg";
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the child opens it. The child repeats the write with the same bytes.
        std::ofstream(junk) << c.bytes;
        EXPECT_EXIT(
            {
                Checks checks;
                BoxLog boxes;
                KeepAnswering(&boxes);
                CHECK(StartUp(home, {junk}));
                VaskApp &a = wxGetApp();
                const std::string shown = CoreBytes();
                // Idle passes: an engine message left queued would open its box here.
                Pump(5);
                CHECK(a.GetFileName().empty());
                CHECK(Shell()->GetTitleWidget()->GetTitleText() == "Vaskglobe - [Default Planet]");
                CHECK(boxes.styles == (std::vector<long>{5}));
                CHECK(boxes.messages == (std::vector<std::string>{LoadWarningFor(c.bytes)}));
                CHECK(globalCore->QueuedMessageCount() == 0);
                CHECK(Shell()->GetIdleConnections() >= 1);
                // The default planet, ready to draw, as start-up set it up.
                CHECK(globalCore->drawReady == 1);
                std::ifstream file(Core::GetApplicationPath() + "vaskdata/default.vkg", std::ios::binary);
                VaskInputStream in(file);
                CHECK(globalCore->LoadTheFile(in) == 1);
                a.SetUpCameraForView();
                CHECK(!shown.empty() && CoreBytes() == shown);
                checks.End();
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The file stores mode 2, yet the mode after start-up must be 1. The settings path is checked as
// well, to show which file the program works with.
TEST_F(Startup, PerUserSettingsFileIsReadFirstAndTheModeIsAlwaysOne)
{
    const std::string home = TestHome("Settings");
    // The child runs this line again; mkdir then fails because the directory exists, and that
    // result is ignored on purpose.
    mkdir((home + "/.vaskdata").c_str(), 0777);
    {
        // Mode 2 (stored as 2) and no presets.
        std::ofstream f(home + "/.vaskdata/Vaskglobe.ini", std::ios::binary);
        // Four 32-bit words, 16 bytes, written in the machine's own byte order. The enclosing
        // block closes the stream before the child starts.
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

// Each row is a changed planet, the answer given to the quit question and whether the program must
// then end. YesFails answers Yes but cannot save, so it must stay just as Cancel does; No quits,
// but must still leave a temporary planet.
TEST_F(Startup, QuitQuestion)
{
    struct Case
    {
        const char *name;
        int answer;
        // Puts the target below home/file, which is an ordinary file and not a directory, so the
        // planet cannot be created there.
        bool failingSave;
        // Makes the settings file impossible to write while the planet's own target stays
        // writable; a second box is then expected.
        bool settingsUnwritable;
        // Expected outcome: true when the main frame must be gone after Quit returns.
        bool quits;
    } cases[] = {
        {"Cancel", VMD_RESULT_CANCEL, false, false, false},
        {"No", VMD_RESULT_NO, false, false, true},
        {"YesFails", VMD_RESULT_YES, true, false, false},
        {"Yes", VMD_RESULT_YES, false, false, true},
        // The planet is written; the settings file's failure is told, not a reason to stay.
        {"YesSettingsUnwritable", VMD_RESULT_YES, false, true, true},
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
                if (c.settingsUnwritable)
                {
                    // A directory where the settings file should be.
                    mkdir((home + "/settings.ini").c_str(), 0777);
                    // Set after start-up, so it affects the write made while quitting and not the
                    // reading at the start.
                    a.SetSettingsPath(home + "/settings.ini");
                }
                SetFileChooser([target](wxWindow *, const wxString &, const std::string &, const wxString &, long,
                                        std::string &chosen) {
                    // Takes the place of the file dialog: it hands back the prepared path, and
                    // true stands for a confirmed choice.
                    chosen = target;
                    return true;
                });
                a.Quit();
                CHECK(!boxes.styles.empty() && boxes.styles[0] == 0x450);
                CHECK((a.GetMainFrame() == nullptr) == c.quits);
                if (c.quits)
                {
                    // An entry was added before the quit, so an empty list shows that quitting
                    // cleared it.
                    CHECK(a.GetLogEntries().empty());
                    CHECK(globalCore->modified == 0);
                }
                else
                {
                    // Staying must lose nothing: the added entry and the modified flag are as they
                    // were before the question.
                    CHECK(a.GetLogEntries().size() == 1);
                    CHECK(globalCore->modified == 1);
                    // A count above zero would mean that a pause taken for the quit attempt was
                    // not released.
                    CHECK(a.GetIdlePauseCount() == 0);
                }
                if (c.answer == VMD_RESULT_NO)
                    CHECK(FileBytes(a.TempPlanetPath()).size() > 8);
                if (c.answer == VMD_RESULT_YES && !c.failingSave)
                    CHECK(FileBytes(target).size() > 8);
                if (c.settingsUnwritable)
                    CHECK(boxes.styles.size() == 2 && boxes.messages.size() == 2 &&
                          boxes.messages[1].find("the interface settings file could not be written") !=
                              std::string::npos);
                checks.End();
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// Runs the main loop until the program ends it, or for `seconds` at most;
// true when the program ended it.
bool RunUntilTheProgramEnds(int seconds)
{
    // Set only by the guard's handler, so it tells a loop ended by the timeout from one the
    // program ended. It is declared before the timer, which is therefore destroyed first and
    // cannot call a handler whose flag is gone.
    bool timedOut = false;
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&timedOut](wxTimerEvent &) {
        timedOut = true;
        wxTheApp->ExitMainLoop();
    });
    // The timer fires once and takes milliseconds: 20 seconds become 20000.
    guard.StartOnce(seconds * 1000);
    wxTheApp->MainLoop();
    return !timedOut;
}

// An unchanged planet must close without a box; a changed one must ask exactly once and follow the
// answer. Where the program should end it gets up to 20 seconds; where it should stay, the loop
// must still be running after 3.
TEST_F(Startup, AWindowManagerCloseRequestQuitsAsTheCloseButtonDoes)
{
    struct Case
    {
        const char *name;
        bool modified;
        int answer;
        bool quits;
    } cases[] = {
        {"Unchanged", false, VMD_RESULT_CANCEL, true},
        {"ChangedNo", true, VMD_RESULT_NO, true},
        {"ChangedCancel", true, VMD_RESULT_CANCEL, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The Close prefix keeps these homes apart from those of the other cases.
        const std::string home = TestHome((std::string("Close") + c.name).c_str());
        EXPECT_EXIT(
            {
                Checks checks;
                BoxLog boxes;
                boxes.answer = c.answer;
                KeepAnswering(&boxes);
                CHECK(StartUp(home));
                VaskApp &a = wxGetApp();
                globalCore->modified = c.modified ? 1 : 0;
                MainBUIFrame *frame = Shell();
                // What the GUI library makes of the window manager's WM_DELETE_WINDOW.
                a.CallAfter([frame] {
                    // The event is built by hand and sent from a queued call, so that it is
                    // handled while the main loop runs, as a real request would be.
                    wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
                    close.SetEventObject(frame);
                    // Vetoing has to be allowed, because a cancelled quit must be able to refuse
                    // the close.
                    close.SetCanVeto(true);
                    frame->GetEventHandler()->ProcessEvent(close);
                });
                // Staying is seen only as the loop running on: a few seconds of it.
                CHECK(RunUntilTheProgramEnds(c.quits ? 20 : 3) == c.quits);
                CHECK((a.GetMainFrame() == nullptr) == c.quits);
                CHECK(boxes.styles.size() == (c.modified ? 1u : 0u));
                if (!c.quits)
                {
                    // The saved frame pointer is used again just where the program stays; after a
                    // quit the window may already be destroyed.
                    CHECK(frame->IsShown());
                    CHECK(a.GetIdlePauseCount() == 0);
                }
                checks.End();
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A timer waits for the render to be running, then closes the window once. The render must still
// count as running when Close returns, and the program must end afterwards within 120 seconds. The
// box log must stay empty although an answerer is ready.
TEST_F(Startup, ACloseRequestDuringAStillRenderStopsTheRenderThenQuits)
{
    const std::string home = TestHome("CloseRendering");
    EXPECT_EXIT(
        {
            Checks checks;
            BoxLog boxes;
            boxes.answer = VMD_RESULT_YES;
            KeepAnswering(&boxes);
            CHECK(StartUp(home));
            VaskApp &a = wxGetApp();
            MainBUIFrame *frame = Shell();
            bool sentDuringRender = false;
            bool rendering = false;
            // A timer fires in the render's own yields, as the window manager's request comes.
            wxTimer closer;
            closer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
                // Ticks before the render starts are ignored, and so are those after the request,
                // which leaves exactly one request.
                if (!frame->IsRenderRunning() || sentDuringRender)
                    return;
                // Set before Close, so that a tick arriving while Close is still working cannot
                // send a second request.
                sentDuringRender = true;
                frame->Close();
                // Read directly after Close returns: true means the render was still unwinding and
                // had not been finished inside the call.
                rendering = frame->IsRenderRunning();
            });
            closer.Start(20);
            a.CallAfter([frame] { frame->OnRender(); });
            CHECK(RunUntilTheProgramEnds(120));
            CHECK(sentDuringRender);
            // The request only marked the render: it ended it, and the quit came after.
            CHECK(rendering);
            CHECK(a.GetMainFrame() == nullptr);
            // Stopped, not finished: no question about an unsaved image.
            CHECK(boxes.styles.empty());
            checks.End();
        },
        ::testing::ExitedWithCode(0), "");
}

// Queues one still image with a known output path, starts the batch and closes the window in the
// middle of the item. The absence of batch.png tells a cancelled item from a finished one. Unlike
// the plain render, the added item makes the quit ask, and the answer is No.
TEST_F(Startup, ACloseRequestDuringABatchRenderCancelsTheBatchThenQuits)
{
    const std::string home = TestHome("CloseBatch");
    EXPECT_EXIT(
        {
            Checks checks;
            BoxLog boxes;
            boxes.answer = VMD_RESULT_NO;
            KeepAnswering(&boxes);
            CHECK(StartUp(home));
            VaskApp &a = wxGetApp();
            MainBUIFrame *frame = Shell();
            VaskProcessPanelWidget *queue = frame->GetInterfaceFrame()->GetProcessPanel();
            CHECK(queue->CreateProcessEntry(VaskUplinkEntry::kStill));
            const int queued = int(a.GetQueueEntries().size());
            for (VaskUplinkEntry *item : a.GetQueueEntries())
                item->m_outputPath = home + "/batch.png";
            bool sentDuringBatch = false;
            wxTimer closer;
            closer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
                // Once the item's render runs: a stop asked before it is
                // the batch's to honour after the item.
                ZoomRenderImageWindow *zoom = queue->GetZoomWindow();
                // Tested from left to right: the zoom window may be null, so it is checked before
                // its render callback is read. The callback being present is taken as the sign
                // that the item's render is running.
                if (!queue->IsProcessing() || !zoom || !zoom->GetRenderCallBack() || sentDuringBatch)
                    return;
                sentDuringBatch = true;
                frame->Close();
            });
            closer.Start(20);
            a.CallAfter([queue] { queue->StartProcessing(); });
            CHECK(queued == 1);
            CHECK(RunUntilTheProgramEnds(120));
            CHECK(sentDuringBatch);
            CHECK(a.GetMainFrame() == nullptr);
            // Cancelled, not finished.
            CHECK(!std::filesystem::exists(home + "/batch.png"));
            // The new item is a change: the quit asks about it, once.
            CHECK(boxes.styles == (std::vector<long>{0x450}));
            checks.End();
        },
        ::testing::ExitedWithCode(0), "");
}

// Destroy sends no close request, so the usual quit path is not what ends the program here. The
// loss of the window alone must end the main loop within 20 seconds and clear the application's
// pointer to it.
TEST_F(Startup, TheMainWindowGoingAnyOtherWayEndsTheProgram)
{
    const std::string home = TestHome("Destroyed");
    EXPECT_EXIT(
        {
            Checks checks;
            BoxLog boxes;
            KeepAnswering(&boxes);
            CHECK(StartUp(home));
            VaskApp &a = wxGetApp();
            a.CallAfter([] { Shell()->Destroy(); });
            CHECK(RunUntilTheProgramEnds(20));
            CHECK(a.GetMainFrame() == nullptr);
            checks.End();
        },
        ::testing::ExitedWithCode(0), "");
}

// Processor time used by all threads of the process together, not time on the clock, so sleeping
// adds almost nothing. One second and 500000000 nanoseconds give 1.5.
double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The program as a user leaves it after start-up: from 5 s after the view's
// first frame has settled (its preview refined, which a loaded machine
// slows), for 10 s, with no input at all.
TEST_F(Startup, TheIdleProgramRestsQuietlyInItsIdleLook)
{
    const std::string home = TestHome("Idle");
    EXPECT_EXIT(
        {
            Checks checks;
            // What the program writes to the terminal, kept in a file; no box
            // answerer, whose timer would wake the program itself.
            const std::string terminal = home + "/terminal.txt";
            std::fflush(stdout);
            std::fflush(stderr);
            const int keptErr = dup(2);
            const int file = open(terminal.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            dup2(file, 1);
            dup2(file, 2);
            const bool started = StartUp(home);
            VaskGLCanvas *view = Shell() ? Shell()->GetGLCanvas() : nullptr;
            for (int i = 0; i < 500 && view && view->IsFirstPaintPending(); ++i)
            {
                // Each turn handles waiting events and then sleeps 10 ms, for at most 500 turns;
                // the loop stops as soon as the first paint is done or if there is no view.
                Pump(1);
                wxMilliSleep(10);
            }
            const bool painted = view && !view->IsFirstPaintPending();
            Pump(1);
            const bool idleLook = Shell() && !Shell()->GetStatusWidget()->GetStatus();
            // Read from a thread of the test's own, so that no timer wakes
            // the program: at most 90 s for the first second without
            // work, 5 s more, then the 10 s measured. The thread ends the
            // process itself, whatever the program's loop is busy with.
            std::thread watch([&] {
                // Measures the processor time spent during one second on the clock. The measuring
                // thread sleeps through it, so the figure is in effect the program's own.
                auto second = [] {
                    const double before = ProcessSeconds();
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                    return ProcessSeconds() - before;
                };
                // Ends at the first second that uses no more than 0.02 s of processor time, or
                // after 90 tries; a program that does not settle is then measured anyway and shows
                // in the result.
                for (int i = 0; i < 90 && second() > 0.02; ++i)
                {}
                std::this_thread::sleep_for(std::chrono::seconds(5));
                const double before = ProcessSeconds();
                std::this_thread::sleep_for(std::chrono::seconds(10));
                const double resting = ProcessSeconds() - before;
                // Output still held in the buffers must reach the file before it is read, or it
                // would go unnoticed.
                std::fflush(stdout);
                std::fflush(stderr);
                // The real error stream comes back before the first check; otherwise the checks'
                // own messages would land in the file that has to be empty.
                dup2(keptErr, 2);
                CHECK(started);
                CHECK(painted);
                CHECK(idleLook);
                std::fprintf(stderr, "processor time in 10 s of rest: %.3f s\n", resting);
                // The limit of 0.2 s in 10 s is 2 percent of one processor, the same rate as the
                // 0.02 s per second used for settling.
                CHECK(resting < 0.2);
                const std::string printed = FileBytes(terminal);
                if (!printed.empty())
                    std::fprintf(stderr, "printed:\n%s\n", printed.c_str());
                CHECK(printed.empty());
                // Ends the process from this thread while the main thread may still be in its
                // loop, so nothing has to stop the loop first.
                checks.End();
            });
            // As in the program, the loop starts with an idle pass.
            wxWakeUpIdle();
            wxTheApp->MainLoop();
            watch.join();
            checks.End();
        },
        ::testing::ExitedWithCode(0), "");
}

// The crash cases: a changed planet, then the signal.
void StartAndCrash(const std::string &home, int signal, bool tempFile)
{
    // The preferences are written before StartUp, which reads from them whether a temporary planet
    // is kept and under which name.
    mkdir((home + "/.vaskdata").c_str(), 0777);
    if (!tempFile)
        std::ofstream(home + "/.vaskdata/Preferences.txt") << "tempfile false\ntempfilename crash.vkg\n";
    else
        std::ofstream(home + "/.vaskdata/Preferences.txt") << "tempfile true\ntempfilename crash.vkg\n";
    BoxLog boxes;
    KeepAnswering(&boxes);
    // An ordinary exit with status 3 cannot satisfy KilledBySignal, so a failed start-up is not
    // taken for the expected crash.
    if (!StartUp(home))
        _exit(3);
    // 0.875 is 7/8 and exact in binary, so the later case can compare the reloaded value with ==
    // and needs no tolerance.
    globalCore->SetBUIYearTime(0.875f);
    globalCore->modified = 1;
    // The string literal is a non-null pointer, so its negation is false and the asserted
    // condition fails.
    if (signal == SIGABRT)
        AppAssert(!"the test's assertion");
    raise(signal);
    // Reached only if the signal did not end the process; status 0 then fails the caller's
    // expectation.
    _exit(0);
}

// A death-test child runs the test body again up to its own statement: what
// lies between the statements is done by the parent only.
bool InParent()
{
    // Google Test passes this internal flag to the child it starts for a death test; in the parent
    // it is empty.
    return GTEST_FLAG_GET(internal_run_death_test).empty();
}

// Two children share one home: the first crashes and leaves the temporary planet, the second opens
// it as a named planet and must find the year time set before the crash.
TEST_F(Startup, CrashWritesTheTemporaryPlanetAndEndsKilledBySignal)
{
    const std::string home = TestHome("Crash");
    const std::string temp = home + "/.vaskdata/crash.vkg";
    // Removes a leftover file so that only this crash can produce it. The second child runs these
    // lines again, and without the condition it would delete the planet it is about to open.
    if (InParent())
        std::filesystem::remove(temp);
    // Both must hold: death by the signal itself, and the given words on the error stream.
    EXPECT_EXIT(StartAndCrash(home, SIGSEGV, true), ::testing::KilledBySignal(SIGSEGV), "segmentation fault");
    if (InParent())
    {
        // ASSERT stops the test here, so the second child is not started without a file to open.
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
    // The child ends inside this statement, so the size check after it runs in the parent without
    // an InParent condition.
    EXPECT_EXIT(StartAndCrash(home, SIGABRT, true), ::testing::KilledBySignal(SIGABRT), "aborted");
    EXPECT_GT(FileBytes(temp).size(), 8u);
}

// Same crash as before but with tempfile false in the preferences: the process must still die by
// the signal, and no planet file may appear.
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
    // Installed but not armed: the signal must end the process without calling the saver, so the
    // marker must not exist afterwards.
    EXPECT_EXIT(
        {
            CrashHandler::Install([marker] { std::ofstream(marker) << "x"; });
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Has to come before the last statement, whose saver creates the same marker.
    if (InParent())
    {
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
    // The saver raises the same signal again while handling the first. The child must still die by
    // it, neither hanging nor calling the saver without end.
    EXPECT_EXIT(
        {
            CrashHandler::Install([] { raise(SIGSEGV); });
            CrashHandler::Arm();
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Installed and armed, the saver must run on an abort as well, and the process must still end
    // by that signal.
    EXPECT_EXIT(
        {
            CrashHandler::Install([marker] { std::ofstream(marker) << "x"; });
            CrashHandler::Arm();
            raise(SIGABRT);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The marker is the saver's trace, left in the shared home by the child for the parent to
    // find.
    EXPECT_TRUE(std::filesystem::exists(marker));
}

} // namespace
