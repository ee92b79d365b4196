// The angle-select row on a shown frame: values set and shown in degrees,
// the handle's direction with the zero offset, drags through the dial's own
// handlers in the angle, date and time styles, ranges (also of no width),
// integer values, typed degrees and the assertions.
#include <gtest/gtest.h>

#include <cmath>

#include "VUISubEditBoxes.h"
#include "VUITreeAngleSelect.h"
#include "VUIValueRowTestSupport.h"
#include "VaskStrings.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

const double kPi = 3.141592653589793;

// The row turns a fraction of a full turn into its range, 0 to 2 pi in the angle style and 0 to 1
// in the date and time styles. The handle runs counter-clockwise from the zero offset, which is
// 270 degrees, or straight down, at first.
class AngleSelectRow : public ValueRowTest
{
protected:
    VUITreeAngleSelect *Make(int style = 0, bool editable = true, bool real = true)
    {
        auto *row = new VUITreeAngleSelect(&ShippedAssets(), "Angle", false, real, editable);
        // Has to come before Create: once the dial exists, SetDisplayStyle fails its assertion, as
        // the last test shows. Style 0 is the default and needs no call.
        if (style != 0)
            row->SetDisplayStyle(style);
        EXPECT_TRUE(row->Create(frame.holder, -1, &group, 0));
        return row;
    }
    static double Value(VUITreeAngleSelect *row)
    {
        double v = -1;
        row->GetValue(v);
        return v;
    }
    // The handle's direction from the centre: right, up, left or down.
    static std::string Pointing(VUITreeAngleSelect *row)
    {
        // Window coordinates grow downwards, so a negative dy means up. One pixel of play on
        // either axis allows for the rounding of the handle's position.
        int cx, cy, hx, hy;
        row->GetDial()->GetCentre(cx, cy);
        row->GetDial()->GetCurPosition(hx, hy);
        const int dx = hx - cx;
        const int dy = hy - cy;
        if (std::abs(dx) <= 1)
            return dy < 0 ? "up" : "down";
        if (std::abs(dy) <= 1)
            return dx > 0 ? "right" : "left";
        return "between";
    }
    // Press at the centre, then to the pointer's direction (dx, dy), release there.
    static void Turn(VUITreeAngleSelect *row, int dx, int dy)
    {
        int cx, cy;
        row->GetDial()->GetCentre(cx, cy);
        SendMouse(row->GetDial(), wxEVT_LEFT_DOWN, cx, cy);
        SendMouse(row->GetDial(), wxEVT_MOTION, cx + dx, cy + dy);
        SendMouse(row->GetDial(), wxEVT_LEFT_UP, cx + dx, cy + dy);
    }
    static std::vector<const std::type_info *> DragHints()
    {
        // Turn makes one move and one release, so a drag is expected to give one Changing hint and
        // then one Changed.
        std::vector<const std::type_info *> want = Changing(1);
        want.push_back(Changed());
        return want;
    }
};

TEST_F(AngleSelectRow, ANewRowPointsDownAndShowsZero)
{
    VUITreeAngleSelect *row = Make();
    EXPECT_EQ(Pointing(row), "down");
    EXPECT_EQ(Shown(row->GetBox()), "0.000000");
    EXPECT_EQ(Value(row), 0.0);
    EXPECT_EQ(row->GetZeroVal(), 270.0);
    EXPECT_EQ(row->GetDial()->GetZeroVal(), 270.0);
    EXPECT_FALSE(row->GetClockwiseVal());
    EXPECT_NE(dynamic_cast<ScaleEditBox *>(row->GetBox()), nullptr);
    delete row;
}

TEST_F(AngleSelectRow, SetValueTurnsTheHandleWithoutAHint)
{
    VUITreeAngleSelect *row = Make();
    row->SetValue(kPi);
    EXPECT_EQ(Pointing(row), "up");
    EXPECT_EQ(Shown(row->GetBox()), "180.000000");
    EXPECT_EQ(Value(row), kPi);

    // A quarter turn from straight down is 270 + 90 degrees, which points right. The integer read
    // rounds, so 1.5708 comes back as 2.
    row->SetValue(kPi / 2);
    EXPECT_EQ(Pointing(row), "right");
    EXPECT_EQ(Shown(row->GetBox()), "90.000000");
    int n = 0;
    row->GetValue(n);
    EXPECT_EQ(n, 2);

    // The integer 7 sends the whole turn 1: the handle at the zero, 360 shown.
    row->SetValue(7);
    EXPECT_EQ(Value(row), 7.0);
    EXPECT_EQ(Pointing(row), "down");
    EXPECT_EQ(Shown(row->GetBox()), "360.000000");
    EXPECT_TRUE(group.hints.empty());
    delete row;
}

