// The angle dial on a shown frame: values and zero offsets, direct and fine
// drags synthesised through the dial's own handlers with what reaches its
// value group, a drag at the centre, the press that neither moves the handle
// nor marks the control dirty, the blue dot read back from OnDraw, values
// that are not finite and the clockwise accessors that stop the program.
#include "ValueWidgetTestSupport.h"

#include <cmath>
#include <limits>

#include "VaskAngleControl.h"

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

constexpr unsigned int kId = 21;
// The dial is 100 by 100, so with this centre and radius the handle's centre runs from 10 to 90 on
// both axes and stays inside the control.
constexpr int kC = 50, kR = 40;
constexpr double kPi = 3.14159265358979323846;

// Every test makes its own dial as a local object, so the dial is gone before the fixture destroys
// the group it reports to and the frame it is a child of.
class VaskAngleControlTest : public ::testing::Test
{
protected:
    std::unique_ptr<VaskAngleControl> Dial()
    {
        return std::make_unique<VaskAngleControl>(kC, kC, kR, 0, 0, 100, 100, frame, kId, &group, 0);
    }
    static std::pair<int, int> Handle(const VaskAngleControl &d)
    {
        int x = 0, y = 0;
        d.GetCurPosition(x, y);
        return {x, y};
    }
    // The pointer's direction in turns, as the dial measures it.
    static double Turns(int x, int y) { return std::atan2(kC - y, x - kC) / (2 * kPi) + (y > kC ? 1.0 : 0.0); }

    ValueFrame frame;
    ValueLogGroup group;
};

using P = std::pair<int, int>;

TEST_F(VaskAngleControlTest, ANewDialStandsAtZeroToTheRight)
{
    auto d = Dial();
    EXPECT_EQ(d->GetValue(), 0.0f);
    EXPECT_EQ(d->GetZeroVal(), 0.0);
    // Position 0 lies to the right and positions grow counter-clockwise, so 0.25 is straight above
    // the centre, at a smaller y.
    EXPECT_EQ(Handle(*d), P(kC + kR, kC));
    int cx = 0, cy = 0;
    d->GetCentre(cx, cy);
    EXPECT_EQ(P(cx, cy), P(kC, kC));
    EXPECT_EQ(d->GetGroup(), &group);
    EXPECT_TRUE(group.log.empty());
}

TEST_F(VaskAngleControlTest, TheZeroOffsetTurnsWhereAValueLies)
{
    struct Case
    {
        double zero;
        float value;
        float position;
        P handle;
    };
    // The position is the value plus the offset in turns, less any whole turn: 0.5 with 270
    // degrees is 0.5 + 0.75 = 1.25, so 0.25. With 180 degrees, 0.7 becomes 0.2, which is 72
    // degrees, and the handle stands at (50 + 12, 50 - 38) = (62, 12).
    const Case cases[] = {
        {270, 0.5f, 0.25f, {kC, kC - kR}}, // straight above
        {270, 0.0f, 0.75f, {kC, kC + kR}}, // straight below
        {180,
         0.7f,
         0.2f,
         {kC + static_cast<int>(kR * std::cos(0.4f * kPi)), kC - static_cast<int>(kR * std::sin(0.4f * kPi))}},
        {90, 0.0f, 0.25f, {kC, kC - kR}},
        {0, 0.5f, 0.5f, {kC - kR, kC}},
    };
    auto d = Dial();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.zero) + " " + std::to_string(c.value));
        d->SetZeroVal(c.zero);
        // Setting the offset puts the value back to 0, even when the offset is the same: the
        // second case sets 270 again while the value is still 0.5.
        EXPECT_EQ(d->GetValue(), 0.0f);
        d->SetValue(c.value, false);
        EXPECT_NEAR(d->GetDialPosition(), c.position, 1e-6);
        EXPECT_NEAR(d->GetValue(), c.value, 1e-6);
        EXPECT_EQ(Handle(*d), c.handle);
    }
    EXPECT_TRUE(group.log.empty());
}

