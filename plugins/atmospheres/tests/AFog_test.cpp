/*
 * Checks the basic fog: how far it pulls a ray's colour toward the fog colour with distance from
 * the eye, and the OpenGL fog state it sets. The colour tests place a point along one fixed ray,
 * run Fog on a colour and compare the result with fractions worked out here from ln 2. The OpenGL
 * tests spoil or preset the state, run GLSetup and read it back.
 */
#include "AFog.h"

#include "AtmosGL.h"
#include "AtmosPlugs.h"
#include "AtmosTestSupport.h"
#include "WxTestApp.h"

namespace {

// Cut to eight decimals, so exp(-kLn2) is 0.50000000028 and not 0.5; the tolerances of 1e-12 below
// depend on these digits.
constexpr double kLn2 = 0.69314718;

// The context points at the camera beside it, so a copied scene would still look through the first
// one's camera.
struct FogScene {
  TestCamera camera;
  FunContext ctx;
  FogScene() {
    camera.eye = Vec3d(100.0, -200.0, 300.0);
    ctx.camera = &camera;
    // A unit vector (0.36 + 0.64 = 1), so the d given to At is the true distance from the eye.
    ctx.dir = Vec3d(0, 0.6, 0.8);
    ctx.dP = 0.5;
  }
  // The point at distance d from the eye along the ray.
  void At(double d) { ctx.point = camera.eye + ctx.dir * d; }
};

// f is the fraction of c that is kept: at f = 0.5, red 0.8 in fog of red 0.1 gives 0.4 + 0.05 =
// 0.45.
ColorA Blend(double f, const ColorA &c, const ColorA &fog) {
  return ColorA(f * c.r + (1 - f) * fog.r, f * c.g + (1 - f) * fog.g, f * c.b + (1 - f) * fog.b,
                f * c.a + (1 - f) * fog.a);
}

TEST(AFog, IdentityAndParameterTable) {
  AFog fog;
  EXPECT_EQ(fog.UniqueID(), 0x50001u);
  EXPECT_EQ(fog.ObjectType(), OTYPE_ATMOSPHERE);
  EXPECT_EQ(fog.ClassName(), "Basic Fog");
  CheckParamTable(fog, "Basic Fog",
                  {{"Fog Type", PTYPE_STRING, 0, 11, 0, false, 0, 0},
                   {"Fog Half Distance", PTYPE_DOUBLE, 0, 14, 0, true, 0.0, 1e50},
                   {"Fog Color", PTYPE_COLORA, 0, 2, 0, false, 0, 0}});
  EnumStringParser expected;
  expected.Append("Exponential");
  expected.Append("Exponential Squared");
  expected.SetSelection(0);
  EXPECT_EQ(fog.params[AFog::kFogType]->GetString(Dc()), expected.GetEnumString());
  EXPECT_EQ(fog.params[AFog::kHalfDistance]->GetDouble(Dc()), 50000.0);
  EXPECT_EQ(fog.params[AFog::kFogColor]->GetColorA(Dc()), ColorA(1, 1, 1, 1));
}

TEST(AFog, FactoryAgreesWithItsObject) { CheckFactory<AFogPlug>(0x50001, OTYPE_ATMOSPHERE, "Basic Fog", 0); }

// The fraction kept at the eye and at the default half distance, for both types.
TEST(AFog, EdgeCasesAtTheDefaultHalfDistance) {
  // With x = distance / 50000 the plain type keeps exp(-x ln 2) and the squared type exp(-(x ln
  // 2)^2), so at x = 1 the squared one keeps about 0.6185, not half.
  struct Case {
    const char *type;
    double distance;
    double f;
  } cases[] = {
      {"Exponential", 0.0, 1.0},
      {"Exponential", 50000.0, 0.50000000028},
      {"Exponential", 100000.0, 0.25000000028},
      {"Exponential Squared", 0.0, 1.0},
      {"Exponential Squared", 50000.0, std::exp(-kLn2 * kLn2)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.distance));
    AFog fog;
    ColorA fogColour(0.1, 0.3, 0.5, 0.9);
    SetParam(fog, AFog::kFogType, std::string(c.type));
    SetParam(fog, AFog::kFogColor, fogColour);
    FogScene s;
    s.At(c.distance);
    ColorA col(0.8, 0.6, 0.4, 0.2);
    fog.Fog(&s.ctx, col);
    ExpectColour(col, Blend(c.f, ColorA(0.8, 0.6, 0.4, 0.2), fogColour).r,
                 Blend(c.f, ColorA(0.8, 0.6, 0.4, 0.2), fogColour).g,
                 Blend(c.f, ColorA(0.8, 0.6, 0.4, 0.2), fogColour).b,
                 Blend(c.f, ColorA(0.8, 0.6, 0.4, 0.2), fogColour).a, 1e-10);
  }
  EXPECT_NEAR(std::exp(-kLn2 * kLn2), 0.6185, 1e-4);
}

// At a miss point's distance the exponential underflows to 0, so the comparison can be exact.
TEST(AFog, MissRayTakesTheFogColourInFull) {
  for (const char *type : {"Exponential", "Exponential Squared"}) {
    SCOPED_TRACE(type);
    AFog fog;
    SetParam(fog, AFog::kFogType, std::string(type));
    SetParam(fog, AFog::kFogColor, ColorA(0.25, 0.5, 0.75, 0.125));
    FogScene s;
    s.ctx.point = Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss);
    ColorA col(1, 0, 1, 1);
    fog.Fog(&s.ctx, col);
    EXPECT_EQ(col, ColorA(0.25, 0.5, 0.75, 0.125));
  }
}