TEST_F(AngleSelectRow, TheZeroOffsetMovesTheHandleNotTheValue)
{
    VUITreeAngleSelect *row = Make();
    row->SetValue(kPi);
    group.hints.clear();
    // The handle goes to the new zero itself and not to the fraction of the kept value. With pi
    // kept, half a turn from 90 would point down, but up is expected here, and right for the zero
    // 0.
    row->SetZeroVal(90);
    EXPECT_EQ(row->GetZeroVal(), 90.0);
    EXPECT_EQ(row->GetDial()->GetZeroVal(), 90.0);
    EXPECT_EQ(Pointing(row), "up"); // the fraction 0 at 90 degrees
    EXPECT_EQ(Value(row), kPi);
    row->SetZeroVal(0);
    EXPECT_EQ(Pointing(row), "right");
    EXPECT_EQ(Value(row), kPi);
    EXPECT_TRUE(group.hints.empty());

    // Given before Create, the dial starts with it.
    auto *early = new VUITreeAngleSelect(&ShippedAssets(), "Angle", false, true, true);
    early->SetZeroVal(180);
    ASSERT_TRUE(early->Create(frame.holder, -1, &group, 0));
    EXPECT_EQ(Pointing(early), "left");
    delete early;
    delete row;
}

TEST_F(AngleSelectRow, ADragInTheAngleStyleScalesTheTurnIntoTheRange)
{
    VUITreeAngleSelect *row = Make();
    Turn(row, 15, 0); // a quarter turn from straight down
    EXPECT_EQ(NodeHints(), DragHints());
    EXPECT_NEAR(Value(row), kPi / 2, 1e-6);
    EXPECT_EQ(Shown(row->GetBox()), "90.000000");

    group.hints.clear();
    // The quarter turn now gives -180 + 0.25 * 360 = -90. The box goes on showing the fraction on
    // its own scale of 0 to 360, hence 90.
    row->SetRangeVals(-180, 180);
    Turn(row, 15, 0);
    EXPECT_NEAR(Value(row), -90.0, 1e-4);
    EXPECT_EQ(Shown(row->GetBox()), "90.000000"); // the box's scale stays
    EXPECT_EQ(NodeHints(), DragHints());
    delete row;
}

TEST_F(AngleSelectRow, TypedDegreesBecomeTheFraction)
{
    VUITreeAngleSelect *row = Make();
    // 270 of 360 degrees is the fraction 0.75, which gives 1.5 pi and, counted from straight down,
    // a handle to the left. Typing gives the Changed hint alone.
    TypeAndCommit(row->GetBox(), "270");
    EXPECT_NEAR(Value(row), 1.5 * kPi, 1e-12);
    EXPECT_EQ(Pointing(row), "left");
    EXPECT_EQ(NodeHints(), (std::vector<const std::type_info *>{Changed()}));
    delete row;
}

TEST_F(AngleSelectRow, TheTimeStyleShowsTheTimeAndTakesNoTyping)
{
    // The row is asked to be editable, but the time box refuses, so the typed 9 below changes
    // neither the text nor the value and sends no hint. The quarter turn is 0.25 of a day, shown
    // as 06:00.
    VUITreeAngleSelect *row = Make(2, true);
    ASSERT_NE(dynamic_cast<TimeEditBox *>(row->GetBox()), nullptr);
    EXPECT_EQ(Shown(row->GetBox()), MakeTime(0));
    EXPECT_FALSE(row->GetBox()->IsEditable());
    Turn(row, 15, 0);
    EXPECT_NEAR(Value(row), 0.25, 1e-6);
    EXPECT_EQ(Shown(row->GetBox()), "06:00");
    EXPECT_EQ(NodeHints(), DragHints());

    group.hints.clear();
    TypeAndCommit(row->GetBox(), "9");
    EXPECT_EQ(Shown(row->GetBox()), "06:00");
    EXPECT_NEAR(Value(row), 0.25, 1e-6);
    EXPECT_TRUE(NodeHints().empty());

    row->SetValue(0.5);
    EXPECT_EQ(Shown(row->GetBox()), "12:00");
    delete row;
}

