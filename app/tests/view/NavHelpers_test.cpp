/*
 * Pins the constants and enumerator numbers of the navigation code and checks how ground radius
 * and altitudes follow from planet radius, terrain and sea. The altitude calls return results
 * through reference arguments, so the tests preset these to see whether they were written.
 */
#include <gtest/gtest.h>

#include "NavTestSupport.h"

namespace {

TEST(NavHelpers, ConstantsKeepTheirValues)
{
    // This is 6000 times the velocity limit of 299792458 checked below.
    EXPECT_EQ(MAXIMUM_DISTTOCORE, 1798754748000.0);
    EXPECT_EQ(MAXIMUM_PITCH_RATE, 31.41592653589793);
    EXPECT_EQ(NavRateLimit(FL_VELOCITY), 299792458.0);
    EXPECT_EQ(NavRateLimit(FL_AXIS0), 0.0);
    EXPECT_EQ(NavRateLimit(FL_AXIS10), 0.0);
    EXPECT_EQ(static_cast<int>(FL_ALTITUDE), 9);
    EXPECT_EQ(static_cast<int>(VT_SCALEAC_VELOCITY_CLAMPZERO), 20);
    EXPECT_EQ(static_cast<int>(NM_UFO3), 10);
}

TEST(NavHelpers, GroundAndAltitudeWithAndWithoutTheSea)
{
    struct Case
    {
        double seaLevel;
        int hasSea;
        // With radius 1000 and the point at 1050, terrain 20 and sea 10 put the ground at 1020, so
        // 30 is left above ground and 40 above the sea at 1010.
        double terrain; // above the radius
        double ground, aboveGround, aboveSea;
    } cases[] = {
        {10.0, 1, 0.0, 1010.0, 40.0, 40.0},  // sea above the floor, counted
        {10.0, 0, 0.0, 1000.0, 50.0, 50.0},  // not counted: the radius is the sea
        {10.0, 1, 20.0, 1020.0, 30.0, 40.0}, // land above the sea
        {-5.0, 1, 0.0, 1000.0, 50.0, 55.0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("sea " + std::to_string(c.seaLevel) + " flag " + std::to_string(c.hasSea));
        NavWorld w(1000.0, c.seaLevel, c.hasSea);
        w.core.SetSimpleTerrainHeight(c.terrain);
        const Vec3d p(0, 0, 1050.0);
        EXPECT_DOUBLE_EQ(GroundRadius(&w.core, p, c.hasSea != 0), c.ground);
        double g = -1, s = -1;
        GetAltitude(&w.core, p, g, s);
        EXPECT_DOUBLE_EQ(g, c.aboveGround);
        EXPECT_DOUBLE_EQ(s, c.aboveSea);
        // The camera's form measures at the camera.
        ASSERT_TRUE(w.camera()->SetPosition(p, w.ctx()));
        double cg = -1, cs = -1;
        GetAltitude(&w.core, cg, cs);
        EXPECT_DOUBLE_EQ(cg, c.aboveGround);
        EXPECT_DOUBLE_EQ(cs, c.aboveSea);
    }
}

TEST(NavHelpers, AltitudeWritesNothingWithoutCoreOrCamera)
{
    double g = 7, s = 8;
    GetAltitude(nullptr, Vec3d(0, 0, 2000), g, s);
    GetAltitude(nullptr, g, s);
    EXPECT_EQ(g, 7);
    EXPECT_EQ(s, 8);
    NavWorld w;
    Camera *cam = w.core.camera;
    w.core.camera = nullptr;
    // Even the form that is given a position writes nothing when the core has no camera.
    GetAltitude(&w.core, Vec3d(0, 0, 2000), g, s);
    GetAltitude(&w.core, g, s);
    w.core.camera = cam;
    EXPECT_EQ(g, 7);
    EXPECT_EQ(s, 8);
}

} // namespace
