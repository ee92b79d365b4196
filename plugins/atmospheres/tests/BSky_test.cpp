/*
 * Checks the sky backdrop's identity, parameter defaults and factory, then how Shade picks the
 * point at which its colour is evaluated. The shading tests plug a recording generator into the
 * colour parameter, call Shade, and read back the points, spacings and contexts it was given.
 */
#include "BSky.h"

#include "AtmosPlugs.h"
#include "AtmosTestSupport.h"

namespace {

TEST(BSky, IdentityAndParameterTable) {
  BSky sky;
  EXPECT_EQ(sky.UniqueID(), 0x50002u);
  EXPECT_EQ(sky.ObjectType(), OTYPE_BACKDROP);
  EXPECT_EQ(sky.ClassName(), "Simple Sky");
  CheckParamTable(
      sky, "Simple Sky",
      {{"Sky Height", PTYPE_DOUBLE, 0, 14, 1, false, 0, 0}, {"Sky Color", PTYPE_COLOR, 1, 14, 0, false, 0, 0}});
  EXPECT_EQ(sky.params[BSky::kSkyHeight]->GetDouble(Dc()), 10000000.0);
  EXPECT_EQ(sky.params[BSky::kSkyColor]->GetColor(Dc()), Color(0, 0, 0));
}

TEST(BSky, FactoryAgreesWithItsObject) { CheckFactory<BSkyPlug>(0x50002, OTYPE_BACKDROP, "Simple Sky", 0); }

// The colour is evaluated in a copy of the context at height x direction,
// with the camera's spacing there; the caller's context stays as it was.
TEST(BSky, ColourIsEvaluatedAtTheSkyPointInACopy) {
  // The scale brings the expected height of 1e7 back to 1.0, the blue value checked below.
  RecordingColour gen(1e-7);
  BSky sky;
  ASSERT_TRUE(sky.params[BSky::kSkyColor]->SetFunction(&gen));
  TestCamera camera;
  camera.eye = Vec3d(6400000.0, 5.0, -3.0);
  FunContext ctx;
  ctx.camera = &camera;
  ctx.dir = Vec3d(0, 0, 1);
  ctx.point = Vec3d(1, 2, 3);
  ctx.dP = 0.125;
  Color c = sky.Shade(&ctx);
  // Asserted, not just expected, because the checks below index the first entry.
  ASSERT_EQ(gen.points.size(), 1u);
  EXPECT_EQ(gen.points[0], Vec3d(0, 0, 10000000.0));
  ASSERT_EQ(camera.spacingAsked.size(), 1u);
  EXPECT_EQ(camera.spacingAsked[0], Vec3d(0, 0, 10000000.0));
  // That is 10000.25, so the caller's 0.125 cannot pass for it.
  EXPECT_EQ(gen.spacings[0], 0.001 * 10000000.0 + 0.25);
  EXPECT_NE(gen.contexts[0], &ctx);
  ExpectColour(c, 0, 0, 1.0);
  EXPECT_EQ(ctx.point, Vec3d(1, 2, 3));
  EXPECT_EQ(ctx.dP, 0.125);
  EXPECT_EQ(ctx.dir, Vec3d(0, 0, 1));
  // The generator is a local of this test, so it is detached before either object goes away.
  sky.params[BSky::kSkyColor]->SetFunction(nullptr);
}

// Only the direction (each component times the height) places the point,
// never the eye.
TEST(BSky, PointDependsOnTheDirectionAndHeightOnly) {
  RecordingColour gen;
  BSky sky;
  ASSERT_TRUE(sky.params[BSky::kSkyColor]->SetFunction(&gen));
  SetParam(sky, BSky::kSkyHeight, 5.0);
  TestCamera camera;
  FunContext ctx;
  ctx.camera = &camera;
  // Deliberately not unit length (4.5): normalizing it inside Shade would change the expected
  // colour.
  ctx.dir = Vec3d(0.5, -2.0, 4.0);
  for (Vec3d eye : {Vec3d(0, 0, 0), Vec3d(1e6, -1e6, 3)}) {
    camera.eye = eye;
    Color c = sky.Shade(&ctx);
    // With the default scale the colour is the point itself: 5 x (0.5, -2, 4).
    ExpectColour(c, 2.5, -10.0, 20.0);
  }
  EXPECT_EQ(gen.points.size(), 2u);
  sky.params[BSky::kSkyColor]->SetFunction(nullptr);
}

TEST(BSky, PlainColourWithoutAGenerator) {
  BSky sky;
  SetParam(sky, BSky::kSkyColor, Color(0.2, 0.4, 0.6));
  TestCamera camera;
  FunContext ctx;
  ctx.camera = &camera;
  EXPECT_EQ(sky.Shade(&ctx), Color(0.2, 0.4, 0.6));
}

}  // namespace
