/*
 * Tests the application object's own duties: preparing and releasing the core's preview objects,
 * the movement cursor, start-up state, ownership of the global services pointer, forwarding to the
 * main window and the user data directory. Preview tests build a separate Core around fakes that
 * log their calls, while the others use the one application object shared by the whole run. Scoped
 * helpers put the main window, application instance and environment back, because later tests read
 * the same globals. Death tests run their statement in a child process, so what they create there
 * does not reach the parent.
 */
#include "ShellTestSupport.h"

#include <pwd.h>

#include <cstdlib>

#include "Camera.h"

namespace {

// A core whose preview list holds only the given objects (the core deletes them).
struct PreviewCore
{
    std::vector<std::string> log;
    Core core;
    explicit PreviewCore(std::vector<PreviewObject *> objects)
    {
        // Emptied first, so the counts and percentages in the tests depend on the given objects
        // alone.
        core.previewObjects.DeleteList();
        for (PreviewObject *o : objects)
            core.previewObjects.Append(o);
    }
};

TEST(VaskApp, CreateGLObjectsPreparesEachObjectAndUpdatesUntilComplete)
{
    std::vector<std::string> log;
    RecordingFrame *frame = new RecordingFrame(true);
    ScopedMainFrame installed(frame);
    // The last argument is the number of updates after which the fake reports completion; with 0
    // it never does, and the caller's own limit has to end the loop.
    auto *quick = new FakePreview(log, "quick", 3);
    auto *never = new FakePreview(log, "never", 0);
    {
        // The core deletes the fakes at the closing brace, so their counters are read inside this
        // block. The log is declared outside it and outlives them.
        PreviewCore pc(std::vector<PreviewObject *>{quick, nullptr, never});
        Camera *camera = pc.core.camera;
        wxGetApp().CreateGLObjects(&pc.core, camera);
        EXPECT_EQ(log, (std::vector<std::string>{"quick.Prepare", "never.Prepare"}));
        EXPECT_EQ(quick->prepares, 1);
        EXPECT_EQ(never->prepares, 1);
        EXPECT_EQ(quick->updates, 3);
        // Twenty updates is the cap for an object that stays incomplete.
        EXPECT_EQ(never->updates, 20);
        EXPECT_EQ(quick->lastCamera, camera);
        EXPECT_EQ(quick->lastContext, &pc.core.defaultContext);
        // The null entry is not prepared but still counts as a step: three entries report 100 * i
        // / 3, which gives 0, 33.3 and 66.7.
        ASSERT_EQ(frame->percents.size(), 3u);
        EXPECT_FLOAT_EQ(frame->percents[0], 0.0f);
        EXPECT_FLOAT_EQ(frame->percents[1], 100.0f / 3.0f);
        EXPECT_FLOAT_EQ(frame->percents[2], 200.0f / 3.0f);
    }
}

TEST(VaskApp, CreateGLObjectsOnAnEmptyListReportsNothing)
{
    RecordingFrame *frame = new RecordingFrame(false);
    ScopedMainFrame installed(frame);
    PreviewCore pc(std::vector<PreviewObject *>{});
    wxGetApp().CreateGLObjects(&pc.core, pc.core.camera);
    EXPECT_TRUE(frame->percents.empty());
}

TEST(VaskApp, ReleaseGLObjectsDeletesPreviewsInOrder)
{
    // Declared before the core so that it is destroyed after it; the fakes write to this log.
    std::vector<std::string> log;
    PreviewCore pc(std::vector<PreviewObject *>{new FakePreview(log, "a", 1), new FakePreview(log, "b", 1),
                                                new FakePreview(log, "c", 1)});
    wxGetApp().ReleaseGLObjects(&pc.core);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Delete", "b.Delete", "c.Delete"}));
}

using VaskAppDeathTest = ::testing::Test;

TEST_F(VaskAppDeathTest, ReleaseGLObjectsStopsAtANullEntry)
{
    EXPECT_DEATH(
        {
            std::vector<std::string> log;
            PreviewCore pc(std::vector<PreviewObject *>{new FakePreview(log, "a", 1), nullptr});
            wxGetApp().ReleaseGLObjects(&pc.core);
        },
        "object");
}

TEST_F(VaskAppDeathTest, SetMovementCursorNeedsAMainWindow)
{
    // The null main window is set in the parent and inherited by the child. The cursor is made
    // first in the child so that the window is the only thing lacking.
    wxGetApp().SetMainFrame(nullptr);
    EXPECT_DEATH(
        {
            wxGetApp().CreateMovementCursor();
            wxGetApp().SetMovementCursor();
        },
        "m_mainFrame");
}

TEST_F(VaskAppDeathTest, SetMovementCursorNeedsAViewAndTheCursor)
{
    RecordingFrame *frame = new RecordingFrame(false);
    ScopedMainFrame installed(frame);
    EXPECT_DEATH(
        {
            wxGetApp().CreateMovementCursor();
            wxGetApp().SetMovementCursor();
        },
        "view");
    // With a view in place the earlier check passes, which leaves the absent cursor as the reason
    // to stop.
    frame->view = new VaskGLCanvas(frame, wxID_ANY, wxPoint(0, 16), wxSize(200, 100), 0, "BUIGLCanvas");
    // The cursors made above existed only in the child processes. The parent still has none
    // because googletest runs suites named DeathTest ahead of the others, so the test that makes a
    // cursor here comes later.
    ASSERT_EQ(wxGetApp().GetMovementCursor(), nullptr) << "no test made one before";
    EXPECT_DEATH(wxGetApp().SetMovementCursor(), "m_movementCursor");
}

TEST(VaskApp, SetMovementCursorShowsItOverTheView)
{
    RecordingFrame *frame = new RecordingFrame(true);
    ScopedMainFrame installed(frame);
    wxGetApp().CreateMovementCursor();
    ASSERT_NE(wxGetApp().GetMovementCursor(), nullptr);
    ASSERT_TRUE(wxGetApp().GetMovementCursor()->IsOk());
    // A different cursor is set first, so the comparison cannot succeed on what the view already
    // had.
    frame->view->SetCursor(wxCursor(wxCURSOR_CROSS));
    wxGetApp().SetMovementCursor();
    EXPECT_TRUE(frame->view->GetCursor().IsSameAs(*wxGetApp().GetMovementCursor()));
}

TEST(VaskApp, ConstructedEmpty)
{
    // The test's application object was made by the constructor alone.
    VaskApp &vapp = wxGetApp();
    // These values hold only while the tests that ran earlier have put back the main window, pause
    // count and services pointer they changed.
    EXPECT_EQ(vapp.GetMainFrame(), nullptr);
    EXPECT_EQ(vapp.GetGLCanvas(), nullptr);
    EXPECT_EQ(vapp.GetIdlePauseCount(), 0);
    EXPECT_TRUE(vapp.GetFileName().empty());
    EXPECT_NE(vapp.GetUIServices(), nullptr);
    EXPECT_EQ(GlobalUIServicesObject, nullptr) << "installed only at the end of start-up";
}

// Another application object for a scope; the test's own stays the instance.
template <class F>
void WithOtherApp(F body)
{
    // Constructing a wxApp makes it the current instance, so the old one is put back before the
    // body runs; otherwise wxGetApp() in the body would return the new object. It is set once more
    // after the deletion.
    wxAppConsole *const instance = wxApp::GetInstance();
    auto *other = new VaskApp;
    wxApp::SetInstance(instance);
    body(*other);
    delete other;
    wxApp::SetInstance(instance);
}

TEST(VaskApp, DestructorClearsTheGlobalServicesOnlyWhenTheyAreItsOwn)
{
    UIServices *const before = GlobalUIServicesObject;
    // In the first round the global points to the surviving application's services and must stay.
    // In the second it points into the object being deleted and must become null, or it would
    // dangle.
    WithOtherApp([](VaskApp &other) {
        EXPECT_NE(other.GetUIServices(), wxGetApp().GetUIServices());
        GlobalUIServicesObject = wxGetApp().GetUIServices();
    });
    EXPECT_EQ(GlobalUIServicesObject, wxGetApp().GetUIServices()) << "another object's services stay";
    WithOtherApp([](VaskApp &other) { GlobalUIServicesObject = other.GetUIServices(); });
    EXPECT_EQ(GlobalUIServicesObject, nullptr);
    GlobalUIServicesObject = before;
}

TEST(VaskApp, ForwardsCancelCreationToTheMainWindowWhenThereIsOne)
{
    // Called before the frame is installed, since this half of the test needs the main window to
    // be null.
    wxGetApp().CancelCreation(); // no main window: nothing to reach
    wxGetApp().InitVUIMode();
    RecordingFrame *frame = new RecordingFrame(false);
    ScopedMainFrame installed(frame);
    wxGetApp().CancelCreation();
    EXPECT_EQ(wxGetApp().GetMainFrame(), frame);
}

// Restores an environment variable when it goes out of scope.
class ScopedEnv
{
public:
    explicit ScopedEnv(const char *name) : name_(name)
    {
        // The text is copied because a later setenv may invalidate the pointer from getenv. The
        // flag keeps a variable that was set but empty apart from one that was not set.
        if (const char *v = std::getenv(name))
            saved_ = v, had_ = true;
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, saved_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char *name_;
    std::string saved_;
    bool had_ = false;
};

TEST(UserDataDirectory, FollowsHomeAndFallsBackToThePasswordEntry)
{
    // Must come before the first setenv, or the test's own path would be saved as the original.
    ScopedEnv home("HOME");
    setenv("HOME", "/srv/some user", 1);
    EXPECT_EQ(UserDataDirectory(), "/srv/some user/.vaskdata");
    unsetenv("HOME");
    const passwd *pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(UserDataDirectory(), std::string(pw->pw_dir) + "/.vaskdata");
}

} // namespace
