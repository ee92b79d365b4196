// The thumb-wheel row on a shown frame: its texts, its integer and float
// conversions, drags through the wheel's own handlers with the node hints
// they send, typed commits, ResetVals and the layout against the skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "VUITreeThumbWheel.h"
#include "VUIValueRowTestSupport.h"
#include "VaskNumbers.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Every test drives rows on the frame and hint group that ValueRowTest supplies and reads four
// things back: the row's value, the wheel's own value and limits, the box text and the recorded
// hints. They are checked apart because they can differ: ResetVals changes the wheel and the box
// but leaves the row's value alone. Rows come from Make as raw pointers, and each test deletes its
// own before the fixture's frame goes.
class ThumbWheelRow : public ValueRowTest
{
protected:
    // The limits go in as max, then min, the reverse of ResetVals. Create is checked with
    // EXPECT_TRUE because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    VUITreeThumbWheel *Make(bool real, double max = 5.0, double min = -5.0, double start = 1.25)
    {
        auto *row = new VUITreeThumbWheel(&ShippedAssets(), "Wheel", false, max, min, start, 0.5, real);
        EXPECT_TRUE(row->Create(frame.holder, -1, &group, 0));
        return row;
    }
    // Press at x 10, one motion to each of xs, release at the last.
    static void Drag(VUITreeThumbWheel *row, std::initializer_list<int> xs, bool alt = false)
    {
        VUITreeSubThumbWheel *wheel = row->GetWheel();
        // The press carries no Alt state even when alt is true; only the motions and the release
        // do. The release repeats the last x, so it brings no movement of its own.
        SendMouse(wheel, wxEVT_LEFT_DOWN, 10, 5);
        int last = 10;
        for (int x : xs)
        {
            SendMouse(wheel, wxEVT_MOTION, x, 5, alt);
            last = x;
        }
        SendMouse(wheel, wxEVT_LEFT_UP, last, 5, alt);
    }
    static double Value(VUITreeThumbWheel *row)
    {
        double v = 0;
        row->GetValue(v);
        return v;
    }
};

TEST_F(ThumbWheelRow, TheBoxShowsTheStartAsARealOrAnInteger)
{
    VUITreeThumbWheel *real = Make(true);
    VUITreeThumbWheel *whole = Make(false);
    VUITreeThumbWheel *negative = Make(false, 10, -10, -2.5);
    EXPECT_EQ(Shown(real->GetBox()), "1.250000");
    EXPECT_EQ(Shown(whole->GetBox()), "1");
    // The whole-number texts fit a plain cut toward zero: 1.25 shows 1 and -2.5 shows -2.
    EXPECT_EQ(Shown(negative->GetBox()), "-2");
    EXPECT_EQ(Value(real), 1.25);
    EXPECT_EQ(real->GetWheel()->GetCurrentValue(), 1.25f);
    EXPECT_EQ(real->GetWheel()->GetMaxValue(), 5.0);
    EXPECT_EQ(real->GetWheel()->GetMinValue(), -5.0);
    EXPECT_TRUE(group.hints.empty());
    delete real;
    delete whole;
    delete negative;
}

TEST_F(ThumbWheelRow, TheIntegerValueIsRoundedHalfUpAndSaturated)
{
    VUITreeThumbWheel *row = Make(true);
    // The expected integers fit adding 0.5 and then cutting toward zero. 3.5 becomes 4.0 and gives
    // 4, -3.5 becomes -3.0 and gives -3, but -2.7 becomes -2.2 and gives -2, not the nearest
    // integer -3. Values outside the int range end at INT_MAX or INT_MIN, and NaN gives 0.
    const struct
    {
        double value;
        int want;
    } cases[] = {{3.5, 4},   {-3.5, -3},      {2.5, 3},         {-2.5, -2},
                 {-2.7, -2}, {1e20, INT_MAX}, {-1e20, INT_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.value);
        row->SetValue(c.value);
        // No case expects 12345, so a GetValue that left its argument untouched would fail, also
        // in the NaN case that wants 0.
        int n = 12345;
        row->GetValue(n);
        EXPECT_EQ(n, c.want);
    }
    // 7 lies above the maximum of 5 that Make sets by default.
    row->SetValue(7);
    EXPECT_EQ(Value(row), 7.0);
    EXPECT_EQ(row->GetVal(), 7.0);
    EXPECT_EQ(Shown(row->GetBox()), "7.000000");
    // Set, never clamped, and never reported.
    EXPECT_EQ(row->GetWheel()->GetCurrentValue(), 7.0f);
    EXPECT_TRUE(NodeHints().empty());
    delete row;
}

