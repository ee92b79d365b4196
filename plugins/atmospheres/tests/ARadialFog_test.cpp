/*
 * Drives a fog atmosphere one ray at a time and compares the colour it returns with a numeric
 * integration of the air along that ray. A typical test places a ray in a RadialScene, sets
 * parameters, then lets Fog change a colour in place. Extinction is measured with the halo
 * brightness at zero, while the glow is isolated by subtracting two fogged colours. The later
 * tests feed hand-built byte records through the object loader, or straight into
 * OldVersionParamLoad, and finally read back the OpenGL fog state.
 */
#include "ARadialFog.h"

#include <sstream>

#include "AtmosGL.h"
#include "AtmosPlugs.h"
#include "HandStream.h"
#include "RadialTestScene.h"

namespace {

const Color kFogColour(0.85, 0.85, 0.85);
const Color kPerspective(1.0, 1.2, 5.0);
constexpr double kRs = 6000000.0;  // the default "Radius", also the test planet's
// Inverse of the height scale, which is "Height" as a fraction of "Radius": 0.25 * 6000000 =
// 1500000, so kK is about 6.67e-7.
const double kK = 1.0 / (0.25 * kRs);

TEST(ARadialFog, IdentityAndParameterTable) {
  ARadialFog f;
  EXPECT_EQ(f.UniqueID(), 0x50004u);
  EXPECT_EQ(f.ObjectType(), OTYPE_ATMOSPHERE);
  EXPECT_EQ(f.ClassName(), "Radial Fog");
  EXPECT_EQ(f.ParamVersion(), 2);
  CheckParamTable(f, "Radial Fog",
                  {{"Radius", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Height", PTYPE_DOUBLE, 1, 14, 0, false, 0, 0},
                   {"Density", PTYPE_DOUBLE, 1, 14, 0, false, 0, 0},
                   {"Halo Brightness", PTYPE_DOUBLE, 1, 14, 0, false, 0, 0},
                   {"Haziness", PTYPE_DOUBLE, 1, 14, 0, false, 0, 0},
                   {"Color", PTYPE_COLOR, 1, 14, 0, false, 0, 0},
                   {"Color Perspective", PTYPE_COLOR, 1, 14, 0, false, 0, 0}});
  FunContext *dc = Dc();
  EXPECT_EQ(f.params[0]->GetDouble(dc), 6000000.0);
  EXPECT_EQ(f.params[1]->GetDouble(dc), 0.25);
  EXPECT_EQ(f.params[2]->GetDouble(dc), 1.0);
  EXPECT_EQ(f.params[3]->GetDouble(dc), 1.5);
  EXPECT_EQ(f.params[4]->GetDouble(dc), 0.001);
  EXPECT_EQ(f.params[5]->GetColor(dc), kFogColour);
  EXPECT_EQ(f.params[6]->GetColor(dc), kPerspective);
}

TEST(ARadialFog, FactoryIsHiddenAndAgreesWithItsObject) {
  CheckFactory<ARadialFogPlug>(0x50004, OTYPE_ATMOSPHERE, "Radial Fog", 1);
}

// Without a glow, each channel is out F + (1 - F) A with F from the
// quadrature's depth; the eye's own point keeps its colour; the context is
// not changed.
TEST(ARadialFog, FogMatchesTheQuadrature) {
  // Directions are not all of unit length, (0, 0, 3) for one, and go unchanged to both the scene
  // and the quadrature. The first ray ends on the surface: it starts 2000 up and is 2000 long.
  struct Case {
    const char *what;
    Vec3d eye, dir;
    double dist;
  } cases[] = {
      {"down", Vec3d(kRs + 2000, 0, 0), Vec3d(-1, 0, 0), 2000.0},
      {"horizontal", Vec3d(0, kRs + 500, 0), Vec3d(0, 0, 3), 250000.0},
      {"up and out", Vec3d(kRs + 10, 40, 0), Vec3d(0.2, 1, 0.1), 900000.0},
      {"the eye's own point", Vec3d(kRs + 10, 0, 0), Vec3d(0, 1, 0), 0.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RadialScene s;
    ARadialFog f;
    SetParam(f, ARadialFog::kHaloBrightness, 0.0);
    s.Ray(c.eye, c.dir, c.dist);
    // Copied after Ray has filled the context, so a difference found below can only come from Fog.
    const FunContext before = s.ctx;
    const ColorA in(0.1, 0.4, 0.7, 0.3);
    ColorA col = in;
    f.Fog(&s.ctx, col);
    const ColorA want = QuadratureFog(in, kK, kRs, c.eye, c.dir, 0.0, c.dist, 1.0, kPerspective, kFogColour);
    ExpectColour(col, want.r, want.g, want.b, want.a, 1e-9);
    if (c.dist == 0.0) EXPECT_EQ(col, in);
    EXPECT_EQ(s.ctx.point, before.point);
    EXPECT_EQ(s.ctx.dir, before.dir);
    EXPECT_EQ(s.ctx.dP, before.dP);
  }
}

// "Radius" is used as given: it does not follow the planet, and 0.0 (like a
// "Height" of 0.0) leaves no air, glow or NaN.
TEST(ARadialFog, RadiusIsUsedAsGiven) {
  RadialScene s;
  // The planet now has a radius of 5000000 while the fog keeps 6000000, so the eye is 2000 above
  // the fog's base but 1002000 above the ground. The expected colour still uses kRs.
  globalCore->SetSimplePlanet(5000000.0, 0.0);
  const Vec3d eye(kRs + 2000, 0, 0), dir(-0.6, 0.8, 0);
  s.Ray(eye, dir, 30000.0);
  // The light shines straight against the ray, where the glow peaks. The zero cases below keep the
  // default halo brightness, so a leftover glow would show.
  s.AddLight(Color(1, 1, 1), dir * -1.0);
  const ColorA in(0.1, 0.4, 0.7, 0.3);
  {
    ARadialFog f;
    SetParam(f, ARadialFog::kHaloBrightness, 0.0);
    ColorA col = in;
    f.Fog(&s.ctx, col);
    const ColorA want = QuadratureFog(in, kK, kRs, eye, dir, 0.0, 30000.0, 1.0, kPerspective, kFogColour);
    ExpectColour(col, want.r, want.g, want.b, want.a, 1e-9);
  }
  for (int param : {ARadialFog::kRadius, ARadialFog::kHeight}) {
    SCOPED_TRACE(param);
    ARadialFog f;
    SetParam(f, param, 0.0);
    ColorA col = in;
    f.Fog(&s.ctx, col);
    EXPECT_EQ(col, in);
  }
  // One light serves all three Fog calls. It must not be asked by the first, whose brightness is
  // 0, nor by the other two, which have no air.
  EXPECT_TRUE(s.owned[0]->illuminationPoints.empty());
}

TEST(ARadialFog, ThinAirGivesFiniteColoursThatMatchTheQuadrature) {
  for (const Vec3d &dir : {Vec3d(-1, 0, 0), Vec3d(0, 1, 0), Vec3d(1, 1, 0)}) {
    SCOPED_TRACE(dir.x);
    RadialScene s;
    ARadialFog f;
    SetParam(f, ARadialFog::kHeight, 0.02);
    SetParam(f, ARadialFog::kHaloBrightness, 0.0);
    const Vec3d eye(kRs + 2000, 0, 0);
    // The downward ray stops at the surface, 2000 below the eye; the level and rising rays can run
    // further.
    const double dist = dir.x < 0 ? 2000.0 : 60000.0;
    s.Ray(eye, dir, dist);
    const ColorA in(0.9, 0.5, 0.1, 1.0);
    ColorA col = in;
    f.Fog(&s.ctx, col);
    ASSERT_TRUE(std::isfinite(col.r) && std::isfinite(col.g) && std::isfinite(col.b));
    const ColorA want = QuadratureFog(in, 1.0 / (0.02 * kRs), kRs, eye, dir, 0.0, dist, 1.0, kPerspective, kFogColour);
    ExpectColour(col, want.r, want.g, want.b, want.a, 1e-9);
  }
}

// The defaults' extinction factors 1.0, 1.2 and 5.0: blue fades toward 0.85
// five times as fast as red.
TEST(ARadialFog, BlueFadesFiveTimesFasterThanRed) {
  RadialScene s;
  ARadialFog f;
  SetParam(f, ARadialFog::kHaloBrightness, 0.0);
  s.Ray(Vec3d(kRs + 1000, 0, 0), Vec3d(0.1, 1, 0), 400000.0);
  const ColorA in(0.1, 0.1, 0.1, 1.0);
  ColorA col = in;
  f.Fog(&s.ctx, col);
  // Solves out = F * in + (1 - F) * 0.85 for F. An output of 0.475 from 0.1 would give -0.375 /
  // -0.75 = 0.5.
  const double Fr = (col.r - 0.85) / (in.r - 0.85), Fg = (col.g - 0.85) / (in.g - 0.85),
               Fb = (col.b - 0.85) / (in.b - 0.85);
  // Each F is exp(-depth * factor), so the depth cancels in the ratio of logarithms. With Fr =
  // 0.9, Fb would be 0.9^5 = 0.59049.
  EXPECT_NEAR(std::log(Fb) / std::log(Fr), 5.0, 1e-9);
  EXPECT_NEAR(std::log(Fg) / std::log(Fr), 1.2, 1e-9);
}

// A glow on the whole ray (no halo start, no weight u): brightness 1 adds
// hb lc c^p (1 - exp(tau m)) A; -1 subtracts just that; 0 asks no light.
TEST(ARadialFog, HaloBrightnessSignAndZero) {
  const Vec3d eye(kRs + 1000, 0, 0), dir(0, 1, 0);
  const double dist = 300000.0;
  auto fog = [&](double hb, std::vector<Vec3d> *asked = nullptr) {
    RadialScene s;
    s.Ray(eye, dir, dist);
    // Exactly opposite the ray, so the cosine c is 1 and c^p is 1 for whatever exponent "Haziness"
    // gives.
    TestLight *l = s.AddLight(Color(1.0, 0.5, 0.25), Vec3d(0, -1, 0));
    ARadialFog f;
    SetParam(f, ARadialFog::kHaloBrightness, hb);
    ColorA col(0.1, 0.2, 0.3, 1.0);
    f.Fog(&s.ctx, col);
    // The scene and its light end with this call, so the recorded points are copied out first.
    if (asked) *asked = l->illuminationPoints;
    EXPECT_EQ(s.ctx.shadows, 1);
    if (!l->illuminationSwitch.empty()) EXPECT_EQ(l->illuminationSwitch[0], 0);
    return col;
  };
  std::vector<Vec3d> asked;
  const ColorA none = fog(0.0, &asked);
  EXPECT_TRUE(asked.empty());
  const ColorA plus = fog(1.0), minus = fog(-1.0);
  const double depth = NumericDepth(kK, kRs, eye, dir, 0.0, dist);
  // The glow uses the blue factor 5.0 for all three channels, not each channel's own factor.
  const double glow = 1.0 - std::exp(-depth * 5.0);
  EXPECT_NEAR(plus.r - none.r, glow * 1.0 * 0.85, 1e-9);
  EXPECT_NEAR(plus.g - none.g, glow * 0.5 * 0.85, 1e-9);
  // Blue carries a further factor exp(-depth * 5) that red and green lack. If that factor were
  // 0.5, glow would be 0.5 and blue would gain 0.5 * 0.5 * 0.25 * 0.85, about 0.053.
  EXPECT_NEAR(plus.b - none.b, std::exp(-depth * 5.0) * glow * 0.25 * 0.85, 1e-9);
  EXPECT_NEAR(minus.r - none.r, -(plus.r - none.r), 1e-15);
  EXPECT_NEAR(minus.g - none.g, -(plus.g - none.g), 1e-15);
  EXPECT_NEAR(minus.b - none.b, -(plus.b - none.b), 1e-15);
}

TEST(ARadialFog, HazinessGivesTheExponent) {
  // Cosine of the angle between the ray and the direction to the light, about 3.6 degrees.
  const double c = 0.998;
  auto glow = [&](double hz, const Vec3d &towards) {
    RadialScene s;
    s.Ray(Vec3d(kRs + 1000, 0, 0), Vec3d(0, 1, 0), 300000.0);
    ARadialFog f;
    SetParam(f, ARadialFog::kHaziness, hz);
    // The dark pass must run before the light is added. Both passes share the ray and the fog, so
    // their difference is the glow alone.
    ColorA dark(0.1, 0.2, 0.3, 1.0);
    f.Fog(&s.ctx, dark);
    s.AddLight(Color(1, 1, 1), towards);
    ColorA lit(0.1, 0.2, 0.3, 1.0);
    f.Fog(&s.ctx, lit);
    return lit.r - dark.r;
  };
  const Vec3d ahead(0, -1, 0), aside(std::sqrt(1 - c * c), -c, 0);
  for (double hz : {0.001, 0.0001, 0.0, -2.0, 0.01, 0.5}) {
    SCOPED_TRACE(hz);
    // At or below 0.001, zero and negatives included, the exponent stays at 1000; above it is 1 /
    // hz, so 0.01 gives 100 and 0.5 gives 2. Dividing by the glow dead ahead removes depth and
    // brightness, leaving c^p: 0.998^1000 is about 0.135.
    const double p = hz < 0.001 || hz == 0.001 ? 1000.0 : 1.0 / hz;
    EXPECT_NEAR(glow(hz, aside) / glow(hz, ahead), std::pow(c, p), 1e-9);
  }
  EXPECT_EQ(glow(0.001, Vec3d(1, 0, 0)), 0.0);  // at 90 degrees
  EXPECT_EQ(glow(0.001, Vec3d(0, 1, 0)), 0.0);  // behind the ray
}

TEST(ARadialFog, BackgroundFadedByTheEyesDistanceAndClamped) {
  RadialScene s;
  s.AddLight(Color(1, 1, 1), Vec3d(0, -1, 0));
  ARadialFog f;
  CheckBackgroundFade(f, s, {Vec3d(0, 1, 0), Vec3d(0.6, 0.8, 0), Vec3d(-1, 0, 0), Vec3d(0, 2, 0)});
  // The point stays at the miss mark, the direction at the last one.
  s.camera.eye = Vec3d(kRs + 1000, 0, 0);
  Vec3d dirs[2] = {Vec3d(-1, 0, 0), Vec3d(0, 1, 0)};
  Color out[2];
  // Only the second direction faces the light. At this brightness its red would pass 1, so the
  // exact 1.0 expected below is the clamp.
  SetParam(f, ARadialFog::kHaloBrightness, 1000.0);
  ASSERT_EQ(f.BackgroundColor(&s.ctx, dirs, 2, out), 1);
  EXPECT_EQ(s.ctx.point, Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss));
  EXPECT_EQ(s.ctx.dir, dirs[1]);
  EXPECT_EQ(out[1].r, 1.0);  // the glow saturates
}

// -------------------------------------------------------------- old versions

using handstream::Record;

const Color kStoredColour(0.5, 0.6, 0.7), kStoredPerspective(2.0, 3.0, 4.0);
// Version 1 holds four records in this order: radius, height, colour, perspective. The values
// differ from the defaults, so a loaded value cannot be mistaken for an untouched one.
std::string V1() { return Record(7000000.0) + Record(0.125) + Record(kStoredColour) + Record(kStoredPerspective); }

// Each pair is a version number and a parameter body. The caller must delete the objects returned.
ObjectStream::Result LoadStored(const std::vector<std::pair<int, std::string>> &objects) {
  Electrician registry;
  registry.Register(new ARadialFogPlug);
  std::vector<handstream::Object> o;
  for (const auto &s : objects) o.push_back(handstream::Object{0x50004, s.first, handstream::Body(s.second)});
  ObjectStream::Result r = handstream::Load(handstream::Stream(o), registry);
  handstream::DrainMessages();
  return r;
}

void ExpectVersion1(Plugged *p) {
  auto *f = dynamic_cast<ARadialFog *>(p);
  // A refused object arrives as null and fails here too, before it is dereferenced. The assertion
  // leaves only this function, not the calling test.
  ASSERT_NE(f, nullptr);
  FunContext *dc = Dc();
  EXPECT_EQ(f->params[0]->GetDouble(dc), 7000000.0);
  EXPECT_EQ(f->params[1]->GetDouble(dc), 0.125);
  // Indexes 2 to 4 have no stored record and take fixed values, so the third and fourth records
  // land at indexes 5 and 6.
  EXPECT_EQ(f->params[2]->GetDouble(dc), 1.0);
  EXPECT_EQ(f->params[3]->GetDouble(dc), 1.5);
  EXPECT_EQ(f->params[4]->GetDouble(dc), 0.001);
  EXPECT_EQ(f->params[5]->GetColor(dc), kStoredColour);
  EXPECT_EQ(f->params[6]->GetColor(dc), kStoredPerspective);
}

TEST(ARadialFogVersions, StoredCounts) {
  ARadialFog f;
  EXPECT_EQ(f.OldVersionNumParams(1), 4);
  // Version 2 is the current one, so it counts as unknown here.
  for (int v : {0, 2, 3, -1, 1000}) EXPECT_EQ(f.OldVersionNumParams(v), 0) << v;
}

TEST(ARadialFogVersions, Version1LoadsWithTheFixedValuesSetQuietly) {
  ObjectStream::Result r = LoadStored({{1, V1()}});
  ASSERT_EQ(r.objects.size(), 1u);
  ExpectVersion1(r.objects[0]);
  for (Plugged *p : r.objects) delete p;

  ARadialFog f;
  // Filled with a nonzero value first, so the zeros found below must have been written by the
  // load.
  for (int i = 0; i < f.numParams; ++i) f.params[i]->aux1 = 0xFF;
  std::istringstream bytes(V1());
  VaskInputStream in(bytes);
  ASSERT_EQ(f.OldVersionParamLoad(1, in), 1);
  // The load must consume exactly the four records, neither stopping short nor reading past them.
  EXPECT_EQ(in.tellg(), static_cast<int64_t>(V1().size()));
  for (int i : {ARadialFog::kDensity, ARadialFog::kHaloBrightness, ARadialFog::kHaziness})
    EXPECT_EQ(f.params[i]->aux1, 0u) << i;
}

TEST(ARadialFogVersions, UnknownVersionIsRefusedWithoutReading) {
  for (int v : {0, 2, 3, -1, 99}) {
    ARadialFog f;
    std::istringstream s(V1());
    VaskInputStream in(s);
    EXPECT_EQ(f.OldVersionParamLoad(v, in), 0) << v;
    EXPECT_EQ(in.tellg(), 0) << v;
  }
}

TEST(ARadialFogVersions, DamagedOldListsAreRefused) {
  const std::string v1 = V1();
  // In turn: cut inside the last record, cut in half, filled with 0xff bytes, and empty.
  const std::string damaged[] = {v1.substr(0, v1.size() - 3), v1.substr(0, v1.size() / 2), std::string(50, '\xff'), ""};
  for (const std::string &d : damaged) {
    SCOPED_TRACE(d.size());
    // An intact object follows the damaged one and must still load in full. The refused one keeps
    // its place as a null entry, which delete accepts.
    ObjectStream::Result r = LoadStored({{1, d}, {1, v1}});
    ASSERT_EQ(r.objects.size(), 2u);
    EXPECT_EQ(r.objects[0], nullptr);
    ExpectVersion1(r.objects[1]);
    for (Plugged *p : r.objects) delete p;
  }
}

// ------------------------------------------------------------------ OpenGL

using ARadialFogGL = AtmosGLTest;

// GL_EXP of the fixed density whatever "Density" is, in "Color" with alpha 1;
// the enabled state is left as it was.
TEST_F(ARadialFogGL, FixedExponentialFogInTheColour) {
  ARadialFog f;
  SetParam(f, ARadialFog::kDensity, 42.0);
  // Runs before GLSetup, so fog state left by earlier calls cannot satisfy the checks.
  ScrambleFog();
  f.GLSetup(Dc());
  const float defaults[4] = {0.85f, 0.85f, 0.85f, 1.0f};
  ExpectFog(GL_EXP, 1.3862944e-9f, defaults);
  ExpectFixedFog(f, ARadialFog::kColor, Color(0.1, 0.2, 0.3));
}

}  // namespace
