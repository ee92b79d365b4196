// The slider row on a shown frame: values set and shown as fractions of the
// range, drags through the slider's own handlers, typed commits rounded to a
// millionth of the range (also under a comma-decimal locale), a row of no
// range and the layout against the box skin.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "VUITreeSlider.h"
#include "VUIValueRowTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

// Rows are made straight on the frame's holder with the fixture's group, not in a tree, so each
// test deletes its own rows.
class SliderRow : public ValueRowTest
{
protected:
    // The limits come maximum first, as in the constructor, so Make(1, -1, 0) is the range -1 to 1
    // starting at 0.
    VUITreeSlider *Make(double max, double min, double start, bool real = true)
    {
        auto *row = new VUITreeSlider(&ShippedAssets(), "Slider", false, max, min, start, real);
        EXPECT_TRUE(row->Create(frame.holder, -1, &group, 0));
        return row;
    }
    static double Value(VUITreeSlider *row)
    {
        double v = 0;
        row->GetValue(v);
        return v;
    }
    // Press on the knob, then motions and the release at the last x.
    static void Drag(VUITreeSlider *row, std::initializer_list<int> xs)
    {
        // Motion positions are in the slider's own pixels and may lie outside it. With an empty
        // list the release falls where the press did.
        VUITreeSubSlider *s = row->GetSlider();
        // Reads where the knob stands now, so a second drag in the same test takes hold of it
        // wherever the first one left it.
        const int knob = s->GetCurPosition() + s->GetKnobWidth() / 2;
        SendMouse(s, wxEVT_LEFT_DOWN, knob, 6);
        int last = knob;
        for (int x : xs)
        {
            SendMouse(s, wxEVT_MOTION, x, 6);
            last = x;
        }
        SendMouse(s, wxEVT_LEFT_UP, last, 6);
    }
};

TEST_F(SliderRow, SetValueMovesTheKnobByTheFractionWithoutAHint)
{
    VUITreeSlider *row = Make(1, -1, 0);
    // The fraction is (value - min) / (max - min): here (0 + 1) / 2 = 0.5, and for 0.5 below (0.5
    // + 1) / 2 = 0.75.
    EXPECT_DOUBLE_EQ(row->GetSlider()->GetValue(), 0.5);
    EXPECT_EQ(Shown(row->GetBox()), "0.000000");

    row->SetValue(0.5);
    EXPECT_DOUBLE_EQ(row->GetSlider()->GetValue(), 0.75);
    EXPECT_EQ(Shown(row->GetBox()), "0.500000");
    EXPECT_EQ(Value(row), 0.5);

    // Kept unclamped; the knob stops at the end.
    row->SetValue(3.0);
    EXPECT_EQ(Value(row), 3.0);
    EXPECT_DOUBLE_EQ(row->GetSlider()->GetValue(), 1.0);
    EXPECT_EQ(Shown(row->GetBox()), "3.000000");

    row->SetValue(-1);
    int n = 9;
    row->GetValue(n);
    EXPECT_EQ(n, 0); // -0.5, truncated toward zero
    EXPECT_DOUBLE_EQ(row->GetSlider()->GetValue(), 0.0);
    EXPECT_TRUE(NodeHints().empty());
    delete row;
}

TEST_F(SliderRow, AnIntegerRowShowsRoundedNumbers)
{
    VUITreeSlider *row = Make(10, 0, 2.5, false);
    // 2.5 lies exactly between two integers and must go up; a plain "%.0f" would round the tie to
    // even and show 2.
    EXPECT_EQ(Shown(row->GetBox()), "3");
    row->SetValue(7.0);
    EXPECT_DOUBLE_EQ(row->GetSlider()->GetValue(), 0.7);
    EXPECT_EQ(Shown(row->GetBox()), "7");
    EXPECT_EQ(Value(row), 7.0);
    delete row;
}

TEST_F(SliderRow, ADragReportsEachMovementAndTheRelease)
{
    VUITreeSlider *row = Make(1, -1, 0);
    // The slider is 120 wide, so 400 is past its right end and the value stops at the maximum.
    // Three motions give three changing hints, and the release adds the single changed hint.
    Drag(row, {80, 100, 400});
    std::vector<const std::type_info *> want = Changing(3);
    want.push_back(Changed());
    EXPECT_EQ(NodeHints(), want);
    EXPECT_EQ(Value(row), 1.0);
    EXPECT_EQ(Shown(row->GetBox()), "1.000000");

    // Drops the first drag's hints, so the last one read below belongs to the drag to the left
    // end.
    group.hints.clear();
    Drag(row, {-300});
    EXPECT_EQ(Value(row), -1.0);
    EXPECT_EQ(NodeHints().back(), Changed());
    delete row;
}

