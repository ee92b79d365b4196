/*
 * Checks the counted pause of idle processing in the application object: nested stops, starts at
 * zero, and a main frame or view that is absent. A test that needs a window installs a
 * RecordingFrame and reads its counters, while ExpectState compares the counter with the view and
 * the core. The application and core are shared, so the fixture demands a counter of 0 on entry
 * and restores it on exit.
 */
#include "ShellTestSupport.h"

namespace {

class IdleBracket : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(globalCore, nullptr);
        ASSERT_EQ(wxGetApp().GetIdlePauseCount(), 0);
    }
    void TearDown() override
    {
        // Unwinds stops left by a test that ended early; otherwise the next SetUp would fail on
        // its counter check.
        while (wxGetApp().GetIdlePauseCount() > 0)
            wxGetApp().StartIdleProcessing();
    }
    VaskApp &vapp = wxGetApp();
};

// Idle processing is off, the view paused and the core frozen exactly while the counter is above 0.
void ExpectState(RecordingFrame &frame, int counter)
{
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), counter);
    EXPECT_EQ(frame.view->IsPaused(), counter > 0);
    EXPECT_EQ(globalCore->IsFrozen() != 0, counter > 0);
}

TEST_F(IdleBracket, NestedStopsNeedAsManyStarts)
{
    RecordingFrame *frame = new RecordingFrame(true);
    ScopedMainFrame installed(frame);
    vapp.StopIdleProcessing();
    ExpectState(*frame, 1);
    vapp.StopIdleProcessing();
    ExpectState(*frame, 2);
    EXPECT_EQ(frame->stops, 1) << "only the stop at 0 reaches the frame";
    vapp.StartIdleProcessing();
    ExpectState(*frame, 1);
    EXPECT_EQ(frame->starts, 0);
    vapp.StartIdleProcessing();
    ExpectState(*frame, 0);
    EXPECT_EQ(frame->starts, 1);
    EXPECT_EQ(frame->stops, 1);
}

TEST_F(IdleBracket, StartAtZeroStaysAtZeroAndStartsTheFrameAgain)
{
    RecordingFrame *frame = new RecordingFrame(true);
    ScopedMainFrame installed(frame);
    // Frozen and paused are set by hand while the counter is 0, so the start has to clear them
    // without a matching stop.
    globalCore->SetFrozen(1);
    frame->view->SetPaused(true);
    vapp.StartIdleProcessing();
    ExpectState(*frame, 0);
    vapp.StartIdleProcessing();
    ExpectState(*frame, 0);
    EXPECT_EQ(frame->starts, 2);
    // Had the two starts taken the counter to -2, this stop would leave it at -1 instead of 1.
    vapp.StopIdleProcessing();
    ExpectState(*frame, 1);
    EXPECT_EQ(frame->stops, 1);
}

TEST_F(IdleBracket, WithoutMainWindowOnlyCounterAndFrozenChange)
{
    // ExpectState cannot be used here because it dereferences the frame and its view.
    ASSERT_EQ(vapp.GetMainFrame(), nullptr);
    EXPECT_EQ(vapp.GetGLCanvas(), nullptr);
    vapp.StopIdleProcessing();
    EXPECT_EQ(vapp.GetIdlePauseCount(), 1);
    EXPECT_EQ(globalCore->IsFrozen(), 1);
    vapp.StartIdleProcessing();
    EXPECT_EQ(vapp.GetIdlePauseCount(), 0);
    EXPECT_EQ(globalCore->IsFrozen(), 0);
}

TEST_F(IdleBracket, FrameWithoutViewIsStoppedAndStarted)
{
    RecordingFrame *frame = new RecordingFrame(false);
    ScopedMainFrame installed(frame);
    vapp.StopIdleProcessing();
    vapp.StartIdleProcessing();
    EXPECT_EQ(frame->stops, 1);
    EXPECT_EQ(frame->starts, 1);
}

TEST_F(IdleBracket, StatusReachesTheFrameOnlyWhenItExists)
{
    vapp.StatusMessage("lost");
    vapp.StatusPercentage(12.0f);
    RecordingFrame *frame = new RecordingFrame(false);
    ScopedMainFrame installed(frame);
    // Empty lists show that text sent before the frame existed was dropped, not held back for it.
    EXPECT_TRUE(frame->messages.empty());
    EXPECT_TRUE(frame->percents.empty());
    vapp.StatusMessage(wxString::FromUTF8("Loading Grüne Welt"));
    vapp.StatusPercentage(42.5f);
    vapp.StatusPercentage(-1.0f);
    EXPECT_EQ(frame->messages, std::vector<std::string>{"Loading Grüne Welt"});
    EXPECT_EQ(frame->percents, (std::vector<float>{42.5f, -1.0f}));
}

} // namespace
