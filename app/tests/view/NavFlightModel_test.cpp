#include <gtest/gtest.h>

#include <cmath>
#include "NavTestSupport.h"

namespace {

constexpr double kTenDegrees = 0.1745329277777778;

// A big planet, so the curvature of a short flight is negligible beside the
// turns measured.
constexpr double kBigRadius = 1e7;

// Rolled by 90 degrees: flying north over (R + h, 0, 0) with the right vector down.
void PlaceRolled(NavWorld &w, double h)
{
    const Vec3d pos(kBigRadius + h, 0, 0);
    w.Place(pos, Vec3d(0, 0, 1), Vec3d(0, 1, 0));
    ASSERT_NEAR(w.State().m_right.Dot(pos.Normalized()), -1.0, 1e-15);
}

TEST(NavFlightModel, ALevelCameraFliesStraight)
{
    NavWorld w(kBigRadius);
    w.nav.SetModel(NM_FLY2);
    w.Place(Vec3d(kBigRadius + 1000, 0, 0), Vec3d(0, 0, 1), Vec3d(1, 0, 0));
    ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 10.0, 0.0));
    w.Step(100, 50);
    EXPECT_NEAR(Elevation(w.State()), 0.0, 1e-12);
    EXPECT_NEAR(w.State().m_pos.Length(), kBigRadius + 1000, 1e-3);
    EXPECT_NEAR(w.State().m_pos.z, 50.0, 1e-6);
}

TEST(NavFlightModel, ABankedCameraDropsItsNoseAtTheStatedRate)
{
    struct Case
    {
        double v;
        unsigned dt;
        int steps;
        double drop; // radians after the run
    } cases[] = {
        {10.0, 1000, 1, kTenDegrees * 0.5}, // 5 degrees per second at v = 10
        {10.0, 100, 10, kTenDegrees * 0.5}, // the same in ten steps
        {30.0, 500, 2, kTenDegrees * 0.75},
        {0.0, 1000, 1, 0.0},
    };
    for (NAVIGATION_MODEL mode : {NM_FLY1, NM_FLY3, NM_UFO2})
    {
        for (const Case &c : cases)
        {
            SCOPED_TRACE("mode " + std::to_string(mode) + " v " + std::to_string(c.v) + " dt " + std::to_string(c.dt));
            NavWorld w(kBigRadius);
            w.nav.SetModel(mode);
            w.nav.GetCurrentModel()->SetMouseState(true); // no auto-level in NM_FLY1
            PlaceRolled(w, 1e6);
            ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, c.v, 0.0));
            w.Step(c.dt, c.steps);
            // The free-floating speed follows the height, which barely changes here.
            EXPECT_NEAR(-Elevation(w.State()), c.drop, 1e-5);
            EXPECT_NEAR(w.State().m_right.Length(), 1.0, 1e-12);
        }
    }
}

TEST(NavFlightModel, TheNoseNeverDropsPastStraightDown)
{
    NavWorld w(kBigRadius);
    w.nav.SetModel(NM_FLY2);
    const Vec3d pos(kBigRadius + 1e6, 0, 0);
    // 0.01 radians short of straight down, the right vector level along y... so
    // it is rolled by 90 degrees against the view's own level right vector.
    const double e = 0.01;
    const Vec3d view(-std::cos(e), 0, std::sin(e));
    NavState s;
    s.m_pos = pos;
    s.m_right = Vec3d(std::sin(e), 0, std::cos(e)); // in the vertical plane of the view
    s.m_up = s.m_right.Cross(view);
    ASSERT_NEAR(ViewOf(s).Dot(view), 1.0, 1e-12);
    w.PlaceState(s);
    ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 1000.0, 0.0));
    w.Step(1000);
    const NavState after = w.State();
    EXPECT_NEAR(ViewOf(after).Dot(-after.m_pos.Normalized()), 1.0, 1e-6); // straight down, not past
    // Looking straight down has no bank to measure: further steps stay finite and straight down.
    w.Step(1000, 3);
    ExpectFinite(w.State());
    EXPECT_NEAR(ViewOf(w.State()).Dot(-w.State().m_pos.Normalized()), 1.0, 1e-6);
}

TEST(NavFlightModel, BankedBackwardsFlightNearMinusTenStaysFinite)
{
    for (NAVIGATION_MODEL mode : {NM_FLY1, NM_FLY2, NM_UFO1})
    {
        for (double v : {-9.999999999, -10.0, -10.000000001, -1000.0})
        {
            SCOPED_TRACE("mode " + std::to_string(mode) + " v " + std::to_string(v));
            NavWorld w(kBigRadius);
            w.nav.SetModel(mode);
            PlaceRolled(w, 1e6);
            ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, v, 0.0));
            const Vec3d view = ViewOf(w.State());
            w.Step(100, 10);
            ExpectFinite(w.State());
            // No nose drop flying backwards; the free-floating view stays fixed in space.
            if (mode == NM_UFO1)
                ExpectNear(ViewOf(w.State()), view, 1e-12);
            else
                EXPECT_NEAR(Elevation(w.State()), 0.0, 1e-12);
        }
    }
}

