// The caliper row on a shown frame: the opening set and shown in degrees,
// typed degrees, stepped drags through the dial's own handlers with their
// node hints, openings past the end, the layout, and the missing integer
// interface.
#include <gtest/gtest.h>

#include <cmath>

#include "VUITreeAngleClippers.h"
#include "VUIValueRowTestSupport.h"

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

namespace {

const double kPi = 3.141592653589793;

// Three scales meet in this row: its value is in radians, the dial's opening is a fraction of pi
// from 0 to 1, and the box shows degrees up to 180. So pi / 4 is the opening 0.25 and 45 degrees.
class CalipersRow : public ValueRowTest
{
protected:
    VUITreeAngleClippers *Make(bool real = true)
    {
        auto *row = new VUITreeAngleClippers(&ShippedAssets(), "Calipers", false, real);
        EXPECT_TRUE(row->Create(frame.holder, -1, &group, 0));
        return row;
    }
    static double Value(VUITreeAngleClippers *row)
    {
        // No opening is negative, so a GetValue that wrote nothing would show up as -1.
        double v = -1;
        row->GetValue(v);
        return v;
    }
};

TEST_F(CalipersRow, ANewRowIsClosed)
{
    VUITreeAngleClippers *real = Make(true);
    VUITreeAngleClippers *whole = Make(false);
    EXPECT_EQ(Value(real), 0.0);
    EXPECT_EQ(real->GetDial()->GetValue(), 0.0);
    EXPECT_EQ(Shown(real->GetBox()), "0.000000");
    EXPECT_EQ(Shown(whole->GetBox()), "0");
    delete real;
    delete whole;
}

TEST_F(CalipersRow, SetValueOpensTheDialAndShowsDegreesWithoutAHint)
{
    VUITreeAngleClippers *row = Make();
    row->SetValue(kPi / 4);
    EXPECT_FLOAT_EQ(static_cast<float>(row->GetDial()->GetValue()), 0.25f);
    EXPECT_EQ(Shown(row->GetBox()), "45.000000");
    EXPECT_DOUBLE_EQ(Value(row), kPi * 0.25);

    row->SetValue(kPi / 2);
    EXPECT_EQ(Shown(row->GetBox()), "90.000000");
    EXPECT_EQ(Value(row), kPi * 0.5);

    // Past the end: kept, the dial fully open.
    row->SetValue(4.0);
    EXPECT_EQ(row->GetDial()->GetValue(), 1.0);
    EXPECT_NEAR(Value(row), 4.0, 4.0 * 1e-7);
    // The opening is kept as a float fraction of pi, about 1.2732 here, and multiplied back. That
    // is why the value is only near 4.0 yet exactly equal to this product.
    EXPECT_EQ(Value(row), kPi * static_cast<float>(4.0 / kPi));
    EXPECT_TRUE(group.hints.empty());
    delete row;
}

TEST_F(CalipersRow, TypedDegreesBecomeTheOpening)
{
    VUITreeAngleClippers *row = Make();
    // The box divides by its 180 degrees, so 90 arrives as the opening 0.5 and the value is pi /
    // 2. Each commit gives a single Changed hint, with no Changing before it.
    TypeAndCommit(row->GetBox(), "90");
    EXPECT_DOUBLE_EQ(Value(row), kPi / 2);
    EXPECT_DOUBLE_EQ(row->GetDial()->GetValue(), 0.5);
    EXPECT_EQ(NodeHints(), (std::vector<const std::type_info *>{Changed()}));
    group.hints.clear();
    TypeAndCommit(row->GetBox(), "45");
    EXPECT_DOUBLE_EQ(Value(row), kPi * 0.25);
    EXPECT_EQ(NodeHints(), (std::vector<const std::type_info *>{Changed()}));
    delete row;
}

TEST_F(CalipersRow, ADragReportsOnlyWhenTheOpeningCrossesAStep)
{
    VUITreeAngleClippers *row = Make();
    VUITreeSubAngleClippers *dial = row->GetDial();
    SendMouse(dial, wxEVT_LEFT_DOWN, 20, 10);
    EXPECT_TRUE(group.hints.empty());
    // Only the vertical way counts. A pixel is worth 0.01, or 0.001 with shift, measured from the
    // previous pointer position and not from the press. The move up from 16 to 5 would take 0.11
    // off 0.051, so the opening stops at 0 and reports that once.
    const struct
    {
        int x, y;
        bool shift;
        double opening;
        bool reported;
    } steps[] = {
        {20, 15, false, 0.05, true},                              // 5 pixels, 50 of the 1000 steps
        {40, 15, false, 0.05, false},                             // sideways: no step crossed
        {40, 16, true, 0.051, true},                              // one fine step
        {40, 5, false, 0.0, true},    {40, 0, false, 0.0, false}, // already closed
    };
    for (const auto &s : steps)
    {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        group.hints.clear();
        SendMouse(dial, wxEVT_MOTION, s.x, s.y, false, s.shift);
        EXPECT_EQ(NodeHints(), Changing(s.reported ? 1 : 0));
        EXPECT_NEAR(Value(row), kPi * s.opening, 1e-6);
    }
    group.hints.clear();
    // The last position was y 0 with the calipers closed, so 30 pixels give 0.3, or 54 degrees.
    // The part of the upward drag that went past the closed end isn't owed back. The release adds
    // the Changed hint.
    SendMouse(dial, wxEVT_MOTION, 40, 30);
    SendMouse(dial, wxEVT_LEFT_UP, 40, 30);
    std::vector<const std::type_info *> want = Changing(1);
    want.push_back(Changed());
    EXPECT_EQ(NodeHints(), want);
    EXPECT_NEAR(Value(row), kPi * 0.3, 1e-6); // 30 pixels from the closed dial
    EXPECT_EQ(Shown(row->GetBox()), "54.000000");
    delete row;
}

TEST_F(CalipersRow, TheDialAndTheBoxSitBesideEachOther)
{
    const wxBitmap *skin = nullptr;
    VaskEditInfo info;
    ASSERT_TRUE(ShippedAssets().LoadEditWidgetCached("vui_tree_control_text.sts", skin, info));
    VUITreeAngleClippers *row = Make();
    const int A = row->GetAllignmentPt();
    // The dial ends at A + 59 and the box begins two pixels later. That leaves the box skin 57
    // pixels of width and 27 of height inside the row, which the last two checks hold it to.
    EXPECT_EQ(row->GetDial()->GetPosX(), A + 4);
    EXPECT_EQ(row->GetDial()->GetPosY(), 3);
    EXPECT_EQ(row->GetDial()->GetWidth(), 55);
    EXPECT_EQ(row->GetDial()->GetHeight(), 38);
    EXPECT_EQ(row->GetBox()->GetPosX(), A + 61);
    EXPECT_EQ(row->GetBox()->GetPosY(), 17);
    EXPECT_EQ(row->GetMaxWidth(), A + 118);
    EXPECT_EQ(row->GetMaxHeight(), 44);
    // The skin fits the row.
    EXPECT_LE(A + 61 + skin->GetWidth(), row->GetMaxWidth());
    EXPECT_LE(17 + skin->GetHeight(), row->GetMaxHeight());
    delete row;
}

TEST_F(CalipersRow, TheCalipersHaveNoIntegerValue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto *row = new VUITreeAngleClippers(&ShippedAssets(), "Calipers", false, true);
    int n = 0;
    // The int argument picks the integer overload, which stops the program. Each call dies in its
    // own child process, so the row here is untouched and can be used for the next one.
    EXPECT_DEATH(row->GetValue(n), "src/VUIControls.*integer");
    EXPECT_DEATH(row->SetValue(1), "src/VUIControls.*integer");
    delete row; // never created: no assertion
}

} // namespace