TEST_F(SliderRow, ATypedValueComesBackRoundedToAMillionthOfTheRange)
{
    // Copied into a string because later setlocale calls may overwrite the buffer that the
    // returned pointer refers to.
    const std::string before = setlocale(LC_ALL, nullptr);
    for (const char *locale : {"C", "de_DE.UTF-8"})
    {
        SCOPED_TRACE(locale);
        if (setlocale(LC_ALL, locale) == nullptr)
        {
            // A missing locale is reported without leaving the test, so the loop ends normally and
            // the old locale is put back after it.
            ADD_FAILURE() << locale << " is not generated on this machine";
            continue;
        }
        // The second pass shares the group with the first, whose commits have already left hints
        // in it.
        group.hints.clear();
        VUITreeSlider *row = Make(10000, 0, 0);
        TypeAndCommit(row->GetBox(), "1234.5678");
        // 1234.5678 / 10000 is 0.12345678, which rounds to 0.123457 at six places, so the row
        // reports 1234.57 and not the number typed.
        EXPECT_DOUBLE_EQ(Value(row), 0.123457 * 10000);
        EXPECT_NEAR(row->GetSlider()->GetValue(), 0.123457, 1e-12);
        EXPECT_EQ(NodeHints(), (std::vector<const std::type_info *>{Changed()}));

        // Letters: the fraction of 0.
        TypeAndCommit(row->GetBox(), "zz");
        EXPECT_EQ(Value(row), 0.0);

        VUITreeSlider *pm = Make(1, -1, 0);
        TypeAndCommit(pm->GetBox(), "0.25");
        // 0.25 on -1 to 1 is the fraction 0.625, which six places hold exactly, so this value
        // comes back unchanged.
        EXPECT_DOUBLE_EQ(Value(pm), 0.25);
        EXPECT_DOUBLE_EQ(pm->GetSlider()->GetValue(), 0.625);
        delete row;
        delete pm;
    }
    setlocale(LC_ALL, before.c_str());
}

TEST_F(SliderRow, ARowOfNoRangeSendsZeroAndReportsTheMinimum)
{
    // Equal limits pass the constructor's checks, but max - min is 0 and the fraction cannot be
    // found by dividing.
    VUITreeSlider *row = Make(2, 2, 2);
    EXPECT_EQ(row->GetSlider()->GetValue(), 0.0);
    EXPECT_EQ(Shown(row->GetBox()), "2.000000");

    row->SetValue(5.0);
    EXPECT_EQ(Value(row), 5.0);
    EXPECT_EQ(row->GetSlider()->GetValue(), 0.0);
    // The store keeps 5 while the box shows the minimum. On a real range the box does show a value
    // beyond the limits, as with 3.0 in the first test.
    EXPECT_EQ(Shown(row->GetBox()), "2.000000");

    Drag(row, {90});
    // Input by the user replaces the stored 5 with the minimum, since every knob position stands
    // for the same value.
    EXPECT_EQ(Value(row), 2.0);
    EXPECT_EQ(Shown(row->GetBox()), "2.000000");

    TypeAndCommit(row->GetBox(), "7");
    EXPECT_EQ(Value(row), 2.0);
    EXPECT_EQ(row->GetSlider()->GetValue(), 0.0);
    // 0 / 0 would print as nan, so the box text is searched for it.
    EXPECT_EQ(Shown(row->GetBox()).find("nan"), std::string::npos);
    EXPECT_EQ(NodeHints().back(), Changed());
    delete row;
}

TEST_F(SliderRow, TheSliderAndTheBoxSitRightOfTheAlignmentPoint)
{
    const wxBitmap *skin = nullptr;
    VaskEditInfo info;
    // Fatal on failure, because the skin pointer is dereferenced below.
    ASSERT_TRUE(ShippedAssets().LoadEditWidgetCached("vui_tree_control_text.sts", skin, info));
    VUITreeSlider *row = Make(1, 0, 0.5);
    const int A = row->GetAllignmentPt();
    EXPECT_EQ(row->GetSlider()->GetPosX(), A + 4);
    EXPECT_EQ(row->GetSlider()->GetPosY(), 16);
    EXPECT_EQ(row->GetSlider()->GetWidth(), 120);
    EXPECT_EQ(row->GetSlider()->GetHeight(), 12);
    EXPECT_EQ(row->GetBox()->GetPosX(), A + 15);
    EXPECT_EQ(row->GetBox()->GetPosY(), 0);
    EXPECT_EQ(row->GetBox()->GetWidth(), skin->GetWidth());
    EXPECT_LE(A + 15 + skin->GetWidth(), row->GetMaxWidth());
    // With the box starting at A + 15, this width leaves room for a skin of at most 128 pixels;
    // the slider itself ends at A + 124.
    EXPECT_EQ(row->GetMaxWidth(), A + 143);
    EXPECT_EQ(row->GetMaxHeight(), 32);
    delete row;
}

TEST_F(SliderRow, TheConstructorChecksTheLimitsAndAnUncreatedRowDiesQuietly)
{
    // This style runs the test again in a fresh process instead of only forking, which suits a
    // program that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The arguments are maximum, minimum, start: this call has maximum 0 below minimum 1, and the
    // next two put the start just outside 0 to 1.
    EXPECT_DEATH(VUITreeSlider(&ShippedAssets(), "s", false, 0, 1, 0.5, true), "VUITreeSlider.*Max >= Min");
    EXPECT_DEATH(VUITreeSlider(&ShippedAssets(), "s", false, 1, 0, -1, true), "Start >= Min");
    EXPECT_DEATH(VUITreeSlider(&ShippedAssets(), "s", false, 1, 0, 2, true), "Start <= Max");
    // Without Create the row has not been given a window, yet a write and the delete must still
    // work.
    auto *row = new VUITreeSlider(&ShippedAssets(), "s", false, 1, 0, 0, true);
    row->SetValue(0.5);
    delete row;
}

} // namespace
