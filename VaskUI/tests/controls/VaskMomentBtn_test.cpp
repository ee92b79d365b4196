// Auto-repeat buttons on a shown frame, pressed and released with synthesised
// mouse events through their own handlers. Ticks are counted with a timer
// whose clock the test sets, so Notify() runs with exact elapsed times; one
// hold runs in real time through the event loop.
#include "ControlTestSupport.h"

#include "VaskMomentBtn.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// A repeat timer whose clock is set by hand.
class ClockTimer : public VaskButtonTimer
{
public:
    using VaskButtonTimer::VaskButtonTimer;

    long elapsed = 0;
    int restarts = 0; // one per tick

protected:
    long ElapsedMs() const override { return elapsed; }
    void RestartClock() override
    {
        ++restarts;
        elapsed = 0;
    }
};

class ClockMomentBtn : public VaskMomentBtn
{
public:
    ClockTimer *Clock() const { return static_cast<ClockTimer *>(GetTimer()); }

    // One tick `ms` after the previous one.
    void Tick(long ms)
    {
        Clock()->elapsed = ms;
        Clock()->Notify();
    }

protected:
    VaskButtonTimer *CreateTimer() override { return new ClockTimer(this); }
};

// Logs "ControlSelected", "ControlUnSelected", "Update press" and
// "Update repeat" in order.
class MomentGroup : public RecordingGroup
{
public:
    void ControlSelected(unsigned int id, VaskControl *c) override
    {
        RecordingGroup::ControlSelected(id, c);
        log.push_back("ControlSelected");
    }
    void ControlUnSelected(unsigned int id, VaskControl *c) override
    {
        RecordingGroup::ControlUnSelected(id, c);
        log.push_back("ControlUnSelected");
    }
    void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        const auto *moment = dynamic_cast<const VaskMomentHint *>(hint);
        log.push_back(moment == nullptr ? "Update other" : moment->m_bFirst ? "Update press" : "Update repeat");
        RecordingGroup::Update(id, sender, hint);
    }

    CallLog log;
};

// n (ControlSelected, Update repeat) pairs.
CallLog Repeats(int n)
{
    CallLog out;
    for (int i = 0; i < n; ++i)
    {
        out.push_back("ControlSelected");
        out.push_back("Update repeat");
    }
    return out;
}

// Runs the event loop for about `ms` milliseconds.
void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

const CallLog kPress = {"ControlSelected", "Update press"};

class VaskMomentBtnTest : public ::testing::Test
{
protected:
    // Away from the other tests' frames: a frame mapped over a held button
    // under the shared pointer would send it a real leave, which ends the
    // repeat.
    VaskMomentBtnTest()
    {
        frame->Move(880, 720);
        PumpUntil([this] { return frame->GetScreenPosition() == wxPoint(880, 720); });
    }
    ~VaskMomentBtnTest() override { delete button; }

    // A button with the hand-set clock.
    ClockMomentBtn *MakeClockButton(VaskControlGroup *g, int firstDelay, int interval)
    {
        auto *b = new ClockMomentBtn;
        EXPECT_TRUE(b->Create(skin.get(), 10, 10, frame, 61, g, 0, firstDelay, interval));
        button = b;
        return b;
    }

    void Press() { SendMouse(button, wxEVT_LEFT_DOWN, 4, 4); }
    void Release() { SendMouse(button, wxEVT_LEFT_UP, 4, 4); }
    CallLog TakeLog()
    {
        CallLog out;
        out.swap(group.log);
        return out;
    }

    ShownFrame frame;
    std::unique_ptr<VaskwxBitmapCache> skin = SolidSkin({2, 3, 8, 9});
    MomentGroup group;
    VaskMomentBtn *button = nullptr;
};

TEST_F(VaskMomentBtnTest, PressAndReleaseBeforeTheFirstDelayReportsOnceAndNeverTicks)
{
    ClockMomentBtn *b = MakeClockButton(&group, 10000, 50);
    Press();
    EXPECT_TRUE(b->GetTimer()->IsRunning());
    Release();
    EXPECT_FALSE(b->GetTimer()->IsRunning());
    EXPECT_EQ(TakeLog(), (CallLog{"ControlSelected", "Update press", "ControlUnSelected"}));
    for (const GroupCall &c : group.calls)
    {
        EXPECT_EQ(c.id, 61u);
        EXPECT_EQ(c.sender, static_cast<VaskControl *>(b));
    }
    EXPECT_EQ(b->Clock()->restarts, 0);
    EXPECT_FALSE(b->GetOn()); // a press never turns it on
}

