#include "MainFrameTestSupport.h"

#include <cmath>
#include <memory>

#include <wx/uiaction.h>

#include "Camera.h"
#include "IdleHint.h"
#include "MovieTestSupport.h"
#include "VaskCameraNavigation.h"
#include "VaskControlGroup.h"
#include "VaskGLCanvas.h"

namespace {

// The movie keeps the clock after the test: it must outlive every test.
long now = 0;

// Counts the idle hints the application's group hands out.
class HintCounter : public MessageReceiver
{
public:
    HintCounter() { wxGetApp().GetControlGroup().Register(this); }
    ~HintCounter() { wxGetApp().GetControlGroup().DeRegister(this); }
    void OnUpdate(unsigned int, VaskControl *, VaskControlHint *hint) override
    {
        if (dynamic_cast<IdleHint *>(hint))
            ++hints;
    }
    int hints = 0;
};

// Watches the message boxes more often than the fixture answers them: how
// many were ever running their modal loops at the same time.
class BoxWatcher : public wxTimer
{
public:
    BoxWatcher() { Start(5); }
    void Notify() override
    {
        int open = 0;
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *box = dynamic_cast<VaskMessageDialog *>(w); box && box->IsModal())
                ++open;
        mostOpen = std::max(mostOpen, open);
    }
    int mostOpen = 0;
};

class IdlePass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = MainFrame();
        ASSERT_NE(frame, nullptr);
        Settle();
        camera = globalCore->CurrentScene()->camera;
        ASSERT_NE(camera, nullptr);
        savedPosition = camera->GetPosition();
    }
    void TearDown() override
    {
        SimpleAnimation &movie = wxGetApp().GetAnimation();
        movie.m_bRecording = false;
        movie.m_bPlaying = false;
        movie.Clear();
        if (frame->GetGLCanvas())
            frame->GetGLCanvas()->SetPaused(false);
        camera->SetPosition(savedPosition);
        while (wxGetApp().GetIdlePauseCount() > 0)
            wxGetApp().StartIdleProcessing();
        Settle();
    }
    void Pass()
    {
        wxIdleEvent idle;
        frame->OnIdleHdlr(idle);
    }
    // A movie standing at one place, playing at its middle.
    void PlayAt(const Vec3d &where)
    {
        SimpleAnimation &movie = wxGetApp().GetAnimation();
        movie.SetClock(std::make_unique<ManualClock>(&now));
        movie.Clear();
        camera->SetPosition(where);
        PlayStandingMovie(movie, camera, now);
        ASSERT_TRUE(movie.m_bPlaying);
        now = 500;
        // The pass must move the camera back: start it elsewhere. A paused
        // view takes no navigation step of its own after the pass.
        camera->SetPosition(where * 2.0);
        frame->GetGLCanvas()->SetPaused(true);
    }
    // A point straight out from the centre at a height above the terrain.
    Vec3d AboveTerrain(double height)
    {
        const Vec3d dir = camera->GetPosition().Normalized();
        const double ground = globalCore->PlanetHeight(dir * 1e6, 1.0);
        return dir * (ground + height);
    }
    MainBUIFrame *frame = nullptr;
    Camera *camera = nullptr;
    Vec3d savedPosition;
};

TEST_F(IdlePass, APointerStandingStillFeedsNothingAndAOnePixelMoveFeedsOneMotionInClientCoordinates)
{
    VaskGLCanvas *view = frame->GetGLCanvas();
    ASSERT_NE(view, nullptr);
    const wxPoint inside = view->ClientToScreen(wxPoint(40, 30));
    wxUIActionSimulator sim;
    sim.MouseMove(inside);
    Settle();
    Pass();
    // A mark the pass would overwrite if it fed the view again.
    wxMouseEvent mark(wxEVT_MOTION);
    mark.m_x = -7;
    mark.m_y = -9;
    view->OnMouseHdlr(mark);
    Pass();
    EXPECT_EQ(view->GetPointer(), wxPoint(-7, -9));

    sim.MouseMove(inside + wxPoint(1, 0));
    for (int i = 0; i < 50 && wxGetMousePosition() != inside + wxPoint(1, 0); ++i)
        wxMilliSleep(5);
    Pass();
    EXPECT_EQ(view->GetPointer(), wxPoint(41, 30));
}

