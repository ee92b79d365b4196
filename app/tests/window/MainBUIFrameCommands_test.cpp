/*
 * Drives the main window's keyboard commands and its close button, and reads the outcome from the
 * navigation model, the movement buttons, the movie and the recorded message boxes. The mode,
 * motion and recording tests hand synthetic key events straight to the frame, flagged with whether
 * the view posted them; the shortcut and quit tests simulate real keystrokes in the focused view.
 * The tests share one frame and one movie, so the fixture starts each from walking with no
 * recorded messages and undoes choosers, motions, the modified mark and idle pauses afterwards.
 */
#include "MainFrameTestSupport.h"

#include <memory>

#include <wx/uiaction.h>

#include "BUIEditPanels/BUIInterfaceFrame.h"
#include "BUIEditPanels/VaskMoviePanelWidget.h"
#include "BUIStatusControlGroup.h"
#include "FileChooser.h"
#include "MovieTestSupport.h"
#include "NavHelpers.h"
#include "VaskCameraNavigation.h"
#include "VaskGLCanvas.h"

namespace {

// Accepts the whole range of models, so a test need not know which of the three a key selects. The
// range test relies on the enumerators between the two ends belonging to the same mode.
bool IsFly(NAVIGATION_MODEL m)
{
    return m >= NM_FLY && m <= NM_FLY3;
}
bool IsUFO(NAVIGATION_MODEL m)
{
    return m >= NM_UFO && m <= NM_UFO3;
}

class Commands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        view = frame->GetGLCanvas();
        ASSERT_NE(view, nullptr);
        nav = view->GetNavigationThing();
        ASSERT_NE(nav, nullptr);
        Settle();
        frame->SetDefaultMovement();
        MainFrameBoxes().messages.clear();
        // No is the standing answer to a box; the quit test replaces it with Cancel.
        MainFrameBoxes().answer = VMD_RESULT_NO;
    }
    void TearDown() override
    {
        // A test's chooser may hold references to that test's locals, so it must be gone before
        // the next test runs.
        SetFileChooser(nullptr);
        view->HaltCamera();
        frame->SetDefaultMovement();
        globalCore->modified = 0;
        // Pauses are counted, so one start may not be enough: the loop takes back however many a
        // test left.
        while (wxGetApp().GetIdlePauseCount() > 0)
            wxGetApp().StartIdleProcessing();
        Settle();
    }
    void Key(wxEventType type, long code, bool fromView)
    {
        VaskWindowKeyEvent key(type);
        key.m_keyCode = code;
        key.m_bFromView = fromView;
        // ProcessEvent runs the handlers before it returns, so a test can check the result right
        // after this call.
        frame->GetEventHandler()->ProcessEvent(key);
    }
    // Sends both halves of a keystroke, because the mode letters act only on the release.
    void Press(long code, bool fromView = false)
    {
        Key(vaskEVT_WINDOW_KEY_DOWN, code, fromView);
        Key(vaskEVT_WINDOW_KEY_UP, code, fromView);
    }
    // Which of the three movement buttons are on: walk, fly, UFO.
    std::vector<bool> Buttons()
    {
        return {frame->GetWalkButton().GetOn(), frame->GetFlyButton().GetOn(), frame->GetUFOButton().GetOn()};
    }
    // A real key with modifiers, the pointer over the view and the focus in it.
    void RealKey(int code, int modifiers)
    {
        view->SetFocus();
        wxUIActionSimulator sim;
        // The simulator takes screen coordinates, hence the conversion from a point inside the
        // view.
        sim.MouseMove(view->ClientToScreen(wxPoint(30, 30)));
        Settle();
        sim.Char(code, modifiers);
        Settle();
    }
    MainBUIFrame *frame = nullptr;
    VaskGLCanvas *view = nullptr;
    VaskCameraNavigation *nav = nullptr;
};

TEST_F(Commands, TheModeLettersSwitchOnReleaseInEitherCaseWhateverSentThem)
{
    struct Case
    {
        long code;
        bool fromView;
        // A predicate rather than one value, since fly and UFO each cover three models.
        bool (*mode)(NAVIGATION_MODEL);
        std::vector<bool> buttons;
        // The id of the button that the radio group must report: 446 walk, 447 fly, 464 UFO.
        unsigned selected;
    };
    // The order matters: from walking, the rows go to fly, UFO, walk and fly again. Each row
    // therefore changes the mode, and the check that the press alone changes nothing can really
    // fail.
    const Case cases[] = {
        {'o', true, IsFly, {false, true, false}, 447},
        {'P', false, IsUFO, {false, false, true}, 464},
        {'i', true, [](NAVIGATION_MODEL m) { return m == NM_WALK; }, {true, false, false}, 446},
        {'O', false, IsFly, {false, true, false}, 447},
    };
    for (const Case &c : cases)
    {
        const NAVIGATION_MODEL before = nav->GetNavModel();
        const std::vector<bool> buttonsBefore = Buttons();
        Key(vaskEVT_WINDOW_KEY_DOWN, c.code, c.fromView);
        // The press is swallowed: nothing changes until the release.
        EXPECT_EQ(nav->GetNavModel(), before) << char(c.code);
        EXPECT_EQ(Buttons(), buttonsBefore) << char(c.code);
        Key(vaskEVT_WINDOW_KEY_UP, c.code, c.fromView);
        EXPECT_TRUE(c.mode(nav->GetNavModel())) << char(c.code);
        EXPECT_EQ(Buttons(), c.buttons) << char(c.code);
        EXPECT_EQ(frame->GetRadioStatusGroup()->GetSelected(), c.selected) << char(c.code);
    }
}