TEST_F(VaskAngleControlTest, SetValueWithNotifyReportsEvenWhenTheValueStays)
{
    auto d = Dial();
    d->SetValue(0.3f, true);
    d->SetValue(0.3f, true);
    // Unlike the caliper dial, which reports only a change of step, this one reports each call
    // that asks for it.
    EXPECT_EQ(group.log, (Log{"Drag", "Changing", "Drag", "Changing"}));
    EXPECT_EQ(group.ids, (std::vector<unsigned int>{kId, 0, kId, 0}));
    // A pair of Drag and Changing records one value, so index 1 belongs to the second call.
    EXPECT_NEAR(group.values.at(1), 0.3, 1e-6);
}

TEST_F(VaskAngleControlTest, ADirectDragPutsTheHandleInThePointersDirection)
{
    auto d = Dial();
    d->SetValue(0.1f, false);
    // The press is well away from the handle and still starts the drag; it reports only the
    // selection.
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 70, 70);
    EXPECT_EQ(group.log, (Log{"Selected"}));
    struct Step
    {
        int x, y;
        float position;
        P handle;
    };
    // Only the pointer's direction counts, not its distance: 3 pixels from the centre and 250
    // pixels from it both put the handle on the circle.
    const Step steps[] = {
        {5, kC, 0.5f, {kC - kR, kC}},      // straight left
        {kC, 99, 0.75f, {kC, kC + kR}},    // straight below
        {kC, 2, 0.25f, {kC, kC - kR}},     // straight above
        {kC + 3, kC, 0.0f, {kC + kR, kC}}, // straight right, close to the centre
        {kC, 300, 0.75f, {kC, kC + kR}},   // outside the control
    };
    for (const Step &s : steps)
    {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        group.Forget();
        SendMouse(d.get(), wxEVT_MOTION, s.x, s.y);
        EXPECT_NEAR(d->GetDialPosition(), s.position, 1e-6);
        EXPECT_EQ(Handle(*d), s.handle);
        EXPECT_EQ(group.log, (Log{"Drag", "Changing"}));
        // With a zero offset of 0 the reported value equals the position.
        EXPECT_NEAR(group.values.at(0), s.position, 1e-6);
    }
    // A diagonal: the handle on the circle, truncated.
    SendMouse(d.get(), wxEVT_MOTION, kC + 30, kC - 30);
    EXPECT_NEAR(d->GetDialPosition(), 0.125, 1e-6);
    // The sum with the centre is truncated here: 50 + 28.28 gives 78 and 50 - 28.28 gives 21. The
    // handles expected after SetValue truncate the distance first, which would give 50 - 28 = 22,
    // so the two forms are not interchangeable.
    EXPECT_EQ(Handle(*d), P(static_cast<int>(kC + kR * std::sqrt(0.5)), static_cast<int>(kC - kR * std::sqrt(0.5))));
    group.Forget();
    SendMouse(d.get(), wxEVT_LEFT_UP, kC + 30, kC - 30);
    EXPECT_EQ(group.log, (Log{"UnSelected", "Changed"}));
    EXPECT_NEAR(group.values.at(0), 0.125, 1e-6);
    EXPECT_EQ(group.programmatic, (std::vector<bool>{false}));
}

TEST_F(VaskAngleControlTest, AFineDragAcrossTheZeroDirectionKeepsTurningTheSameWay)
{
    auto d = Dial();
    d->SetValue(0.95f, false);
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 10, 10);
    // From 0.95 across the zero direction to about 0.02: up by a tenth of 0.07.
    const int x = kC + 99, y = kC - 13;
    SendMouse(d.get(), wxEVT_MOTION, x, y, false, true);
    const double f = Turns(x, y);
    EXPECT_NEAR(f, 0.02, 0.001);
    // The step takes the shorter way round: f is about 0.021, which counts as 1.021 seen from
    // 0.95, so the pointer is 0.071 ahead and the dial moves up by 0.0071.
    EXPECT_NEAR(d->GetDialPosition(), 0.95 + (f + 0.05) / 10, 1e-6);
    EXPECT_NEAR(d->GetDialPosition() - 0.95, 0.007, 0.0002);
    // The handle follows the position, not the pointer.
    const double a = 2 * kPi * d->GetDialPosition();
    EXPECT_EQ(Handle(*d), P(kC + static_cast<int>(kR * std::cos(a)), kC - static_cast<int>(kR * std::sin(a))));
    // Back across it the other way: down again.
    const float before = d->GetDialPosition();
    const double back = Turns(kC + 99, kC + 13);
    EXPECT_GT(back, 0.75);
    SendMouse(d.get(), wxEVT_MOTION, kC + 99, kC + 13, false, true);
    // Later steps are measured from the previous pointer direction, not from the dial. That
    // direction was carried on as f + 1, about 1.021, and the new one is about 0.979, so the dial
    // goes down by about 0.004.
    EXPECT_NEAR(d->GetDialPosition(), before + (back - (f + 1.0)) / 10, 1e-6);
    SendMouse(d.get(), wxEVT_LEFT_UP, kC + 99, kC + 13);
}

