// The colour strip in a frame: its range after creation, scrolling by its
// buttons' moment hints (and one real press), adding points by a press, and
// its columns drawn into a memory bitmap.
#include "GradientTestSupport.h"

#include <cmath>

#include "ColourSlug.h"
#include "GraphicsFunctions.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Each side takes 16 pixels, a 15-pixel button and a one-pixel frame line, so the interior runs
// from x = 16 to x = 215.
const int kWidth = 232; // interior 200
const int kHeight = 77;

// Hints are fed to the strip by direct OnUpdate calls, while the spy, a member of the owner group,
// records what the strip sends out. The range, the dirty flag and those records together show the
// effect of each step.
class ColourSlugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.Register(&spy);
        AddPoints(gradient, {{0.0, Color(1, 0, 0)}, {1.0, Color(0, 0, 1)}});
        strip = new ColourSlug;
        res.leftButtonImages = left.get();
        res.rightButtonImages = right.get();
        ASSERT_TRUE(strip->Create(res, 10, 10, kWidth, kHeight, frame, 102, &owner, 0));
        strip->Bind(&gradient);
        strip->SetFgColour(wxColour(200, 200, 200));
        strip->SetBgColour(wxColour(64, 64, 64));
        Pump();
    }
    void TearDown() override
    {
        // The strip goes first, while its frame, group and gradient still exist. The spy must then
        // leave the group, because it is declared after the group and so is destroyed before it.
        delete strip;
        owner.DeRegister(&spy);
    }

    // A moment hint from one of the strip's buttons, as its group delivers it.
    void Moment(VaskMomentBtn &button)
    {
        VaskMomentHint hint(true);
        strip->OnUpdate(static_cast<unsigned int>(button.GetId()), &button, &hint);
    }

    // Sets the range as if another part had sent it, then empties the spy's log, so that a test
    // counts only the hints sent after this call.
    void SetRange(double min, double max)
    {
        GradientHintRange hint(min, max);
        strip->OnUpdate(0, &other, &hint);
        spy.records.clear();
    }

    // res takes only raw pointers to these images. Being declared before the frame, they are
    // destroyed after it.
    std::unique_ptr<VaskwxBitmapCache> left = SolidSkin({0, 1, 2, 3, 4, 5, 6}, 15, 15);
    std::unique_ptr<VaskwxBitmapCache> right = SolidSkin({0, 1, 2, 3, 4, 5, 6}, 15, 15);
    ColourSlug::RESOURCES res;
    ShownFrame frame;
    VaskControlGroup owner;
    HintSpy spy;
    // Never created as a window; it only serves as the address of a sender that is neither the
    // strip nor one of its buttons.
    VaskControl other;
    Gradient gradient;
    ColourSlug *strip = nullptr;
};

TEST_F(ColourSlugTest, CreatedWithTheWholeRangeAndBothButtonsDisabled)
{
    EXPECT_EQ(strip->GetDisplayMin(), 0.0);
    EXPECT_EQ(strip->GetDisplayMax(), 1.0);
    EXPECT_FALSE(strip->GetLeftButton().GetEnabled());
    EXPECT_FALSE(strip->GetRightButton().GetEnabled());
    EXPECT_EQ(strip->GetLeftButton().GetPosX(), 0);
    EXPECT_EQ(strip->GetRightButton().GetPosX(), kWidth - 15);
    EXPECT_EQ(strip->GetLeftButton().GetGroup(), strip->GetRightButton().GetGroup());
    int w = 0, h = 0;
    strip->GetInteriorSize(w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 75);
}

TEST_F(ColourSlugTest, ButtonsScrollTheRangeByItsWidthWithoutPassingTheEnds)
{
    // A scroll moves the range by its own width and stops at 0 or 1 with the width kept. From 0.3
    // to 0.8 a step left would reach -0.2, so it ends at 0.0 to 0.5; from 0.2 to 0.4 a full step
    // right fits and gives 0.4 to 0.6.
    struct Case
    {
        double min, max;
        bool towardsMax;
        double newMin, newMax;
    } cases[] = {
        {0.25, 0.75, false, 0.0, 0.5},
        {0.25, 0.75, true, 0.5, 1.0},
        {0.3, 0.8, false, 0.0, 0.5},
        {0.2, 0.4, true, 0.4, 0.6},
    };
    for (const Case &c : cases)
    {
        SetRange(c.min, c.max);
        EXPECT_TRUE(strip->GetLeftButton().GetEnabled());
        EXPECT_TRUE(strip->GetRightButton().GetEnabled());
        // The range hint has already marked the strip dirty, so the flag is cleared to show that
        // the scroll sets it again.
        strip->ClearDirty();
        Moment(c.towardsMax ? strip->GetRightButton() : strip->GetLeftButton());
        EXPECT_NEAR(strip->GetDisplayMin(), c.newMin, 1e-12);
        EXPECT_NEAR(strip->GetDisplayMax(), c.newMax, 1e-12);
        EXPECT_TRUE(strip->IsDirty());
        const auto sent = spy.Of("Range");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].updateId, 0u);
        EXPECT_EQ(sent[0].sender, strip);
        EXPECT_NEAR(sent[0].a, c.newMin, 1e-12);
        EXPECT_NEAR(sent[0].b, c.newMax, 1e-12);
        // A button is disabled exactly when the range touches its end. The table's literals are
        // compared here, so rounding in the scrolled range does not matter.
        EXPECT_EQ(strip->GetLeftButton().GetEnabled(), c.newMin != 0.0);
        EXPECT_EQ(strip->GetRightButton().GetEnabled(), c.newMax != 1.0);
    }
}

