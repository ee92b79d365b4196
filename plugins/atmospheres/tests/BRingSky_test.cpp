/*
 * Checks a backdrop that adds the colour of a flat ring in the plane x = 0 to that of a
 * surrounding sphere. Most tests set an eye on a TestCamera and a direction in a FunContext, call
 * Shade, then look at both the returned colour and the point left in the context. The ring radii
 * are held twice, as parameters and as the cached members that Shade uses, so a changed parameter
 * has no effect on the ring until Update is called for it. The rays are chosen so that the radius
 * at which they cross the plane can be worked out by hand.
 */
#include "BRingSky.h"

#include "AtmosPlugs.h"
#include "AtmosTestSupport.h"

namespace {

TEST(BRingSky, IdentityAndParameterTable) {
  BRingSky sky;
  EXPECT_EQ(sky.UniqueID(), 0x50003u);
  EXPECT_EQ(sky.ObjectType(), OTYPE_BACKDROP);
  EXPECT_EQ(sky.ClassName(), "Sky With Rings");
  CheckParamTable(sky, "Sky With Rings",
                  {{"Sky Height", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Sky Color", PTYPE_COLOR, 1, 14, 0, false, 0, 0},
                   {"Inner Ring Radius", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Outer Ring Radius", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Ring Color", PTYPE_COLOR, 1, 14, 0, false, 0, 0}});
  EXPECT_EQ(sky.params[0]->GetDouble(Dc()), 6100000.0);
  EXPECT_EQ(sky.params[1]->GetColor(Dc()), Color(0, 0, 1));
  EXPECT_EQ(sky.params[2]->GetDouble(Dc()), 9000000.0);
  EXPECT_EQ(sky.params[3]->GetDouble(Dc()), 13000000.0);
  EXPECT_EQ(sky.params[4]->GetColor(Dc()), Color(0.5, 0.3, 0.05));
  // The cached radii must already match the defaults after construction, with no Update call.
  EXPECT_EQ(sky.innerRadius, 9000000.0);
  EXPECT_EQ(sky.outerRadius, 13000000.0);
}

TEST(BRingSky, FactoryIsHiddenAndAgreesWithItsObject) {
  CheckFactory<BRingSkyPlug>(0x50003, OTYPE_BACKDROP, "Sky with Rings", 1);
}

struct RayCase {
  const char *what;
  Vec3d eye, dir;
  Color expected;
  Vec3d pointAfter;  // where the context's point is left
};

// Sphere of radius 6100000, ring from 9000000 to 13000000 in x = 0, sky
// (0, 0, 1), ring (0.5, 0.3, 0.05).
TEST(BRingSky, SphereRingAndPlaneCases) {
  // Ring and sky add up channel by channel without clamping: (0, 0, 1) + (0.5, 0.3, 0.05) gives a
  // blue of 1.05.
  const Color sky(0, 0, 1), both(0.5, 0.3, 1.05), black(0, 0, 0);
  const Vec3d untouched(7, 7, 7);
  // From x = 1000000 a direction (-1, 0, k) reaches x = 0 after 1000000 steps, at z = k x 1000000.
  // So k = 9 and k = 13 land exactly on the two radii, which count as ring, while 8.5 and 13.5
  // fall outside. In the first case the point is the sphere's far side, x = -6100000, not the
  // nearer crossing.
  const RayCase cases[] = {
      {"outside, through the centre: r = 0", Vec3d(20000000, 0, 0), Vec3d(-1, 0, 0), sky, Vec3d(-6100000, 0, 0)},
      {"ring at the inner radius", Vec3d(1000000, 0, 0), Vec3d(-1, 0, 9), both, Vec3d(0, 0, 9000000)},
      {"ring at the outer radius", Vec3d(1000000, 0, 0), Vec3d(-1, 0, 13), both, Vec3d(0, 0, 13000000)},
      {"inside the inner radius", Vec3d(1000000, 0, 0), Vec3d(-1, 0, 8.5), sky, Vec3d()},
      {"beyond the outer radius", Vec3d(1000000, 0, 0), Vec3d(-1, 0, 13.5), sky, Vec3d()},
      {"parallel to the ring plane", Vec3d(1000000, 0, 0), Vec3d(0, 0, 1), sky,
       Vec3d(1000000, 0, std::sqrt(6100000.0 * 6100000.0 - 1e12))},
      {"ring plane behind the eye", Vec3d(1000000, 0, 0), Vec3d(1, 0, 10), sky, Vec3d()},
      {"zero direction", Vec3d(1000000, 0, 0), Vec3d(0, 0, 0), black, untouched},
      {"tiny direction", Vec3d(1000000, 0, 0), Vec3d(1e-6, 0, 0), black, untouched},
      {"sphere behind the eye", Vec3d(20000000, 0, 0), Vec3d(1, 0, 0), black, untouched},
      {"sphere missed", Vec3d(20000000, 0, 0), Vec3d(0, 1, 0), black, untouched},
  };
  for (const RayCase &c : cases) {
    SCOPED_TRACE(c.what);
    BRingSky ringSky;
    TestCamera camera;
    camera.eye = c.eye;
    FunContext ctx;
    ctx.camera = &camera;
    ctx.dir = c.dir;
    ctx.point = untouched;
    ctx.dP = 0.5;
    Color got = ringSky.Shade(&ctx);
    ExpectColour(got, c.expected.r, c.expected.g, c.expected.b);
    // A default Vec3d() in the table means that the resulting point is not checked for that case.
    if (c.pointAfter != Vec3d()) {
      EXPECT_NEAR(ctx.point.x, c.pointAfter.x, 1e-6);
      EXPECT_NEAR(ctx.point.y, c.pointAfter.y, 1e-6);
      EXPECT_NEAR(ctx.point.z, c.pointAfter.z, 1e-6);
    }
    EXPECT_EQ(ctx.dP, 0.5);
  }
}

// Seen from inside the sphere every direction meets it: at least the sky.
TEST(BRingSky, EyeInsideTheSphereAlwaysSeesTheSky) {
  BRingSky ringSky;
  TestCamera camera;
  // 100000 below the sphere's top, so going up the surface is near and going down it is 12100000
  // away; both must be found ahead of the eye.
  camera.eye = Vec3d(0, 6000000, 0);
  FunContext ctx;
  ctx.camera = &camera;
  for (Vec3d d : {Vec3d(0, 1, 0), Vec3d(0, -1, 0), Vec3d(0.3, 0.2, -0.9), Vec3d(0, 0, 1), Vec3d(-1, 0, 0)}) {
    ctx.dir = d;
    Color c = ringSky.Shade(&ctx);
    // A lower bound, since a ring hit would add its own blue to the sky's 1.
    EXPECT_GE(c.b, 1.0);
    EXPECT_NEAR(ctx.point.Length(), 6100000.0, 1e-6) << d.x << " " << d.y << " " << d.z;
  }
}

// The ring colour is read at the ring point, the sky colour at the sphere.
TEST(BRingSky, ColoursAreReadWhereTheyAreSeen) {
  // Scale 0 makes both generators return black; what matters here is the points and contexts they
  // record.
  RecordingColour skyGen(0.0), ringGen(0.0);
  BRingSky ringSky;
  ASSERT_TRUE(ringSky.params[BRingSky::kSkyColor]->SetFunction(&skyGen));
  ASSERT_TRUE(ringSky.params[BRingSky::kRingColor]->SetFunction(&ringGen));
  TestCamera camera;
  camera.eye = Vec3d(1000000, 0, 0);
  FunContext ctx;
  ctx.camera = &camera;
  // Crosses x = 0 at z = 10000000, between the radii, so both colours are evaluated.
  ctx.dir = Vec3d(-1, 0, 10);
  ctx.dP = 2.0;
  ringSky.Shade(&ctx);
  ASSERT_EQ(skyGen.points.size(), 1u);
  ASSERT_EQ(ringGen.points.size(), 1u);
  EXPECT_NEAR(skyGen.points[0].Length(), 6100000.0, 1e-6);
  EXPECT_EQ(ringGen.points[0], Vec3d(0, 0, 10000000));
  // The ring colour is evaluated in the caller's own context with its spacing unchanged, and the
  // camera is not asked for a new one.
  EXPECT_EQ(ringGen.contexts[0], &ctx);
  EXPECT_EQ(ringGen.spacings[0], 2.0);
  EXPECT_TRUE(camera.spacingAsked.empty());
  // The generators are locals of this test, so the parameters let go of them before the sky is
  // destroyed.
  ringSky.params[BRingSky::kSkyColor]->SetFunction(nullptr);
  ringSky.params[BRingSky::kRingColor]->SetFunction(nullptr);
}

// The radii Shade uses follow the parameters on Update(2), Update(3) and
// Update(-1) only.
TEST(BRingSky, CachesFollowTheirUpdatesOnly) {
  BRingSky ringSky;
  SetParam(ringSky, BRingSky::kInnerRadius, 1000.0);
  SetParam(ringSky, BRingSky::kOuterRadius, 2000.0);
  // 0, 1 and 4 are the other parameters; 5 and -2 match no parameter, and -2 must not be taken for
  // the "all" value -1.
  for (int other : {0, 1, 4, 5, -2}) {
    ringSky.Update(other, Dc());
    EXPECT_EQ(ringSky.innerRadius, 9000000.0) << other;
    EXPECT_EQ(ringSky.outerRadius, 13000000.0) << other;
  }
  // Still the old ring: a ray meeting x = 0 at r = 10000000 shows it.
  TestCamera camera;
  camera.eye = Vec3d(1000000, 0, 0);
  FunContext ctx;
  ctx.camera = &camera;
  ctx.dir = Vec3d(-1, 0, 10);
  ExpectColour(ringSky.Shade(&ctx), 0.5, 0.3, 1.05);

  // Refreshes the outer radius alone, leaving 9000000 to 2000, a range that no crossing can
  // satisfy.
  ringSky.Update(3, Dc());
  EXPECT_EQ(ringSky.innerRadius, 9000000.0);
  EXPECT_EQ(ringSky.outerRadius, 2000.0);
  ExpectColour(ringSky.Shade(&ctx), 0, 0, 1);  // inner above outer: no ring
  ringSky.Update(2, Dc());
  EXPECT_EQ(ringSky.innerRadius, 1000.0);

  SetParam(ringSky, BRingSky::kInnerRadius, 5e6);
  SetParam(ringSky, BRingSky::kOuterRadius, 2e7);
  // One call refreshes both radii, and the crossing at 10000000 lies between 5000000 and 20000000,
  // so the ring shows again.
  ringSky.Update(-1, Dc());
  EXPECT_EQ(ringSky.innerRadius, 5e6);
  EXPECT_EQ(ringSky.outerRadius, 2e7);
  ExpectColour(ringSky.Shade(&ctx), 0.5, 0.3, 1.05);
}

}  // namespace
