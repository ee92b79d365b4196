// The summary strip: its colour columns over the whole gradient, the dots of
// the points and the selected point's red one, drawn into a memory bitmap.
#include "GradientTestSupport.h"

#include "GradientSummary.h"
#include "GraphicsFunctions.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

const int kWidth = 220; // margins 10: 200 columns
const int kHeight = 16;
const wxColour kFg(200, 200, 200), kBg(64, 64, 64);

// The gradient runs from yellow through green at 0.25 to blue, with point ids 1, 2 and 3. The
// strip is a recording part, so tests can count its repaints, and hints are passed to OnUpdate by
// hand in the name of other. Drawing is what resamples a dirty strip, so tests that look at
// IsDirty draw first.
class GradientSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddPoints(gradient, {{0.0, Color(1, 1, 0)}, {0.25, Color(0, 1, 0)}, {1.0, Color(0, 0, 1)}});
        summary = new Part;
        ASSERT_TRUE(summary->Create(5, 5, kWidth, kHeight, frame, 103, &owner, 0));
        summary->SetSpace(10, 10);
        summary->Bind(&gradient);
        summary->SetFgColour(kFg);
        summary->SetBgColour(kBg);
        Pump();
    }
    // Deleted before the members go, so the strip never outlives the gradient it is bound to.
    void TearDown() override { delete summary; }

    wxBitmap Draw() { return DrawnBitmap(*summary, kWidth, kHeight); }

    using Part = RecordingControlOf<GradientSummary>;
    ShownFrame frame;
    VaskControlGroup owner;
    VaskControl other;
    Gradient gradient;
    Part *summary = nullptr;
};

TEST_F(GradientSummaryTest, ColumnsShowTheWholeGradient)
{
    EXPECT_EQ(summary->GetActiveWidth(), 200);
    const wxBitmap drawn = Draw();
    EXPECT_EQ(summary->GetColourCache().size(), 200u);
    // Column i samples position i / 199, not i / 200, so that the first and last columns show
    // exactly 0 and 1. Column 50, for example, is position 0.2513 and lies at pixel 60.
    for (int i : {0, 1, 50, 120, 199})
    {
        Color c;
        gradient.GetColour(i / 199.0, c);
        for (int y : {12, 15})
            EXPECT_TRUE(SameRgb(PixelAt(drawn, 10 + i, y), CtoWxC(c))) << i;
    }
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 9, 13), kBg));
    // The columns fill pixels 10 to 209, so 210 is background here, although position 1.0 and the
    // right tick are placed at 210.
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 210, 13), kBg));
    // The top line and its end ticks.
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 100, 0), kFg));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 10, 1), kFg));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 210, 1), kFg));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 100, 1), kBg));
}

TEST_F(GradientSummaryTest, PointsAreDottedAndTheSelectedOneIsLargerRedAndOnTop)
{
    // 10 + 0.25 * 200 = 60, and 10 + 200 = 210.
    EXPECT_EQ(summary->PositionToPixel(0.25), 60);
    EXPECT_EQ(summary->PositionToPixel(1.0), 210);
    wxBitmap drawn = Draw();
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 60, 5), kFg));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 60, 9), kBg));

    // Id 2 is the point at 0.25, whose dot is at pixel 60.
    GradientHintSelect select(2);
    summary->OnUpdate(0, &other, &select);
    drawn = Draw();
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 60, 5), *wxRED));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 60, 7), *wxRED));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 10, 5), kFg)); // the point at 0 stays grey

    // A second point at the same place: the selected one still shows on top.
    AddPoints(gradient, {{0.25, Color(0, 0, 0)}});
    // A value hint carries no id, so the selection must survive it.
    GradientHintValue value;
    summary->OnUpdate(0, &other, &value);
    drawn = Draw();
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 60, 5), *wxRED));
}

TEST_F(GradientSummaryTest, ASelectHintMovesTheDotWithoutResampling)
{
    // Fills the colour cache and clears the dirty flag, without which the checks below would prove
    // nothing.
    Draw();
    summary->refreshes = 0;
    GradientHintSelect select(3);
    summary->OnUpdate(0, &other, &select);
    EXPECT_EQ(summary->GetSelected(), 3u);
    EXPECT_FALSE(summary->IsDirty());
    EXPECT_GT(summary->refreshes, 0);
    // The gradient changed behind its back: the columns keep the old colours.
    Gradient::CONTROL_POINT p;
    // Reads the whole point first, so that writing it back changes its colour and leaves position
    // and channels alone.
    gradient.GetPoint(1, p);
    p.colour = Color(0, 0, 0);
    gradient.SetPoint(1, p);
    const wxBitmap drawn = Draw();
    // Still the yellow sampled before point 1 turned black, while the red dot has moved to point 3
    // at position 1.0.
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 10, 13), wxColour(255, 255, 0)));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 210, 6), *wxRED));
}

TEST_F(GradientSummaryTest, HintsThatChangeTheGradientResample)
{
    GradientHintAdd add(1);
    GradientHintRange range(0.2, 0.3);
    GradientHintMove move(0.1, 0.2);
    for (VaskControlHint *hint : std::initializer_list<VaskControlHint *>{&add, &range, &move})
    {
        // Each hint starts from a clean strip, so each has to set the dirty flag by itself.
        Draw();
        summary->OnUpdate(0, &other, hint);
        EXPECT_TRUE(summary->IsDirty());
    }
    // The add hint carried id 1; the range and move hints that followed carry no id and left the
    // selection there.
    EXPECT_EQ(summary->GetSelected(), 1u);
    Draw();
    summary->OnUpdate(0, summary, &add); // its own: ignored
    EXPECT_FALSE(summary->IsDirty());
}

TEST_F(GradientSummaryTest, AResizedSummaryDrawsAsManyColumnsAsItIsWide)
{
    Draw();
    summary->SetSize(120, kHeight);
    Pump();
    // The resize alone does not mark the strip dirty, so drawing has to notice that the cache of
    // 200 columns no longer fits the 100 now wanted.
    ASSERT_FALSE(summary->IsDirty());
    const wxBitmap drawn = DrawnBitmap(*summary, 120, kHeight);
    EXPECT_EQ(summary->GetColourCache().size(), 100u);
    Color last;
    gradient.GetColour(1.0, last);
    // The last of 100 columns is at 10 + 99 = 109 and must again be position 1.0.
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 109, 13), CtoWxC(last)));
}

TEST_F(GradientSummaryTest, NarrowSummariesAndNoGradient)
{
    // Widths of 5 and 20 leave no column and 21 leaves one. With a single column the divisor of i
    // / (n - 1) would be 0, so that column has to show position 0.
    for (int w : {5, 20, 21})
    {
        summary->SetSize(w, kHeight);
        Pump();
        DrawnBitmap(*summary, w, kHeight);
        EXPECT_EQ(summary->GetColourCache().size(), static_cast<size_t>(std::max(0, w - 20))) << w;
    }
    Color first;
    gradient.GetColour(0.0, first);
    EXPECT_EQ(summary->GetColourCache()[0], first);

    summary->Bind(nullptr);
    // Growing to 40 pixels asks for 20 columns where the cache last held one. Column 15, at pixel
    // 25, is therefore new and has no gradient to be sampled from.
    summary->SetSize(40, kHeight);
    Pump();
    const wxBitmap drawn = DrawnBitmap(*summary, 40, kHeight);
    // New columns without a gradient are green; no dots.
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 25, 13), wxColour(0, 255, 0)));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 10, 5), kBg));
}

} // namespace