TEST_F(ColourSlugTest, AZeroWidthRangeOrAnotherSendersMomentScrollsNothing)
{
    // With a width of zero a step has no length: the range stays put and no hint goes out, even
    // though neither end has been reached.
    SetRange(0.5, 0.5);
    Moment(strip->GetLeftButton());
    Moment(strip->GetRightButton());
    EXPECT_EQ(strip->GetDisplayMin(), 0.5);
    EXPECT_EQ(strip->GetDisplayMax(), 0.5);
    EXPECT_TRUE(spy.Of("Range").empty());

    SetRange(0.25, 0.75);
    VaskMomentHint hint(true);
    strip->OnUpdate(0, &other, &hint);
    EXPECT_EQ(strip->GetDisplayMin(), 0.25);
    EXPECT_TRUE(spy.Of("Range").empty());
}

TEST_F(ColourSlugTest, ARealPressOnTheLeftButtonScrolls)
{
    // One width to the left of 0.5 to 0.75 is 0.25 to 0.5. Press and release together must give a
    // single scroll and a single range hint.
    SetRange(0.5, 0.75);
    VaskMomentBtn &button = strip->GetLeftButton();
    Press(&button, 5, 5);
    Release(&button, 5, 5);
    EXPECT_NEAR(strip->GetDisplayMin(), 0.25, 1e-12);
    EXPECT_NEAR(strip->GetDisplayMax(), 0.5, 1e-12);
    ASSERT_EQ(spy.Of("Range").size(), 1u);
}

// The expected positions follow (x - 14) / 200, capped at 1: x = 16 gives 2 / 200 = 0.01, 114
// gives 0.5, 213 gives 0.995, and 215 would give 1.005 but is held at 1.0. This is not the spacing
// used for drawing, which divides by 199.
TEST_F(ColourSlugTest, APressAddsAPointInTheGradientsColourThere)
{
    struct Case
    {
        int x;
        double position;
    } cases[] = {{16, 0.01}, {114, 0.5}, {215, 1.0}, {214, 1.0}, {213, 0.995}};
    for (const Case &c : cases)
    {
        spy.records.clear();
        // Both the count and the colour are taken before the press, since each press changes the
        // gradient for the cases after it. The cases 215 and 214 both land on 1.0, so a second
        // point at an occupied position must be accepted too.
        const size_t before = gradient.GetSortedPoints().size();
        Color expected;
        gradient.GetColour(c.position, expected);
        Press(strip, c.x, 40);
        Release(strip, c.x, 40);
        ASSERT_EQ(gradient.GetSortedPoints().size(), before + 1) << c.x;
        const auto added = spy.Of("Add");
        ASSERT_EQ(added.size(), 1u) << c.x;
        // The hint goes out under the strip's own id, 102 from SetUp, unlike the range hint, which
        // uses 0. Its first value is the new point's id.
        EXPECT_EQ(added[0].updateId, 102u);
        EXPECT_EQ(added[0].sender, strip);
        Gradient::CONTROL_POINT p;
        ASSERT_TRUE(gradient.GetPoint(static_cast<unsigned int>(added[0].a), p));
        EXPECT_NEAR(p.position, c.position, 1e-12) << c.x;
        EXPECT_NEAR(p.colour.r, expected.r, 1e-12);
        EXPECT_NEAR(p.colour.b, expected.b, 1e-12);
        EXPECT_TRUE(p.hasRed && p.hasGreen && p.hasBlue);
    }
}

TEST_F(ColourSlugTest, PressesOutsideTheInteriorOrWithoutAGradientAddNothing)
{
    // 15 and 216 are the two frame lines, directly beside the interior; 2 and 230 lie in the
    // button areas.
    for (int x : {15, 2, 216, 230})
    {
        Press(strip, x, 40);
        Release(strip, x, 40);
    }
    strip->Bind(nullptr);
    Press(strip, 100, 40);
    Release(strip, 100, 40);
    EXPECT_EQ(gradient.GetSortedPoints().size(), 2u);
    EXPECT_TRUE(spy.Of("Add").empty());
    // Starting from 0 shows that the failing call itself writes -1 to the output.
    double v = 0;
    EXPECT_FALSE(strip->GetValue(15, 0, v));
    EXPECT_EQ(v, -1.0);
}