TEST_F(VaskAngleControlTest, ALongFineDragCarriesPastAFullTurn)
{
    auto d = Dial();
    d->SetValue(0.99f, false);
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 10, 10);
    // Two turns counter-clockwise in steps of an eighth: up by about 0.2.
    for (int k = 1; k <= 16; ++k)
    {
        const double a = k * kPi / 4;
        // Here the other modifier flag is set instead of Shift; either one makes the drag fine.
        // Steps of an eighth stay well below half a turn, so the way round is never in doubt.
        SendMouse(d.get(), wxEVT_MOTION, kC + static_cast<int>(std::lround(45 * std::cos(a))),
                  kC - static_cast<int>(std::lround(45 * std::sin(a))), true, false);
    }
    EXPECT_GT(d->GetDialPosition(), 1.0f);
    // The first step runs from 0.99 to 1.125, which is 0.135, and fifteen more of 0.125 make 2.01
    // turns. A tenth of that is 0.201, giving 1.191, and neither position nor value is wrapped
    // back into one turn.
    EXPECT_NEAR(d->GetDialPosition(), 1.19, 0.002);
    EXPECT_GT(d->GetValue(), 1.0f);
    SendMouse(d.get(), wxEVT_LEFT_UP, 10, 10);
    // And clockwise below 0.
    d->SetValue(0.01f, false);
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 10, 10);
    for (int k = 1; k <= 16; ++k)
    {
        // The mirror image: 2.01 turns the other way take 0.201 from 0.01 and leave the position
        // at about -0.19.
        const double a = -k * kPi / 4;
        SendMouse(d.get(), wxEVT_MOTION, kC + static_cast<int>(std::lround(45 * std::cos(a))),
                  kC - static_cast<int>(std::lround(45 * std::sin(a))), false, true);
    }
    EXPECT_LT(d->GetDialPosition(), 0.0f);
    SendMouse(d.get(), wxEVT_LEFT_UP, 10, 10);
}

TEST_F(VaskAngleControlTest, TheFirstFineStepIsMeasuredFromTheDialsPositionAtThePress)
{
    auto d = Dial();
    d->SetValue(0.25f, false);
    SendMouse(d.get(), wxEVT_LEFT_DOWN, kC + 40, kC); // the pointer at angle 0
    const int x = kC + 40, y = kC - 4;                // a little above it
    SendMouse(d.get(), wxEVT_MOTION, x, y, false, true);
    EXPECT_NEAR(d->GetDialPosition(), 0.25 + (Turns(x, y) - 0.25) / 10, 1e-6);
    // The pointer's direction is about 0.016, so the step is a tenth of -0.234 and ends near
    // 0.227. Measured from the press at angle 0, the dial would have risen slightly instead.
    EXPECT_LT(d->GetDialPosition(), 0.23f);
    SendMouse(d.get(), wxEVT_LEFT_UP, x, y);
}

TEST_F(VaskAngleControlTest, APressAndAReleaseWithoutMotionReportTheUnchangedValue)
{
    auto d = Dial();
    d->SetValue(0.4f, false);
    d->SetMouseOver(true);
    // SetValue marks the dial dirty, so the mark must be cleared before the press for the checks
    // below to mean anything.
    d->ClearDirty();
    SendMouse(d.get(), wxEVT_LEFT_DOWN, 80, 20);
    EXPECT_FALSE(d->IsDirty());
    EXPECT_TRUE(d->IsMouseCaptive());
    EXPECT_NEAR(d->GetDialPosition(), 0.4, 1e-6);
    SendMouse(d.get(), wxEVT_LEFT_UP, 80, 20);
    EXPECT_FALSE(d->IsDirty());
    EXPECT_FALSE(d->IsMouseCaptive());
    EXPECT_EQ(group.log, (Log{"Selected", "UnSelected", "Changed"}));
    EXPECT_NEAR(group.values.at(0), 0.4, 1e-6);
}