TEST_F(IdlePass, EveryPassSendsTheIdleHint)
{
    HintCounter counter;
    Pass();
    Pass();
    EXPECT_EQ(counter.hints, 2);
}

TEST_F(IdlePass, PlaybackSetsTheClipsFromTheEyeHeightOverTheTerrain)
{
    const Vec3d at = AboveTerrain(1000.0);
    PlayAt(at);
    Pass();
    const Vec3d p = camera->GetPosition();
    EXPECT_NEAR(p.x, at.x, 1e-6 * std::abs(at.x) + 1e-6);
    EXPECT_NEAR(p.y, at.y, 1e-6 * std::abs(at.y) + 1e-6);
    EXPECT_NEAR(p.z, at.z, 1e-6 * std::abs(at.z) + 1e-6);
    const double e = (p.Length() - globalCore->PlanetHeight(p, 1.0)) * 5.0;
    EXPECT_NEAR(e, 5000.0, 1e-3);
    EXPECT_DOUBLE_EQ(globalCore->CurrentScene()->eyeHeight, e);
    EXPECT_NEAR(camera->nearClip, 500.0, 1e-3);
    EXPECT_NEAR(camera->farClip, std::pow(e, 0.42713) * 13987.388, 1e-6 * camera->farClip);
}

TEST_F(IdlePass, ACameraBelowTheTerrainGetsFinitePositiveOrderedClips)
{
    for (double height : {0.0, -50.0})
    {
        PlayAt(AboveTerrain(height));
        Pass();
        EXPECT_TRUE(std::isfinite(camera->nearClip)) << height;
        EXPECT_TRUE(std::isfinite(camera->farClip)) << height;
        EXPECT_DOUBLE_EQ(camera->nearClip, 0.1) << height;
        EXPECT_DOUBLE_EQ(camera->farClip, 0.1 + 100000.0) << height;
    }
}

TEST_F(IdlePass, RecordingTakesPrecedenceOverPlaying)
{
    SimpleAnimation &movie = wxGetApp().GetAnimation();
    movie.SetClock(std::make_unique<ManualClock>(&now));
    movie.Clear();
    now = 0;
    movie.StartRecording();
    movie.m_bPlaying = true;
    const Vec3d before = camera->GetPosition();
    Pass();
    now = 100;
    Pass();
    EXPECT_EQ(movie.GetKeyFrameCount(), 2);
    const Vec3d after = camera->GetPosition();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
}

TEST_F(IdlePass, QueuedMessagesOpenOneBoxAfterTheOtherInTheEnginesOrderEvenWhenIdleEventsReenterThePass)
{
    ASSERT_GT(frame->GetIdleConnections(), 0) << "the pass must be connected, so the box's loop re-enters it";
    MainFrameBoxes().messages.clear();
    MainFrameBoxes().captions.clear();
    MainFrameBoxes().mostOpen = 0;
    globalCore->AddErrorMessage("First caption", "first message");
    globalCore->AddErrorMessage("Second caption", "second message");
    BoxWatcher watcher;
    Pass();
    watcher.Stop();
    ASSERT_EQ(MainFrameBoxes().messages.size(), 2u);
    EXPECT_EQ(MainFrameBoxes().messages[0], "first message");
    EXPECT_EQ(MainFrameBoxes().messages[1], "second message");
    EXPECT_EQ(MainFrameBoxes().captions, (std::vector<std::string>{"First caption", "Second caption"}));
    // The answerer sees every box it answers; the watcher may also see one
    // between two answers (on a loaded machine it may not run in time).
    EXPECT_EQ(std::max(watcher.mostOpen, MainFrameBoxes().mostOpen), 1);
    EXPECT_EQ(globalCore->QueuedMessageCount(), 0);
}