TEST_F(ThumbWheelRow, ADragReportsEachStepAndTheReleaseInSinglePrecision)
{
    VUITreeThumbWheel *row = Make(true);
    Drag(row, {20, 30, 45});
    // Three motions give three changing hints in order, and the release adds a single changed hint
    // after them.
    std::vector<const std::type_info *> want = Changing(3);
    want.push_back(Changed());
    EXPECT_EQ(NodeHints(), want);
    for (const HintRecord &r : group.hints)
    {
        EXPECT_EQ(r.sender, row);
        EXPECT_EQ(r.nodeID, -1); // not in a tree
    }
    // Step fixed at the press: the value's magnitude / 350 per pixel.
    const float step = static_cast<float>(1.25 / 350.0);
    // The drag covers 45 - 10 = 35 pixels, so the value ends near 1.25 + 0.125 = 1.375. Taking the
    // step anew at each motion would give about 1.3791, well outside the tolerance.
    EXPECT_NEAR(Value(row), 1.25 + 35 * step, 1e-5);
    EXPECT_EQ(Value(row), static_cast<double>(row->GetWheel()->GetCurrentValue()));
    // A round trip through float must change nothing, which holds only if the row took over the
    // wheel's single-precision number.
    EXPECT_EQ(Value(row), static_cast<double>(static_cast<float>(Value(row))));
    EXPECT_EQ(Shown(row->GetBox()), CFormat("%.6f", Value(row)));
    delete row;
}

TEST_F(ThumbWheelRow, OnALimitedRowTheStepFollowsTheValue)
{
    VUITreeThumbWheel *row = Make(true, 1000, -1000, 0);
    // 700 / 350 gives a step of 2, so ten pixels add 20. Neither the start of 0 nor the range of
    // 2000 enters into the result.
    row->SetValue(700.0);
    Drag(row, {20});
    EXPECT_DOUBLE_EQ(Value(row), 720.0); // 2 per pixel
    Drag(row, {20}, true);               // Alt: a tenth as fast
    // The second press takes its step from 720: 720 / 350 is about 2.057, ten pixels make 20.57,
    // and Alt leaves a tenth, so the value ends near 722.06. Both sides are compared as float
    // because the wheel rounds to single precision.
    EXPECT_FLOAT_EQ(static_cast<float>(Value(row)), static_cast<float>(720.0 + 10 * 720.0 / 350.0 / 10.0));
    // Held to the limits at the next drag step.
    row->SetValue(995.0);
    // Thirty pixels at 995 / 350 would add about 85 and pass 1000, so the result shows the limit
    // at work.
    Drag(row, {40});
    EXPECT_EQ(Value(row), 1000.0);
    delete row;
}