TEST_F(VaskMomentBtnTest, TheFirstTickSendsTwoPairsWhateverTheTime)
{
    ClockMomentBtn *b = MakeClockButton(&group, 10000, 100);
    Press();
    TakeLog();
    b->Tick(730); // the first tick counts no intervals
    EXPECT_EQ(TakeLog(), Repeats(2));
    EXPECT_EQ(b->Clock()->GetRemainder(), 0);
    EXPECT_FALSE(b->Clock()->IsFirst());
    EXPECT_TRUE(b->GetTimer()->IsRunning()); // restarted as a one-shot
    EXPECT_TRUE(b->GetTimer()->IsOneShot());
    EXPECT_EQ(b->GetTimer()->GetInterval(), 100);
}

TEST_F(VaskMomentBtnTest, LaterTicksCountWholeIntervalsAndCarryTheRest)
{
    ClockMomentBtn *b = MakeClockButton(&group, 10000, 100);
    Press();
    b->Tick(0);
    TakeLog();
    struct Case
    {
        long elapsed;
        int pairs;
        int remainder;
    };
    const Case cases[] = {
        {250, 4, 50}, // 2.5 intervals: half an interval kept
        {60, 3, 10},  // 60 + 50 = 110
        {90, 3, 0},   // 90 + 10: exactly one interval
        {99, 2, 99},  // none
        {1, 3, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.elapsed);
        b->Tick(c.elapsed);
        EXPECT_EQ(TakeLog(), Repeats(c.pairs));
        EXPECT_EQ(b->Clock()->GetRemainder(), c.remainder);
    }
}

TEST_F(VaskMomentBtnTest, APressResetsNeitherTheRemainderNorTheClock)
{
    ClockMomentBtn *b = MakeClockButton(&group, 10000, 100);
    Press();
    b->Tick(0);
    b->Tick(230); // remainder 30
    Release();
    const int restarts = b->Clock()->restarts;
    b->Clock()->elapsed = 40; // time passing between the holds
    Press();
    EXPECT_EQ(b->Clock()->restarts, restarts);
    EXPECT_EQ(b->Clock()->elapsed, 40);
    EXPECT_EQ(b->Clock()->GetRemainder(), 30);
    EXPECT_TRUE(b->Clock()->IsFirst());
    TakeLog();
    b->Tick(300); // first tick of the new hold: two pairs, remainder untouched
    EXPECT_EQ(TakeLog(), Repeats(2));
    EXPECT_EQ(b->Clock()->GetRemainder(), 30);
    b->Tick(80); // 80 + 30
    EXPECT_EQ(TakeLog(), Repeats(3));
    EXPECT_EQ(b->Clock()->GetRemainder(), 10);
}

TEST_F(VaskMomentBtnTest, WithoutAGroupTheTimerRunsUntilTheRelease)
{
    ClockMomentBtn *b = MakeClockButton(nullptr, 0, 5);
    Press();
    EXPECT_TRUE(PumpUntil([b] { return b->Clock()->restarts >= 3; }));
    EXPECT_TRUE(b->GetTimer()->IsRunning());
    Release();
    EXPECT_FALSE(b->GetTimer()->IsRunning());
    const int restarts = b->Clock()->restarts;
    PumpFor(30);
    EXPECT_EQ(b->Clock()->restarts, restarts);
    EXPECT_TRUE(group.calls.empty());
}

TEST_F(VaskMomentBtnTest, DisablingWhileHeldStopsTheRepeat)
{
    ClockMomentBtn *b = MakeClockButton(&group, 0, 5);
    Press();
    EXPECT_TRUE(PumpUntil([b] { return b->Clock()->restarts >= 1; }));
    b->SetEnabled(false);
    EXPECT_FALSE(b->GetTimer()->IsRunning());
    const size_t calls = group.calls.size();
    PumpFor(30);
    EXPECT_EQ(group.calls.size(), calls);
    // The release of a disabled button reaches nothing.
    Release();
    EXPECT_TRUE(group.Calls("ControlUnSelected").empty());
}

