// The range bar in a frame: dragging its ends (with Alt mirrored) and its
// body with synthesised presses, motions and releases, the range hint at the
// end of a drag, a lost capture, and its drawing.
#include "GradientTestSupport.h"

#include "GradientRangeControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const int kWidth = 230; // margins 15: span 200
const int kHeight = 20;

// Each test gets its own bar in a frame, created in a group where spy listens, so what the bar
// broadcasts ends up in spy.records. Ranges go in through OnUpdate and are read back with
// GetDisplayMin and GetDisplayMax. With a span of 200 pixels a value v lies at pixel 15 + 200 v,
// and one pixel of drag is worth 0.005.
class GradientRangeControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.Register(&spy);
        bar = new GradientRangeControl;
        ASSERT_TRUE(bar->Create(10, 10, kWidth, kHeight, frame, 101, &owner, 0));
        bar->SetSpace(15, 15);
        bar->SetFgColour(wxColour(200, 200, 200));
        bar->SetBgColour(wxColour(64, 64, 64));
        Pump();
    }
    // The bar goes first, while the group and frame it was created with still exist: those are
    // members and are destroyed after TearDown.
    void TearDown() override
    {
        delete bar;
        owner.DeRegister(&spy);
    }

    // Passes the range straight to the bar, not through the group, with a sender other than the
    // bar itself.
    void SetRange(double min, double max)
    {
        GradientHintRange hint(min, max);
        bar->OnUpdate(0, &other, &hint);
    }

    void Drag(int from, int to, int y, bool alt = false)
    {
        Press(bar, from, y, alt);
        Move(bar, to, y, alt);
        Release(bar, to, y, alt);
    }

    ShownFrame frame;
    VaskControlGroup owner;
    HintSpy spy;
    VaskControl other;
    GradientRangeControl *bar = nullptr;
};

TEST_F(GradientRangeControlTest, DragsOfTheEndsAndTheBody)
{
    // At y 5 the press meets the end markers, at y 15 the body. The markers lie outside the range:
    // for 0 to 1 the ends are at pixels 15 and 215, and the presses go to 10 and 220. Dragging 220
    // to 170 is -50 / 200 = -0.25, so the maximum becomes 0.75, and with Alt the minimum moves by
    // +0.25.
    struct Case
    {
        const char *name;
        double min, max;
        int from, to, y;
        bool alt;
        double newMin, newMax;
    } cases[] = {
        {"right end left", 0.0, 1.0, 220, 170, 5, false, 0.0, 0.75},
        {"right end left, Alt", 0.0, 1.0, 220, 170, 5, true, 0.25, 0.75},
        {"left end right", 0.0, 1.0, 10, 30, 5, false, 0.1, 1.0},
        {"left end right, Alt", 0.0, 1.0, 10, 30, 5, true, 0.1, 0.9},
        {"left end pushes the right", 0.2, 0.5, 50, 130, 5, false, 0.6, 0.6},
        {"left end stops at 0", 0.2, 0.5, 50, -10, 5, false, 0.0, 0.5},
        {"body right", 0.5, 0.75, 140, 240, 15, false, 0.75, 1.0},
        {"body left", 0.2, 0.5, 80, -220, 15, false, 0.0, 0.3},
        {"upper half between the ends", 0.2, 0.5, 80, 150, 5, false, 0.2, 0.5},
    };
    // Limits, traced: the left end at 0.2 dragged by 80 pixels reaches 0.6 and takes the maximum
    // of 0.5 along. The body 0.5 to 0.75 dragged by 100 pixels would end at 1.25, so it stops at
    // 1.0 and keeps its width of 0.25.
    for (const Case &c : cases)
    {
        SetRange(c.min, c.max);
        // Drops the hint sent by the previous case's release, so that exactly one is counted
        // below.
        spy.records.clear();
        Drag(c.from, c.to, c.y, c.alt);
        EXPECT_NEAR(bar->GetDisplayMin(), c.newMin, 1e-12) << c.name;
        EXPECT_NEAR(bar->GetDisplayMax(), c.newMax, 1e-12) << c.name;
        EXPECT_FALSE(bar->IsDragging()) << c.name;
        const auto sent = spy.Of("Range");
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].updateId, 0u);
        EXPECT_EQ(sent[0].sender, bar);
        EXPECT_NEAR(sent[0].a, c.newMin, 1e-12) << c.name;
        EXPECT_NEAR(sent[0].b, c.newMax, 1e-12) << c.name;
    }
}