TEST(NavFlightModel, LookingStraightDownOrUpStaysFiniteInEveryModel)
{
    for (NAVIGATION_MODEL mode : {NM_WALK, NM_FLY1, NM_FLY2, NM_UFO3})
    {
        for (double sign : {1.0, -1.0})
        {
            SCOPED_TRACE("mode " + std::to_string(mode) + " sign " + std::to_string(sign));
            NavWorld w;
            w.nav.SetModel(mode);
            w.Place(Vec3d(0, 0, 1500), Vec3d(0, 0, -sign), Vec3d(0, 1, 0));
            ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 10.0, 0.0));
            ASSERT_TRUE(w.nav.SetControlVector(FL_ROLL, VT_SET_VELOCITY, 0.5, 0.0));
            w.Step(100, 20);
            ExpectFinite(w.State());
            EXPECT_NEAR(w.State().m_up.Length(), 1.0, 1e-9);
        }
    }
}

double Tilt(const NavState &s)
{
    return SafeAcos(s.m_up.Normalized().Dot(s.m_pos.Normalized()));
}

TEST(NavFlightModel, OnlyTheFirstVariantLevelsAndDampsAndOnlyWithTheMouseReleased)
{
    struct Case
    {
        NAVIGATION_MODEL mode;
        bool mouse;
        bool levels;
    } cases[] = {
        {NM_FLY1, false, true},
        {NM_FLY1, true, false},
        {NM_FLY2, false, false},
        {NM_FLY3, false, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.mouse ? " mouse held" : " mouse released"));
        // Tilted by 0.3 radians about the view direction, at rest.
        NavWorld w;
        w.nav.SetModel(c.mode);
        w.nav.GetCurrentModel()->SetMouseState(c.mouse);
        const double tilt = 0.3;
        w.Place(Vec3d(2000, 0, 0), Vec3d(0, 1, 0), Vec3d(std::cos(tilt), 0, std::sin(tilt)));
        ASSERT_NEAR(Tilt(w.State()), tilt, 1e-12);
        w.Step(1000);
        EXPECT_NEAR(Tilt(w.State()), c.levels ? tilt * 0.9 : tilt, 1e-9); // a tenth per second
        w.Step(500);
        EXPECT_NEAR(Tilt(w.State()), c.levels ? tilt * 0.9 * 0.95 : tilt, 1e-9);

        // The turn rates shrink by 5 % per step whatever the step's length.
        w.nav.SetControlVector(FL_PITCH, VT_SET_VELOCITY, 1e-3, 0.0);
        w.nav.SetControlVector(FL_YAW, VT_SET_VELOCITY, -2e-3, 0.0);
        w.nav.SetControlVector(FL_ROLL, VT_SET_VELOCITY, 3e-3, 0.0);
        w.Step(10);
        w.Step(700);
        w.Step(1);
        const double k = c.levels ? 0.95 * 0.95 * 0.95 : 1.0;
        EXPECT_NEAR(w.Velocity(FL_PITCH), 1e-3 * k, 1e-15);
        EXPECT_NEAR(w.Velocity(FL_YAW), -2e-3 * k, 1e-15);
        EXPECT_NEAR(w.Velocity(FL_ROLL), 3e-3 * k, 1e-15);
        ExpectFinite(w.State());
    }
}

TEST(NavFlightModel, KeepsItsAttitudeToTheHorizonAroundThePlanet)
{
    NavWorld w;
    w.nav.SetModel(NM_FLY3);
    // Climbing at 0.2 radians, flying north from above the equator.
    const double climb = 0.2;
    w.Place(Vec3d(1500, 0, 0), Vec3d(std::sin(climb), 0, std::cos(climb)), Vec3d(std::cos(climb), 0, -std::sin(climb)));
    ASSERT_NEAR(Elevation(w.State()), climb, 1e-12);
    ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 100.0, 0.0));
    w.Step(100, 30);
    EXPECT_NEAR(Elevation(w.State()), climb, 1e-9);
    EXPECT_GT(w.State().m_pos.z, 250.0);
}

} // namespace

namespace {

TEST(NavFlightModel, RoundingNeverTakesAnAngleOutOfItsRange)
{
    EXPECT_EQ(SafeAcos(1.0 + 1e-15), 0.0);
    EXPECT_EQ(SafeAcos(-1.0 - 1e-15), std::acos(-1.0));
    EXPECT_DOUBLE_EQ(SafeAcos(0.5), std::acos(0.5));
}

TEST(NavFlightModel, AnUpsideDownCameraRightsItselfWithoutInvalidNumbers)
{
    for (double off : {1e-6, 1e-9, 0.0})
    {
        SCOPED_TRACE("off " + std::to_string(off));
        NavWorld w;
        w.nav.SetModel(NM_FLY1);
        w.nav.GetCurrentModel()->SetMouseState(false);
        w.Place(Vec3d(2000, 0, 0), Vec3d(0, 1, 0), Vec3d(-std::cos(off), 0, std::sin(off)));
        const double before = SafeAcos(w.State().m_up.Normalized().Dot(Vec3d(1, 0, 0)));
        w.Step(1000, 3);
        ExpectFinite(w.State());
        const double after = SafeAcos(w.State().m_up.Normalized().Dot(w.State().m_pos.Normalized()));
        EXPECT_LE(after, before + 1e-12);
        if (off > 1e-7)
        {
            EXPECT_NEAR(after, before * 0.9 * 0.9 * 0.9, 1e-6);
        }
    }
}

} // namespace