TEST_F(ThumbWheelRow, LimitsBeyondSinglePrecisionBecomeInfinities)
{
    // The largest float is about 3.4e38, so 1e50 here and 1e40 below cannot be held as finite
    // floats.
    VUITreeThumbWheel *row = Make(true, 1e50, -1e50, 0.0);
    EXPECT_EQ(row->GetWheel()->GetMaxValue(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(row->GetWheel()->GetMinValue(), -std::numeric_limits<double>::infinity());
    // ResetVals takes min, max, start, while the constructor takes max, min, start. Swapping two
    // of them compiles without complaint, since they are plain numbers.
    row->ResetVals(-1e40, 1e40, 0.0);
    EXPECT_EQ(row->GetWheel()->GetMaxValue(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(row->GetWheel()->GetMinValue(), -std::numeric_limits<double>::infinity());
    // At 0 the wheel moves a millionth per pixel.
    Drag(row, {20});
    // A step of magnitude / 350 would be 0 here and the wheel could never leave zero. With the
    // fixed step, ten pixels give 0.00001.
    EXPECT_NEAR(Value(row), 10e-6, 1e-9);
    delete row;
}

TEST_F(ThumbWheelRow, ResetValsMovesOnlyTheWheelAndTheBox)
{
    VUITreeThumbWheel *real = Make(true);
    VUITreeThumbWheel *whole = Make(false);
    for (VUITreeThumbWheel *row : {real, whole})
    {
        // 2.0 differs from the start of 1.25 and from the 0.5 given to ResetVals, so the later
        // check on the value tells which of the three it holds. It also lies outside the new wheel
        // limits of 0 to 1 and must still survive.
        row->SetValue(2.0);
        row->ResetVals(0.0, 1.0, 0.5);
        EXPECT_EQ(row->GetMax(), 5.0);
        EXPECT_EQ(row->GetMin(), -5.0);
        EXPECT_EQ(row->GetStart(), 1.25);
        EXPECT_EQ(Value(row), 2.0);
        EXPECT_EQ(row->GetWheel()->GetCurrentValue(), 0.5f);
        EXPECT_EQ(row->GetWheel()->GetMaxValue(), 1.0);
        EXPECT_EQ(row->GetWheel()->GetMinValue(), 0.0);
    }
    EXPECT_EQ(Shown(real->GetBox()), "0.500000");
    // 0.5 is cut to 0 in the box, not rounded up to 1.
    EXPECT_EQ(Shown(whole->GetBox()), "0");
    EXPECT_TRUE(group.hints.empty());
    delete real;
    delete whole;
}

TEST_F(ThumbWheelRow, ATypedCommitSetsTheValueAndTheWheel)
{
    VUITreeThumbWheel *row = Make(true);
    // The leading number counts and the rest of the text is dropped.
    TypeAndCommit(row->GetBox(), "2.5xyz");
    EXPECT_EQ(Value(row), 2.5);
    EXPECT_EQ(row->GetWheel()->GetCurrentValue(), 2.5f);
    // TypeAndCommit presses Enter and then takes the focus away, yet one hint is expected: leaving
    // the box after Enter must not report a second time.
    EXPECT_EQ(NodeHints(), (std::vector<const std::type_info *>{Changed()}));

    group.hints.clear();
    TypeAndCommit(row->GetBox(), "abc");
    // Text without a leading number commits as 0 and is reported like any other commit.
    EXPECT_EQ(Value(row), 0.0);
    EXPECT_EQ(row->GetWheel()->GetCurrentValue(), 0.0f);
    EXPECT_EQ(NodeHints(), (std::vector<const std::type_info *>{Changed()}));
    delete row;
}

TEST_F(ThumbWheelRow, TheWheelAndTheBoxSitAsTheSkinsSizeThem)
{
    const BitmapA *face = nullptr;
    const wxBitmap *skin = nullptr;
    VaskEditInfo info;
    ASSERT_TRUE(ShippedAssets().LoadImageCached("vui_thumbwheel_bg.sts", face));
    ASSERT_TRUE(ShippedAssets().LoadEditWidgetCached("vui_tree_control_text.sts", skin, info));
    // The face fits below the box and reaches past its right edge.
    EXPECT_LE(face->height, 16);
    // The wheel sits at A + 4 and the box at A + 15, 11 pixels further right. The face must
    // therefore be at least 12 pixels wider than the box to pass its right edge.
    EXPECT_GE(face->width, skin->GetWidth() + 12);

    // This row never gets Create, so its width is a fixed figure. The created row below takes its
    // width from the loaded images instead.
    VUITreeThumbWheel unmade(&ShippedAssets(), "Wheel", false, 1, 0, 0, 1, true);
    const int A = unmade.GetAllignmentPt();
    EXPECT_EQ(unmade.GetMaxWidth(), A + 153);

    VUITreeThumbWheel *row = Make(true);
    EXPECT_EQ(row->GetAllignmentPt(), A);
    EXPECT_EQ(row->GetWheel()->GetPosX(), A + 4);
    EXPECT_EQ(row->GetWheel()->GetPosY(), 16);
    EXPECT_EQ(row->GetWheel()->GetWidth(), face->width);
    EXPECT_EQ(row->GetWheel()->GetHeight(), face->height);
    EXPECT_EQ(row->GetBox()->GetPosX(), A + 15);
    EXPECT_EQ(row->GetBox()->GetPosY(), 0);
    EXPECT_EQ(row->GetBox()->GetWidth(), skin->GetWidth());
    EXPECT_EQ(row->GetMaxWidth(), A + 3 + std::max(face->width, skin->GetWidth()));
    EXPECT_EQ(row->GetMaxHeight(), 32);
    delete row;
}

TEST_F(ThumbWheelRow, TheWheelShowsItsRimAndScrollsItsStripWhenDragged)
{
    VUITreeThumbWheel *row = Make(true);
    VUITreeSubThumbWheel *wheel = row->GetWheel();
    const int w = wheel->GetWidth();
    const int h = wheel->GetHeight();
    wxColour rim, face, ridge;
    ASSERT_TRUE(ShippedAssets().GetColour("vui_thumbwheel_rim", rim));
    ASSERT_TRUE(ShippedAssets().GetColour("vui_thumbwheel_face", face));
    ASSERT_TRUE(ShippedAssets().GetColour("vui_thumbwheel_ridge", ridge));
    const wxBitmap before = DrawnBitmap(*wheel, w, h);
    EXPECT_EQ(PixelAt(before, 0, 0), rim);
    EXPECT_EQ(PixelAt(before, w - 1, h - 1), rim);
    // The middle of the window shows the strip unshaded: ridges and face.
    std::vector<wxColour> middle;
    for (int x = w / 2 - 3; x < w / 2 + 3; ++x)
    {
        const wxColour c = PixelAt(before, x, h / 2);
        EXPECT_TRUE(c == face || c == ridge) << x;
        middle.push_back(c);
    }
    // Both colours must occur among the six sampled pixels; in a patch of one colour a shift of
    // the strip could not be seen.
    EXPECT_NE(std::count(middle.begin(), middle.end(), ridge), 0);
    EXPECT_NE(std::count(middle.begin(), middle.end(), face), 0);

    // Three pixels of movement change the value by only about 0.01, but the strip must already
    // look different.
    Drag(row, {13});
    const wxBitmap after = DrawnBitmap(*wheel, w, h);
    EXPECT_EQ(PixelAt(after, 0, 0), rim);
    int changed = 0;
    for (int x = w / 2 - 3; x < w / 2 + 3; ++x)
        changed += PixelAt(after, x, h / 2) != PixelAt(before, x, h / 2);
    EXPECT_GT(changed, 0);
    delete row;
}

TEST_F(ThumbWheelRow, TheConstructorChecksTheLimits)
{
    // The threadsafe style starts the test program again for each death check instead of going on
    // in a forked copy, which suits a process whose toolkit may run threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(VUITreeThumbWheel(&ShippedAssets(), "w", false, 0, 1, 0.5, 1, true), "Max >= Min");
    EXPECT_DEATH(VUITreeThumbWheel(&ShippedAssets(), "w", false, 1, 0, -1, 1, true), "Start >= Min");
    EXPECT_DEATH(VUITreeThumbWheel(&ShippedAssets(), "w", false, 1, 0, 2, 1, true), "Start <= Max");
    // Any comparison with NaN is false, so Max >= Min fails for it. Rewriting the check as a test
    // for Max < Min would let NaN through.
    EXPECT_DEATH(VUITreeThumbWheel(&ShippedAssets(), "w", false, std::nan(""), 0, 0, 1, true), "Max >= Min");
}

TEST_F(ThumbWheelRow, ARowNeverCreatedIsDestroyedQuietly)
{
    // SetValue, ResetVals and the destructor must cope with a row on which Create never ran.
    auto *row = new VUITreeThumbWheel(&ShippedAssets(), "Wheel", false, 1, 0, 0, 1, true);
    row->SetValue(0.5);
    row->ResetVals(0, 2, 1);
    delete row;
    EXPECT_TRUE(group.hints.empty());
}

} // namespace