// The centre has no direction: the step changes nothing and is still reported.
TEST_F(VaskAngleControlTest, ADragAtTheCentreChangesNothing)
{
    auto d = Dial();
    d->SetValue(0.3f, false);
    const P before = Handle(*d);
    SendMouse(d.get(), wxEVT_LEFT_DOWN, kC, kC);
    // Both kinds of step run within one press. A direction of 0 taken from atan2 at the centre
    // would swing the direct drag to the right, away from 0.3.
    for (bool fine : {false, true})
    {
        group.Forget();
        SendMouse(d.get(), wxEVT_MOTION, kC, kC, false, fine);
        EXPECT_NEAR(d->GetDialPosition(), 0.3, 1e-6);
        EXPECT_EQ(Handle(*d), before);
        EXPECT_EQ(group.log, (Log{"Drag", "Changing"}));
        EXPECT_FALSE(std::isnan(group.values.at(0)));
    }
    SendMouse(d.get(), wxEVT_LEFT_UP, kC, kC);
}

TEST_F(VaskAngleControlTest, TheDialIsABlueDotAtTheHandle)
{
    auto d = Dial();
    d->SetValue(0.25f, false);
    // OnDraw paints the dot only on a dirty dial, so the pixel checks depend on this.
    ASSERT_TRUE(d->IsDirty());
    const wxImage drawn = DrawnBitmap(*d, 100, 100).ConvertToImage();
    EXPECT_EQ(ImagePixel(drawn, kC, kC - kR), wxColour(0, 0, 255));
    EXPECT_EQ(ImagePixel(drawn, kC + 2, kC - kR + 2), wxColour(0, 0, 255));
    EXPECT_EQ(ImagePixel(drawn, kC + kR, kC), d->GetBackgroundColour());
    // Only while it is marked dirty.
    d->ClearDirty();
    // The bitmap starts out red, and a count of 0 other pixels shows that OnDraw left it
    // untouched.
    EXPECT_EQ(CountNot(DrawnBitmap(*d, 100, 100, *wxRED).ConvertToImage(), *wxRED), 0);
}

TEST_F(VaskAngleControlTest, AValueThatIsNotFiniteSetsZero)
{
    auto d = Dial();
    d->SetZeroVal(90);
    for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(v);
        // A good value first, so that a bad one which was merely ignored would leave 0.6 and fail.
        d->SetValue(0.6f, false);
        group.Forget();
        d->SetValue(v, true);
        EXPECT_EQ(d->GetValue(), 0.0f);
        // It is the value that becomes 0, not the position: with an offset of 90 degrees the
        // handle stands straight above.
        EXPECT_EQ(Handle(*d), P(kC, kC - kR));
        EXPECT_EQ(group.values, (std::vector<double>{0.0}));
        const wxImage drawn = DrawnBitmap(*d, 100, 100).ConvertToImage();
        EXPECT_EQ(ImagePixel(drawn, kC, kC - kR), wxColour(0, 0, 255));
    }
}

TEST_F(VaskAngleControlTest, TheOtherCreationFormsStartAtZeroWithoutAReport)
{
    VaskAngleControl plain(30, 30, 20, 0, 0, frame, kId + 1, &group, 0);
    EXPECT_EQ(plain.GetValue(), 0.0f);
    VaskAngleControl later;
    EXPECT_TRUE(later.Create(30, 30, 20, 0, 0, 60, 60, frame, kId + 2, &group, 0));
    EXPECT_EQ(later.GetWidth(), 60);
    int x = 0, y = 0;
    later.GetCurPosition(x, y);
    EXPECT_EQ(P(x, y), P(50, 30));
    EXPECT_TRUE(group.log.empty());
}

TEST(VaskAngleControlDeathTest, ThereIsNoClockwiseMode)
{
    // No window is created, as the accessors stop the program on a default dial too. Each
    // EXPECT_DEATH runs its statement in a child process, so the object is still usable for the
    // second one.
    VaskAngleControl d;
    EXPECT_DEATH(d.SetClockwiseVal(true), "VaskAngleControl.*0");
    EXPECT_DEATH(d.GetClockwiseVal(), "VaskAngleControl.*0");
}

} // namespace