TEST_F(AngleSelectRow, TheDateStyleSpansOneAndShowsTheDate)
{
    VUITreeAngleSelect *row = Make(1, true);
    ASSERT_NE(dynamic_cast<DateEditBox *>(row->GetBox()), nullptr);
    EXPECT_EQ(Shown(row->GetBox()), MakeDate(0));
    EXPECT_FALSE(row->GetBox()->IsEditable());
    // The range is 0 to 1 here too, so the quarter turn is the value 0.25 itself and the box shows
    // the date for that fraction.
    Turn(row, 15, 0);
    EXPECT_NEAR(Value(row), 0.25, 1e-6);
    EXPECT_EQ(Shown(row->GetBox()), MakeDate(0.25f));
    delete row;
}

TEST_F(AngleSelectRow, ARangeOfNoWidthSendsZeroAndTakesTheMinimum)
{
    VUITreeAngleSelect *row = Make();
    // With both ends at 5 no fraction can be worked out, since the width to divide by is 0. A set
    // value is kept as given, 9 here, while the dial and the box get the fraction 0.
    row->SetRangeVals(5, 5);
    row->SetValue(9.0);
    EXPECT_EQ(Value(row), 9.0);
    EXPECT_EQ(Shown(row->GetBox()), "0.000000");
    EXPECT_EQ(Pointing(row), "down");
    row->SetValue(3);
    EXPECT_EQ(Shown(row->GetBox()), "0.000000");
    // The way back works without a division: half a turn gives 5 + 0.5 * 0 = 5, and so does the
    // quarter typed below. Any movement therefore ends at the minimum.
    Turn(row, 0, -15);
    EXPECT_EQ(Value(row), 5.0);
    TypeAndCommit(row->GetBox(), "90");
    EXPECT_EQ(Value(row), 5.0);
    delete row;
}

TEST_F(AngleSelectRow, TheLayoutAndTheAssertions)
{
    VUITreeAngleSelect *row = Make();
    const int A = row->GetAllignmentPt();
    EXPECT_EQ(row->GetDial()->GetPosX(), A + 4);
    EXPECT_EQ(row->GetDial()->GetPosY(), 3);
    EXPECT_EQ(row->GetDial()->GetWidth(), 55);
    EXPECT_EQ(row->GetDial()->GetHeight(), 38);
    EXPECT_EQ(row->GetBox()->GetPosX(), A + 61);
    EXPECT_EQ(row->GetBox()->GetPosY(), 17);
    EXPECT_EQ(row->GetMaxWidth(), A + 158);
    EXPECT_EQ(row->GetMaxHeight(), 44);

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // This row has been created, so its dial exists and the style can't change any more.
    // SetClockwiseVal stops the program even for false, the direction the row already has.
    EXPECT_DEATH(row->SetDisplayStyle(1), "anglecontrolval == nullptr");
    EXPECT_DEATH(row->SetClockwiseVal(false), "src/VUIControls.*counter-clockwise");
    // A row without a dial, so that only the bounds of the style can fail: 0 to 2 are accepted,
    // and 3 and -1 lie just outside.
    auto *unmade = new VUITreeAngleSelect(&ShippedAssets(), "Angle", false, true, true);
    EXPECT_DEATH(unmade->SetDisplayStyle(3), "\\(i >= 0\\) && \\(i < 3\\)");
    EXPECT_DEATH(unmade->SetDisplayStyle(-1), "\\(i >= 0\\) && \\(i < 3\\)");
    delete unmade; // never created: no assertion
    VUITreeAngleSelect *time = Make(2);
    // The integer overload stops the program in the time style, while the angle style accepts it,
    // as with the 7 above.
    EXPECT_DEATH(time->SetValue(1), "integer");
    delete time;
    delete row;
}

} // namespace
