#include <gtest/gtest.h>

#include <cmath>
#include "NavTestSupport.h"

namespace {

TEST(NavUFOModel, ForwardSpeedFollowsTheHeightAboveTheTerrain)
{
    struct Case
    {
        double startHeight, velocity; // looking straight down
        double scale;
    } cases[] = {
        {1000.0, 500.0, 0.5},   // 1000 to 500 halves the speed
        {1000.0, -1000.0, 2.0}, // rising to 2000 doubles it
        {100.0, 300.0, -2.0},   // ending 200 below the terrain reverses it
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("from " + std::to_string(c.startHeight) + " at " + std::to_string(c.velocity));
        NavWorld w(1000.0, 50.0, 1); // a sea, which never counts here
        w.core.SetSimpleTerrainHeight(10.0);
        w.nav.SetModel(NM_UFO1);
        w.Place(Vec3d(0, 1010.0 + c.startHeight, 0), Vec3d(0, -1, 0), Vec3d(1, 0, 0));
        ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, c.velocity, 0.0));
        w.Step(1000);
        EXPECT_NEAR(w.Velocity(FL_VELOCITY), c.velocity * c.scale, 1e-9);
    }
}

TEST(NavUFOModel, AnOrientationStaysFixedInSpaceAroundThePlanet)
{
    NavWorld w;
    w.nav.SetModel(NM_UFO3);
    w.Place(Vec3d(1500, 0, 0), Vec3d(0, 1, 0), Vec3d(1, 0, 0));
    const NavState start = w.State();
    ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 200.0, 0.0));
    w.Step(100, 40);
    const NavState s = w.State();
    EXPECT_GT(s.m_pos.y, 500.0); // travelled along y, so rose above the planet
    ExpectNear(s.m_right, start.m_right, 1e-12);
    ExpectNear(s.m_up, start.m_up, 1e-12);
    EXPECT_GT(w.Velocity(FL_VELOCITY), 200.0); // higher now, so faster
}

} // namespace