TEST_F(VaskMomentBtnTest, LeavingWhileHeldStopsTheRepeatWithoutUnselecting)
{
    ClockMomentBtn *b = MakeClockButton(&group, 0, 5);
    Press();
    EXPECT_TRUE(PumpUntil([b] { return b->Clock()->restarts >= 1; }));
    SendMouse(b, wxEVT_LEAVE_WINDOW, 40, 4);
    EXPECT_FALSE(b->GetMouseDown());
    EXPECT_FALSE(b->GetTimer()->IsRunning());
    const size_t calls = group.calls.size();
    PumpFor(30);
    EXPECT_EQ(group.calls.size(), calls);
    EXPECT_TRUE(group.Calls("ControlUnSelected").empty());
    // The release that follows outside the button reports nothing either.
    Release();
    EXPECT_TRUE(group.Calls("ControlUnSelected").empty());
}

TEST_F(VaskMomentBtnTest, AZeroIntervalRepeatsEveryMillisecond)
{
    ClockMomentBtn *b = MakeClockButton(&group, 0, 0);
    EXPECT_EQ(b->GetRepeatInterval(), 1);
    Press();
    b->Tick(0);
    TakeLog();
    b->Tick(7);
    EXPECT_EQ(TakeLog(), Repeats(9));
    EXPECT_EQ(b->Clock()->GetRemainder(), 0);
    // And through the event loop.
    const int restarts = b->Clock()->restarts;
    EXPECT_TRUE(PumpUntil([&] { return b->Clock()->restarts >= restarts + 3; }));
    Release();
}

TEST_F(VaskMomentBtnTest, NegativeTimesAreTakenAsTheSmallestValid)
{
    struct Case
    {
        int delay, interval, keptDelay, keptInterval;
    };
    const Case cases[] = {{-1, -1, 0, 1}, {-500, -20, 0, 1}, {0, 1, 0, 1}, {30, 40, 30, 40}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.delay);
        VaskMomentBtn plain(skin.get(), 0, 40, frame, 70, nullptr, 0, c.delay, c.interval);
        EXPECT_EQ(plain.GetFirstDelay(), c.keptDelay);
        EXPECT_EQ(plain.GetRepeatInterval(), c.keptInterval);
        ASSERT_NE(plain.GetTimer(), nullptr);
    }
    ClockMomentBtn *b = MakeClockButton(&group, -1, 5);
    Press();
    EXPECT_EQ(b->GetTimer()->GetInterval(), 0);
    EXPECT_TRUE(PumpUntil([b] { return b->Clock()->restarts >= 2; }));
    Release();
    EXPECT_GE(group.Calls("Update").size(), 1u + 4u);
}

TEST_F(VaskMomentBtnTest, AHoldInRealTimeTicksThroughTheEventLoop)
{
    button = new VaskMomentBtn(skin.get(), 10, 10, frame, 61, &group, 0, 100, 20);
    Press();
    PumpFor(300);
    Release();
    const CallLog log = TakeLog();
    ASSERT_GE(log.size(), 2u + 4u);
    EXPECT_EQ(CallLog(log.begin(), log.begin() + 6), (CallLog{"ControlSelected", "Update press", "ControlSelected",
                                                              "Update repeat", "ControlSelected", "Update repeat"}));
    EXPECT_EQ(log.back(), "ControlUnSelected");
    EXPECT_FALSE(button->GetTimer()->IsRunning());
    PumpFor(60);
    EXPECT_TRUE(group.log.empty());
}

TEST_F(VaskMomentBtnTest, DestroyingAHeldButtonStopsItsTimer)
{
    button = new VaskMomentBtn(skin.get(), 10, 10, frame, 61, &group, 0, 0, 1);
    Press();
    delete button;
    button = nullptr;
    PumpFor(30); // a tick now would reach freed memory
    EXPECT_EQ(group.log, kPress);
}

} // namespace