TEST_F(IdlePass, TwoStartsAndOneStopLeaveNoConnectionAndEachIdleEventRunsOnePass)
{
    HintCounter counter;
    frame->DoStopIdleProcessing();
    EXPECT_EQ(frame->GetIdleConnections(), 0);
    frame->DoStartIdleProcessing();
    frame->DoStartIdleProcessing();
    EXPECT_EQ(frame->GetIdleConnections(), 1);
    wxIdleEvent idle;
    frame->ProcessWindowEvent(idle);
    EXPECT_EQ(counter.hints, 1);
    frame->DoStopIdleProcessing();
    EXPECT_EQ(frame->GetIdleConnections(), 0);
    wxIdleEvent again;
    frame->ProcessWindowEvent(again);
    EXPECT_EQ(counter.hints, 1);
    frame->DoStartIdleProcessing();
}

// Passes until one asks for no more: the preview refined and the camera at
// rest. False when none does.
bool PassUntilRest(MainBUIFrame *frame)
{
    for (int i = 0; i < 3000; ++i)
    {
        wxIdleEvent idle;
        frame->OnIdleHdlr(idle);
        if (!idle.MoreRequested())
            return true;
    }
    return false;
}

bool PassAsksForMore(MainBUIFrame *frame)
{
    wxIdleEvent idle;
    frame->OnIdleHdlr(idle);
    return idle.MoreRequested();
}

TEST_F(IdlePass, AViewAtRestAsksForNoMorePassesAndOnlyWhatMovesOnItsOwnDoes)
{
    VaskGLCanvas *view = frame->GetGLCanvas();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 200 && (view->IsFirstPaintPending() || !view->IsShownOnScreen()); ++i)
    {
        Settle(1);
        wxMilliSleep(10);
    }
    ASSERT_FALSE(view->IsFirstPaintPending()) << "the view was never painted";
    ASSERT_TRUE(PassUntilRest(frame)) << "the idle view asks for passes without end";
    EXPECT_FALSE(PassAsksForMore(frame));

    SimpleAnimation &movie = wxGetApp().GetAnimation();
    movie.SetClock(std::make_unique<ManualClock>(&now));
    movie.Clear();
    movie.StartRecording();
    EXPECT_TRUE(PassAsksForMore(frame)) << "recording";
    movie.m_bRecording = false;
    movie.Clear();

    // A key held drives the camera; let go, it comes to rest again.
    view->GetNavigationThing()->KeyDownForward();
    EXPECT_TRUE(PassAsksForMore(frame)) << "key held";
    EXPECT_TRUE(PassAsksForMore(frame)) << "key still held";
    view->GetNavigationThing()->KeyUpForward();
    EXPECT_TRUE(PassUntilRest(frame)) << "the camera never came to rest after the key";

    // Playing, with the view paused: the movie alone asks.
    PlayAt(AboveTerrain(1000.0));
    EXPECT_TRUE(PassAsksForMore(frame)) << "playing";
    movie.m_bPlaying = false;
    EXPECT_FALSE(PassAsksForMore(frame)) << "a paused view waits";
}

// Last: it closes the view for the rest of the process.
TEST_F(IdlePass, WithTheViewClosedTheMovieStillRecordsAndTheHintIsStillSent)
{
    frame->CloseGLWindow();
    ASSERT_EQ(frame->GetGLCanvas(), nullptr);
    SimpleAnimation &movie = wxGetApp().GetAnimation();
    movie.SetClock(std::make_unique<ManualClock>(&now));
    movie.Clear();
    now = 0;
    movie.StartRecording();
    wxUIActionSimulator sim;
    sim.MouseMove(wxGetMousePosition() + wxPoint(3, 3));
    // Counted from here: the move may have run passes of its own.
    HintCounter counter;
    Pass();
    now = 100;
    Pass();
    EXPECT_EQ(movie.GetKeyFrameCount(), 2);
    EXPECT_EQ(counter.hints, 2);
}

} // namespace