TEST_F(Commands, OtherKeysFromAToolkitControlReachTheViewButKeysTheViewPostedDoNotComeBack)
{
    // KeyNavs holds the motions that held keys are driving. It must be empty here, or the next
    // check could not tell whether the key was passed on.
    ASSERT_TRUE(nav->KeyNavs().empty());
    // Posted by the view itself: it had declined the key already.
    Key(vaskEVT_WINDOW_KEY_DOWN, 'w', true);
    EXPECT_TRUE(nav->KeyNavs().empty());
    // From a toolkit control: the view starts the forward motion ...
    Key(vaskEVT_WINDOW_KEY_DOWN, 'w', false);
    EXPECT_FALSE(nav->KeyNavs().empty());
    // ... and its release there ends it.
    Key(vaskEVT_WINDOW_KEY_UP, 'w', false);
    EXPECT_TRUE(nav->KeyNavs().empty());
}

TEST_F(Commands, SetDefaultMovementWalksWithOnlyTheWalkButtonOn)
{
    // The fixture has already set walking, so the test leaves it first to give the call something
    // to change.
    Press('p');
    ASSERT_TRUE(IsUFO(nav->GetNavModel()));
    frame->SetDefaultMovement();
    EXPECT_EQ(nav->GetNavModel(), NM_WALK);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(frame->GetRadioStatusGroup()->GetSelected(), 446u);
}

TEST_F(Commands, TheSpaceBarHaltsTheCamera)
{
    Key(vaskEVT_WINDOW_KEY_DOWN, 'w', false);
    ASSERT_FALSE(nav->KeyNavs().empty());
    // The W key is not released in this test, so only the halt can empty the list.
    Press(WXK_SPACE);
    EXPECT_TRUE(nav->KeyNavs().empty());
}

TEST_F(Commands, RecordKeysGoThroughTheMoviePanel)
{
    if (!frame->GetInterfaceFrame() || !frame->GetInterfaceFrame()->GetMoviePanel())
        GTEST_SKIP() << "the movie panel is not in the band";
    SimpleAnimation &movie = wxGetApp().GetAnimation();
    // R toggles, so the view must not be recording beforehand: the first press then starts and the
    // second one stops.
    view->Record(false);
    Press('R');
    EXPECT_TRUE(movie.m_bRecording);
    EXPECT_TRUE(view->IsRecording());
    Press('r');
    EXPECT_FALSE(movie.m_bRecording);
    EXPECT_FALSE(view->IsRecording());

    // T ends a recording and does nothing otherwise.
    Press('t');
    EXPECT_FALSE(movie.m_bRecording);
    Press('R');
    ASSERT_TRUE(movie.m_bRecording);
    Press('T');
    EXPECT_FALSE(movie.m_bRecording);

    // The space bar ends a recording, and a playback.
    Press('R');
    ASSERT_TRUE(movie.m_bRecording);
    Press(WXK_SPACE);
    EXPECT_FALSE(movie.m_bRecording);
    // The movie keeps the clock: its counter outlives the test.
    static long now = 0;
    movie.SetClock(std::make_unique<ManualClock>(&now));
    PlayStandingMovie(movie, globalCore->CurrentScene()->camera, now);
    ASSERT_TRUE(movie.m_bPlaying);
    Press(WXK_SPACE);
    EXPECT_FALSE(movie.m_bPlaying);
    // The movie belongs to the application, so its key frames would otherwise stay for later
    // tests.
    movie.Clear();
}

TEST_F(Commands, EachShortcutReachesItsCommand)
{
    std::vector<std::string> titles;
    // Takes the place of the file dialog: it notes the title, sets no path and returns false.
    SetFileChooser(
        [&titles](wxWindow *, const wxString &title, const std::string &, const wxString &, long, std::string &) {
            titles.push_back(title.utf8_string());
            return false;
        });
    RealKey('O', wxMOD_CONTROL);
    ASSERT_EQ(titles.size(), 1u) << "Ctrl+O opens the load dialog";
    RealKey('S', wxMOD_CONTROL | wxMOD_SHIFT);
    // Fatal on a mismatch, because the next line indexes the second title.
    ASSERT_EQ(titles.size(), 2u) << "Ctrl+Shift+S opens the save dialog";
    EXPECT_EQ(titles[1], "Save to...");
    MainFrameBoxes().messages.clear();
    RealKey('I', wxMOD_CONTROL);
    EXPECT_EQ(MainFrameBoxes().messages.size(), 1u) << "Ctrl+I shows the information box";
}

TEST_F(Commands, CtrlQAndTheCloseButtonAskTheSameQuestionAndCancelKeepsTheProgramRunning)
{
    MainFrameBoxes().answer = VMD_RESULT_CANCEL;
    globalCore->modified = 1;
    RealKey('Q', wxMOD_CONTROL);
    ASSERT_EQ(MainFrameBoxes().messages.size(), 1u);
    // Copied, because the list of messages grows when the second box opens and a reference into it
    // could dangle.
    const std::string question = MainFrameBoxes().messages[0];
    EXPECT_EQ(MainFrame(), frame);

    // Reports the close button's id to its group directly, in place of a mouse click.
    frame->GetStatusGroup()->ControlUnSelected(469, &frame->GetCloseButton());
    Settle();
    ASSERT_EQ(MainFrameBoxes().messages.size(), 2u);
    EXPECT_EQ(MainFrameBoxes().messages[1], question);
    EXPECT_EQ(MainFrame(), frame);
    // Cancelling must also leave the mark for unsaved changes as it was.
    EXPECT_EQ(globalCore->modified, 1);
}

} // namespace
