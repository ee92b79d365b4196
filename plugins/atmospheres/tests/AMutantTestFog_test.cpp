#include "AMutantTestFog.h"

#include "AtmosGL.h"
#include "AtmosPlugs.h"

namespace {

TEST(AMutantTestFog, IdentityAndParameterTable) {
  AMutantTestFog f;
  EXPECT_EQ(f.UniqueID(), 0x50005u);
  EXPECT_EQ(f.ObjectType(), OTYPE_ATMOSPHERE);
  EXPECT_EQ(f.ClassName(), "_Mutant Test Fog");
  CheckParamTable(f, "_Mutant Test Fog",
                  {{"Atmosphere Radius", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Atmosphere Scale", PTYPE_DOUBLE, 1, 14, 0, false, 0, 0},
                   {"Atmosphere Color", PTYPE_COLOR, 1, 14, 0, false, 0, 0},
                   {"Color Perspective", PTYPE_COLOR, 1, 14, 0, false, 0, 0}});
  FunContext *dc = Dc();
  EXPECT_EQ(f.params[0]->GetDouble(dc), 6100000.0);
  EXPECT_EQ(f.params[1]->GetDouble(dc), 6.5e-07);
  EXPECT_EQ(f.params[2]->GetColor(dc), Color(0.85, 0.84, 0.85));
  EXPECT_EQ(f.params[3]->GetColor(dc), Color(2.0, 5.0, 30.0));
}

TEST(AMutantTestFog, FactoryIsHiddenAndAgreesWithItsObject) {
  CheckFactory<AMutantTestFogPlug>(0x50005, OTYPE_ATMOSPHERE, "_Mutant Test Fog", 1);
}

// Any colour comes back with its r, g and b and alpha 1, whatever the
// lights and the parameters; a miss ray passes too.
TEST(AMutantTestFog, PassesTheColourWithAlphaOne) {
  TestCamera camera;
  TList<Light *> lights;
  TestLight distant(Color(1, 1, 1), Vec3d(0, 0, -1));
  lights.Append(&distant);
  FunContext ctx;
  ctx.camera = &camera;
  ctx.lights = &lights;
  AMutantTestFog f;
  SetParam(f, AMutantTestFog::kAtmosphereScale, 1e9);
  SetParam(f, AMutantTestFog::kAtmosphereColor, Color(0, 0, 0));
  for (const Vec3d &p : {Vec3d(1, 2, 3), Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss)}) {
    ctx.point = p;
    for (const ColorA &c : {ColorA(0.1, 0.2, 0.3, 0.0), ColorA(-1, 2, 1e10, 0.5), ColorA(0, 0, 0, 1)}) {
      ColorA col = c;
      f.Fog(&ctx, col);
      EXPECT_EQ(col, ColorA(c.r, c.g, c.b, 1.0));
    }
  }
}

// The four parameters are read at every call, with the call's context (a
// generator sees it).
TEST(AMutantTestFog, ReadsItsFourParametersAtEachCall) {
  RecordingColour radius(2.0), scale(3.0), colour(0.5), perspective(0.25);
  AMutantTestFog f;
  ASSERT_TRUE(f.params[AMutantTestFog::kAtmosphereRadius]->SetFunction(&radius));
  ASSERT_TRUE(f.params[AMutantTestFog::kAtmosphereScale]->SetFunction(&scale));
  ASSERT_TRUE(f.params[AMutantTestFog::kAtmosphereColor]->SetFunction(&colour));
  ASSERT_TRUE(f.params[AMutantTestFog::kColorPerspective]->SetFunction(&perspective));
  TestCamera camera;
  FunContext ctx;
  ctx.camera = &camera;
  for (const Vec3d &p : {Vec3d(1, 0, 0), Vec3d(0, 4, 0), Vec3d(0, 0, 8)}) {
    SCOPED_TRACE(p.Length());
    ctx.point = p;
    ColorA col(0.1, 0.2, 0.3, 0.4);
    f.Fog(&ctx, col);
    EXPECT_EQ(f.radius, 2.0 * p.Length());
    EXPECT_EQ(f.scale, 3.0 * p.Length());
    EXPECT_EQ(f.atmosphereColor, Color(0.5 * p.x, 0.5 * p.y, 0.5 * p.z));
    EXPECT_EQ(f.colorPerspective, Color(0.25 * p.x, 0.25 * p.y, 0.25 * p.z));
    EXPECT_EQ(colour.contexts.back(), &ctx);
  }
  EXPECT_EQ(radius.points.size(), 3u);
  EXPECT_EQ(colour.points.size(), 3u);
  for (int i = 0; i < f.numParams; ++i) f.params[i]->SetFunction(nullptr);
  // No context is a programming error: it stops a debug build; a release
  // build reads nothing.
  EXPECT_DEBUG_DEATH(f.UpdateRayParameters(nullptr), "fc");
  EXPECT_EQ(f.radius, 2.0 * 8.0);
}

using AMutantTestFogGL = AtmosGLTest;

// GL_EXP of the fixed density in the "Atmosphere Color" with alpha 1; without
// a context a debug build stops and a release build sets nothing.
TEST_F(AMutantTestFogGL, FixedExponentialFogInTheAtmosphereColour) {
  AMutantTestFog f;
  ScrambleFog();
  f.GLSetup(Dc());
  const float defaults[4] = {0.85f, 0.84f, 0.85f, 1.0f};
  ExpectFog(GL_EXP, 1.3862944e-9f, defaults);
  ExpectFixedFog(f, AMutantTestFog::kAtmosphereColor, Color(0.25, 0.5, 1.0));
  ScrambleFog();
  EXPECT_DEBUG_DEATH(f.GLSetup(nullptr), "fc");
  const float scrambled[4] = {0.5f, 0.25f, 0.125f, 0.0f};
  ExpectFog(GL_LINEAR, 3.0f, scrambled);
}

}  // namespace