TEST_F(ColourSlugTest, EachColumnIsTheGradientAtItsPosition)
{
    // One of the flags is false, so this point does not set all three channels, and the drawn
    // columns must agree with GetColour in that case as well.
    AddPoints(gradient, {{0.5, Color(0.2, 0.9, 0.1), true, true, false}});
    SetRange(0.25, 0.75);
    const wxBitmap drawn = DrawnBitmap(*strip, kWidth, kHeight);
    const wxImage image = drawn.ConvertToImage();
    // Columns 0 and 199 show the exact ends of the range. Columns 99 and 100 lie on either side of
    // the new point, at about 0.4987 and 0.5013.
    for (int i : {0, 1, 57, 99, 100, 150, 199})
    {
        Color c;
        gradient.GetColour(0.25 + 0.5 / 199 * i, c);
        const wxColour want = CtoWxC(c);
        for (int y : {1, 40, 75})
            EXPECT_TRUE(
                SameRgb(wxColour(image.GetRed(16 + i, y), image.GetGreen(16 + i, y), image.GetBlue(16 + i, y)), want))
                << "column " << i << " row " << y;
    }
    EXPECT_FALSE(strip->IsDirty());
    // The frame lines in the foreground colour.
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 15, 30), wxColour(200, 200, 200)));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, kWidth - 16, 30), wxColour(200, 200, 200)));
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 100, 0), wxColour(200, 200, 200)));
}

TEST_F(ColourSlugTest, MoveHintsResampleAndAResizedStripDrawsItsNewWidth)
{
    DrawnBitmap(*strip, kWidth, kHeight);
    GradientHintMove move(0.0, 0.0);
    // The shared base ignores move hints, so the strip has to react to them itself or it would
    // keep showing the old colours.
    strip->OnUpdate(0, &other, &move);
    EXPECT_TRUE(strip->IsDirty());
    DrawnBitmap(*strip, kWidth, kHeight);
    EXPECT_FALSE(strip->IsDirty());

    // 132 - 32 leaves 100 columns, so the last one, at x = 16 + 99, must show the colour at 1.0.
    strip->SetSize(132, kHeight);
    Pump();
    const wxBitmap drawn = DrawnBitmap(*strip, 132, kHeight);
    EXPECT_EQ(strip->GetColourCache().size(), 100u);
    Color last;
    gradient.GetColour(1.0, last);
    EXPECT_TRUE(SameRgb(PixelAt(drawn, 16 + 99, 40), CtoWxC(last)));
}

TEST_F(ColourSlugTest, NarrowStripsDrawWithoutFailing)
{
    // The interiors are 0, 0, 1 and 2 columns wide. A width of 20 is less than the buttons and
    // lines need and must count as zero, not negative; a single column leaves no gap between
    // columns to divide the range by.
    for (int w : {20, 32, 33, 34})
    {
        strip->SetSize(w, kHeight);
        Pump();
        DrawnBitmap(*strip, w, kHeight);
        EXPECT_EQ(strip->GetColourCache().size(), static_cast<size_t>(std::max(0, w - 32))) << w;
        Press(strip, 16, 40);
        Release(strip, 16, 40);
    }
    // One column shows the range's minimum; a press on it adds at most the maximum.
    ASSERT_EQ(strip->GetColourCache().size(), 2u);
    for (const Gradient::CONTROL_POINT &p : gradient.GetSortedPoints())
        EXPECT_LE(p.position, 1.0);
    strip->SetSize(33, kHeight);
    Pump();
    DrawnBitmap(*strip, 33, kHeight);
    ASSERT_EQ(strip->GetColourCache().size(), 1u);
    EXPECT_EQ(strip->GetColourCache()[0].position, 0.0);
}

TEST(ColourSlugLife, ACreatedStripIsDestroyedCleanly)
{
    ShownFrame frame;
    auto skin = SolidSkin({0, 1, 2, 3, 4, 5, 6}, 15, 15);
    ColourSlug::RESOURCES res;
    res.leftButtonImages = skin.get();
    res.rightButtonImages = skin.get();
    VaskControlGroup owner;
    auto *strip = new ColourSlug;
    ASSERT_TRUE(strip->Create(res, 0, 0, 100, 77, frame, 5, &owner, 0));
    // Both buttons must share one group, through which their hints reach the strip.
    VaskControlGroup *buttons = strip->GetLeftButton().GetGroup();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons, strip->GetRightButton().GetGroup());
    // Deleting the strip must also take it out of the owner group, which would otherwise keep a
    // pointer to a dead control.
    delete strip;
    EXPECT_TRUE(owner.IsEmpty());
    // An uncreated one as well.
    delete new ColourSlug;
}

} // namespace