TEST(AFog, AlphaIsBlendedLikeTheColour) {
  AFog fog;  // fog colour alpha 1
  FogScene s;
  s.At(50000.0);
  // White in white fog stays white at any f, so only alpha, rising from 0 to 1 - f, shows the
  // blend.
  ColorA col(1, 1, 1, 0);
  fog.Fog(&s.ctx, col);
  double f = std::exp(-kLn2);
  EXPECT_NEAR(col.a, 1 - f, 1e-12);
  EXPECT_NEAR(col.r, 1.0, 1e-12);
}

TEST(AFog, FogTypeStringSelectsTheFormulaAtEveryCall) {
  AFog fog;
  FogScene s;
  s.At(50000.0);
  // White in fog of all zeros comes back as f itself, so red reads the kept fraction directly.
  auto kept = [&] {
    ColorA col(1, 1, 1, 1);
    SetParam(fog, AFog::kFogColor, ColorA(0, 0, 0, 0));
    fog.Fog(&s.ctx, col);
    return col.r;
  };
  EXPECT_NEAR(kept(), std::exp(-kLn2), 1e-12);
  // The selection number before the names picks the second entry; the bare names further down must
  // pick the same formulas.
  SetParam(fog, AFog::kFogType, std::string("1|Exponential|Exponential Squared"));
  EXPECT_NEAR(kept(), std::exp(-kLn2 * kLn2), 1e-12);
  SetParam(fog, AFog::kFogType, std::string("Exponential"));
  EXPECT_NEAR(kept(), std::exp(-kLn2), 1e-12);
  SetParam(fog, AFog::kFogType, std::string("Exponential Squared"));
  EXPECT_NEAR(kept(), std::exp(-kLn2 * kLn2), 1e-12);
}

// A half distance of 0 is allowed: the eye keeps its colour, every positive
// distance takes the fog colour, and nothing becomes NaN.
TEST(AFog, ZeroHalfDistanceAtAndBeyondTheEye) {
  for (const char *type : {"Exponential", "Exponential Squared"}) {
    // Dividing by the half distance would give 0 / 0, a NaN, at the first distance and infinity at
    // the others. 1e-9 still moves the point off the eye in double precision.
    for (double d : {0.0, 1e-9, 1.0, 1e9}) {
      SCOPED_TRACE(std::string(type) + " at " + std::to_string(d));
      AFog fog;
      SetParam(fog, AFog::kFogType, std::string(type));
      SetParam(fog, AFog::kHalfDistance, 0.0);
      SetParam(fog, AFog::kFogColor, ColorA(0.1, 0.2, 0.3, 0.4));
      FogScene s;
      s.At(d);
      ColorA col(0.9, 0.8, 0.7, 0.6);
      fog.Fog(&s.ctx, col);
      if (d == 0.0)
        EXPECT_EQ(col, ColorA(0.9, 0.8, 0.7, 0.6));
      else
        EXPECT_EQ(col, ColorA(0.1, 0.2, 0.3, 0.4));
    }
  }
}

TEST(AFog, TheContextIsNotChanged) {
  AFog fog;
  FogScene s;
  s.At(1234.0);
  FunContext before = s.ctx;
  ColorA col(0.5, 0.5, 0.5, 1);
  fog.Fog(&s.ctx, col);
  EXPECT_EQ(s.ctx.point, before.point);
  EXPECT_EQ(s.ctx.dir, before.dir);
  EXPECT_EQ(s.ctx.dP, before.dP);
  EXPECT_EQ(s.ctx.shadows, before.shadows);
}

TEST(AFog, NoBackgroundColours) {
  AFog fog;
  FogScene s;
  Vec3d dirs[2] = {Vec3d(1, 0, 0), Vec3d(0, 1, 0)};
  // Marker values: with a return of 0 the output must stay untouched.
  Color out[2] = {Color(7, 7, 7), Color(8, 8, 8)};
  EXPECT_EQ(fog.BackgroundColor(&s.ctx, dirs, 2, out), 0);
  EXPECT_EQ(out[0], Color(7, 7, 7));
  EXPECT_EQ(out[1], Color(8, 8, 8));
}

// A real Mesa context (Xvfb): the fog state is read back after GLSetup.
class AFogGL : public AtmosGLTest {};

TEST_F(AFogGL, DefaultsGiveExponentialFogOfTheSinglePrecisionDensity) {
  // GL_EXP is OpenGL's initial mode, so without this change the mode check would pass even if
  // GLSetup set nothing.
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_DENSITY, 3.0f);
  AFog fog;
  FogScene s;
  fog.GLSetup(&s.ctx);
  const float white[4] = {1, 1, 1, 1};
  ExpectFog(GL_EXP, 0.6931472f / 50000.0f, white);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

TEST_F(AFogGL, SquaredFogAndItsColourLeaveTheSwitchAsItWas) {
  // The switch starts on here and off in the test above, so together they show that GLSetup leaves
  // it alone both ways.
  glEnable(GL_FOG);
  AFog fog;
  SetParam(fog, AFog::kFogType, std::string("Exponential Squared"));
  SetParam(fog, AFog::kHalfDistance, 1234.5);
  SetParam(fog, AFog::kFogColor, ColorA(0.1, 0.2, 0.3, 0.4));
  FogScene s;
  fog.GLSetup(&s.ctx);
  const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  // The squared mode takes the same ln 2 / half distance, here about 5.615e-4, since OpenGL
  // squares the product of density and distance itself.
  ExpectFog(GL_EXP2, static_cast<float>(0.6931472f / 1234.5f), colour);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  glDisable(GL_FOG);
}

}  // namespace
