/*
 * Steps a camera through the walking model over a round planet and checks where the eye ends up.
 * Each test places the eye in a NavWorld, sets a velocity on one axis, and lets Step carry it on
 * for a number of milliseconds, optionally repeated. Planet heights are distances from the centre,
 * so an eye at 1002 over ground at 1000 stands 2 high. The model has to be chosen and the eye
 * placed before the velocity is set and the steps run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "NavTestSupport.h"

namespace {

double HeightAboveTerrain(NavWorld &w)
{
    const Vec3d p = w.State().m_pos;
    return p.Length() - w.core.PlanetHeight(p, 1.0);
}

TEST(NavWalkModel, KeepsTheWalkingHeightOverABump)
{
    NavWorld w;
    // A bump 30 high around longitude 0.3 (the terrain is asked along the eye's line).
    w.core.SetPlanetHeightFunction([](const Vec3d &p, double) {
        // The longitude is scaled by the bump's width of 0.05, so the ground is 1030 at 0.3 and
        // has fallen to about 1011 at 0.35.
        const double lon = std::atan2(p.y, p.x);
        const double x = (lon - 0.3) / 0.05;
        return 1000.0 + 30.0 * std::exp(-x * x);
    });
    w.nav.SetModel(NM_WALK);
    w.Place(Vec3d(1002, 0, 0), Vec3d(0, 1, 0), Vec3d(1, 0, 0));
    // 50 a second for 180 steps of 50 ms is a path of about 450, or some 0.45 radians at this
    // radius, enough to cross the bump.
    ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 50.0, 0.0));
    double highest = 0;
    for (int i = 0; i < 180; ++i)
    {
        w.Step(50);
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_NEAR(HeightAboveTerrain(w), 2.0, 1e-9);
        highest = std::max(highest, w.State().m_pos.Length());
    }
    EXPECT_GT(std::atan2(w.State().m_pos.y, w.State().m_pos.x), 0.35); // went over the bump
    EXPECT_GT(highest, 1031.0);
}

TEST(NavWalkModel, StepDownNeverTakesTheEyeUnderOne)
{
    NavWorld w;
    w.nav.SetModel(NM_WALK);
    w.Place(Vec3d(0, 0, 1002), Vec3d(1, 0, 0), Vec3d(0, 0, 1));
    ASSERT_TRUE(w.nav.SetControlVector(FL_ALTITUDE, VT_SET_VELOCITY, -0.625 * 2.0, 0.0));
    w.Step(400);
    EXPECT_NEAR(HeightAboveTerrain(w), 1.5, 1e-9);
    w.Step(100, 30);
    EXPECT_NEAR(HeightAboveTerrain(w), 1.0, 1e-12);
    // Starting up again at 10 a second for 500 ms must give 1 + 5 = 6, so the descent blocked at
    // 1.0 may not be stored up anywhere.
    ASSERT_TRUE(w.nav.SetControlVector(FL_ALTITUDE, VT_SET_VELOCITY, 10.0, 0.0));
    w.Step(500);
    EXPECT_NEAR(HeightAboveTerrain(w), 6.0, 1e-9);
}

TEST(NavWalkModel, AQuarterOfTheWayRoundKeepsTheViewLevel)
{
    for (unsigned dt : {20u, 100u})
    {
        SCOPED_TRACE("step " + std::to_string(dt));
        NavWorld w;
        w.nav.SetModel(NM_WALK);
        w.Place(Vec3d(1002, 0, 0), Vec3d(0, 1, 0), Vec3d(1, 0, 0));
        ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 100.0, 0.0));
        const double quarter = kPi / 2 * 1002.0;
        int steps = 0;
        // The margin of 1e-9 absorbs rounding at the end, and the step limit keeps a camera that
        // stands still from looping for ever.
        while (std::atan2(w.State().m_pos.y, w.State().m_pos.x) < kPi / 2 - 1e-9 && steps < 100000)
        {
            w.Step(dt);
            ++steps;
            const NavState s = w.State();
            ASSERT_NEAR(s.m_up.Normalized().Dot(s.m_pos.Normalized()), 1.0, 1e-9);
            ASSERT_NEAR(Elevation(s), 0.0, 1e-9);
        }
        EXPECT_NEAR(steps * 100.0 * dt / 1000.0, quarter, 100.0 * dt / 1000.0 + 2.0);
        const NavState s = w.State();
        EXPECT_NEAR(s.m_pos.Length(), 1002.0, 1e-9);
        ExpectNear(s.m_right.Normalized(), Vec3d(0, 0, -1), 1e-9); // right keeps pointing south
    }
}

TEST(NavWalkModel, TheSeaFlagChoosesSeaSurfaceOrSeaFloor)
{
    struct Case
    {
        int hasSea;
        double startEye, endEye;
    } cases[] = {
        {1, 1022.0, 1012.0}, // 2 above the land, then 2 above the sea at 1010
        {0, 1022.0, 992.0},  // 2 above the land, then 2 above the floor at 990
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("sea flag " + std::to_string(c.hasSea));
        NavWorld w(1000.0, 10.0, c.hasSea);
        // Land at 1020 up to longitude 0.05, a sea floor at 990 beyond it.
        w.core.SetPlanetHeightFunction(
            [](const Vec3d &p, double) { return std::atan2(p.y, p.x) < 0.05 ? 1020.0 : 990.0; });
        w.nav.SetModel(NM_WALK);
        w.Place(Vec3d(c.startEye, 0, 0), Vec3d(0, 1, 0), Vec3d(1, 0, 0));
        ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 20.0, 0.0));
        // One second at 20 covers about 0.02 radians, still over land; the 30 steps below bring it
        // to about 0.08, past the coast at 0.05.
        w.Step(100, 10);
        ASSERT_LT(std::atan2(w.State().m_pos.y, w.State().m_pos.x), 0.05);
        EXPECT_NEAR(w.State().m_pos.Length(), c.startEye, 1e-9);
        w.Step(100, 30);
        ASSERT_GT(std::atan2(w.State().m_pos.y, w.State().m_pos.x), 0.05);
        EXPECT_NEAR(w.State().m_pos.Length(), c.endEye, 1e-9);
    }
}

TEST(NavWalkModel, WithoutACoreOnlyTheBasePipelineRuns)
{
    NavWorld w;
    w.nav.SetModel(NM_WALK);
    w.Place(Vec3d(0, 0, 1005), Vec3d(1, 0, 0), Vec3d(0, 0, 1));
    w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 10.0, 0.0);
    w.nav.Step(0, 100, nullptr); // no core: only the base pipeline
    ExpectNear(w.nav.GetActualState().m_pos, Vec3d(1, 0, 1005), 1e-12);
}

} // namespace