TEST_F(GradientRangeControlTest, MotionMovesTheRangeAndSendsNothingUntilTheRelease)
{
    Press(bar, 220, 5);
    EXPECT_TRUE(bar->IsDragging());
    // Offsets count from the press, not from the last motion: 30 pixels give 0.85, then 50 pixels
    // in all give 0.75.
    Move(bar, 190, 5);
    EXPECT_NEAR(bar->GetDisplayMax(), 0.85, 1e-12);
    Move(bar, 170, 5);
    EXPECT_NEAR(bar->GetDisplayMax(), 0.75, 1e-12);
    Move(bar, 220, 5); // back at the press: unchanged by this motion
    EXPECT_NEAR(bar->GetDisplayMax(), 0.75, 1e-12);
    EXPECT_TRUE(spy.records.empty());
    Release(bar, 220, 5); // a drag of 0 pixels restores the range of the press
    EXPECT_EQ(bar->GetDisplayMax(), 1.0);
    ASSERT_EQ(spy.Of("Range").size(), 1u);
}

TEST_F(GradientRangeControlTest, AClickOnNothingSendsTheUnchangedRange)
{
    SetRange(0.25, 0.5);
    spy.records.clear();
    // The range covers pixels 65 to 115, so 225 in the lower half hits neither the body nor an
    // end.
    Press(bar, 225, 15);
    Release(bar, 225, 15);
    const auto sent = spy.Of("Range");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].a, 0.25);
    EXPECT_EQ(sent[0].b, 0.5);
}

TEST_F(GradientRangeControlTest, ALostCaptureEndsTheDragAtTheLastPointerPosition)
{
    bar->Show();
    Pump();
    Press(bar, 220, 5);
    ASSERT_TRUE(bar->IsMouseCaptive());
    Move(bar, 170, 5);
    bar->Hide(); // the server ends the grab of a window that is no longer viewable
    // The loss of the capture arrives as an event, so the loop has to run. No button release is
    // sent: the end of the drag must come from the last motion, at 170.
    ASSERT_TRUE(PumpUntil([&] { return !bar->IsDragging(); }, 3000));
    EXPECT_NEAR(bar->GetDisplayMax(), 0.75, 1e-12);
    const auto sent = spy.Of("Range");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0].b, 0.75, 1e-12);
    // The button state is cleared too, although no button-up event came.
    EXPECT_FALSE(bar->GetMouseDownLeft());
}

TEST_F(GradientRangeControlTest, ABarNoWiderThanItsMarginsLeavesTheRangeAlone)
{
    // 15 + 15 margins use up the 30 pixels, which leaves a span of 0: turning a pixel offset into
    // a value would divide by zero.
    bar->SetSize(30, kHeight);
    Pump();
    EXPECT_EQ(bar->ValueToPixel(0.0), 15);
    EXPECT_EQ(bar->ValueToPixel(1.0), 15);
    Drag(20, 60, 5);
    Drag(15, 40, 15);
    EXPECT_EQ(bar->GetDisplayMin(), 0.0);
    EXPECT_EQ(bar->GetDisplayMax(), 1.0);
    DrawnBitmap(*bar, 30, kHeight);
}

TEST_F(GradientRangeControlTest, DrawsTheRangeAsABarInTheLowerHalf)
{
    SetRange(0.25, 0.75); // x1 65, x2 165
    // A height far above the window's 20 pixels is stored as given, and the upper half still shows
    // the background between the markers.
    bar->SetBarHeight(146);
    EXPECT_EQ(bar->GetBarHeight(), 146);
    const wxBitmap drawn = DrawnBitmap(*bar, kWidth, kHeight);
    const wxColour fg(200, 200, 200), bg(64, 64, 64);
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 65, 15), fg));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 164, 19), fg));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 64, 15), bg));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 166, 15), bg));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 100, 5), bg));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 30, 15), bg));
    // The markers stand over the ends: some foreground ink in each 10 x 10 box.
    const wxImage image = drawn.ConvertToImage();
    // Counts pixels brighter than 100 in red, a threshold between the background's 64 and the
    // foreground's 200, so that partly blended marker edges can count as ink.
    auto inked = [&](int x0) {
        int n = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = x0; x < x0 + 10; ++x)
                n += image.GetRed(x, y) > 100;
        return n;
    };
    EXPECT_GT(inked(65 - 9), 0);
    EXPECT_GT(inked(165 - 1), 0);
    EXPECT_EQ(inked(100), 0);
}

// Runs without the fixture, since the test deletes the bar itself in mid-drag, and without a
// group, so the bar has no one to report to.
TEST(GradientRangeControlLife, DestroyedDuringADragItReleasesTheCapture)
{
    ShownFrame frame;
    auto *bar = new GradientRangeControl;
    ASSERT_TRUE(bar->Create(0, 0, 230, 20, frame, 1, nullptr, 0));
    bar->SetSpace(15, 15);
    Pump();
    Press(bar, 220, 5);
    ASSERT_TRUE(bar->IsMouseCaptive());
    delete bar;
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

} // namespace
