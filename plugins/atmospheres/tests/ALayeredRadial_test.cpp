#include "ALayeredRadial.h"

#include <cstdlib>
#include <sstream>

#include "AtmosGL.h"
#include "AtmosPlugs.h"
#include "HandStream.h"
#include "RadialTestScene.h"

namespace {

const Color kAir(0.85, 0.85, 0.85);
const Color kPerspective(1.0, 1.2, 5.0);
const double kK = 1.0 / (0.25 * kTestR);  // the defaults' rate constant

// A cloudy atmosphere with the glow off (unless a test turns it on).
struct Cloudy {
  ALayeredRadial a;
  Cloudy() { SetParam(a, ALayeredRadial::kHaloBrightness, 0.0); }
};

TEST(ALayeredRadial, IdentityAndParameterTable) {
  ALayeredRadial a;
  EXPECT_EQ(a.UniqueID(), 0x5000Fu);
  EXPECT_EQ(a.ObjectType(), OTYPE_ATMOSPHERE);
  EXPECT_EQ(a.ClassName(), "Cloudy Fog");
  EXPECT_EQ(a.ParamVersion(), 3);
  CheckParamTable(a, "Cloudy Fog",
                  {{"Radius", PTYPE_DOUBLE, 0, 14, 1, true, 0.0, 1e50},
                   {"Height", PTYPE_DOUBLE, 1, 14, 0, true, 0.0, 1.0},
                   {"Density", PTYPE_DOUBLE, 1, 14, 0, true, 0.0, 1e50},
                   {"Halo Brightness", PTYPE_DOUBLE, 1, 14, 0, true, 0.0, 1e50},
                   {"Halo Size", PTYPE_DOUBLE, 1, 14, 0, true, 1e-8, 1.0},
                   {"Color", PTYPE_COLOR, 1, 2, 0, false, 0, 0},
                   {"Color Perspective", PTYPE_COLOR, 1, 9, 0, false, 0, 0},
                   {"Sunset Colors?", PTYPE_INT, 0, 3, 0, false, 0, 0}});
  FunContext *dc = Dc();
  EXPECT_EQ(a.params[0]->GetDouble(dc), -1.0);
  EXPECT_EQ(a.params[1]->GetDouble(dc), 0.25);
  EXPECT_EQ(a.params[2]->GetDouble(dc), 1.0);
  EXPECT_EQ(a.params[3]->GetDouble(dc), 1.5);
  EXPECT_EQ(a.params[4]->GetDouble(dc), 0.001);
  EXPECT_EQ(a.params[5]->GetColor(dc), kAir);
  EXPECT_EQ(a.params[6]->GetColor(dc), kPerspective);
  EXPECT_EQ(a.params[7]->GetInt(dc), 1);
  EXPECT_EQ(a.sunsetColors, 1);
  EXPECT_FALSE(a.backgroundMode);
}

TEST(ALayeredRadial, FactoryAgreesWithItsObject) {
  CheckFactory<ALayeredRadialPlug>(0x5000F, OTYPE_ATMOSPHERE, "Cloudy Atmosphere", 0);
}

TEST(ALayeredRadial, UpdateWithAnyIndexRefreshesTheSunsetSwitch) {
  ALayeredRadial a;
  int value = 0;
  for (int index : {-1, 0, 3, 6, 7, 99}) {
    SCOPED_TRACE(index);
    SetParam(a, ALayeredRadial::kSunsetColors, value);
    a.Update(index, Dc());
    EXPECT_EQ(a.sunsetColors, value);
    value = value ? 0 : 1;
  }
}

// ------------------------------------------------------------- the plain air

// No layers, no glow, no sun: each channel is out F + (1 - F) A, blue
// fading first; the eye's own point keeps its colour.
TEST(ALayeredRadial, PlainAirMatchesTheQuadrature) {
  struct Case {
    const char *what;
    Vec3d eye, dir;
    double dist;
  } cases[] = {
      {"down to the ground", Vec3d(kTestR + 2000, 0, 0), Vec3d(-1, 0, 0), 2000.0},
      {"horizontal", Vec3d(0, kTestR + 500, 0), Vec3d(0, 0, 3), 250000.0},
      {"slant up", Vec3d(kTestR + 10, 40, 0), Vec3d(0.2, 1, 0.1), 900000.0},
      {"the eye's own point", Vec3d(kTestR + 10, 0, 0), Vec3d(0, 1, 0), 0.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RadialScene s;
    s.AddSun(Vec3d(0, -1, 0));  // a sun in the scene, the tint off
    Cloudy air;
    SetAndUpdate(air.a, ALayeredRadial::kSunsetColors, 0);
    s.Ray(c.eye, c.dir, c.dist);
    const ColorA in(0.1, 0.4, 0.1, 0.3);
    ColorA col = in;
    air.a.Fog(&s.ctx, col);
    const ColorA want = QuadratureFog(in, kK, kTestR, c.eye, c.dir, 0.0, c.dist, 1.0, kPerspective, kAir);
    ExpectColour(col, want.r, want.g, want.b, want.a, 1e-9);
    if (c.dist == 0.0)
      EXPECT_EQ(col, in);
    else
      EXPECT_GT(col.b - in.b, col.r - in.r);  // blue toward the air first
  }
}

// "Radius" -1 is the planet's radius, read at each call; 0.0 is taken as it
// is: k is infinite, there is no air and nothing becomes NaN.
TEST(ALayeredRadial, RadiusBelowZeroFollowsThePlanetAndZeroMeansNoAir) {
  RadialScene s;
  globalCore->SetSimplePlanet(5000000.0, 0.0);
  ASSERT_EQ(globalCore->PlanetRadius(), 5000000.0);
  const Vec3d eye(5002000.0, 0, 0), dir(-0.6, 0.8, 0);
  s.Ray(eye, dir, 30000.0);
  const ColorA in(0.1, 0.4, 0.7, 0.3);
  {
    Cloudy air;
    ColorA col = in;
    air.a.Fog(&s.ctx, col);
    const ColorA want = QuadratureFog(in, 1.0 / (0.25 * 5e6), 5e6, eye, dir, 0.0, 30000.0, 1.0, kPerspective, kAir);
    ExpectColour(col, want.r, want.g, want.b, want.a, 1e-9);
  }
  for (int param : {ALayeredRadial::kRadius, ALayeredRadial::kHeight}) {
    SCOPED_TRACE(param);
    Cloudy air;
    SetParam(air.a, param, 0.0);
    ColorA col = in;
    air.a.Fog(&s.ctx, col);
    EXPECT_EQ(col, in);
  }
}

// Thin air: g overflows while both erfc underflow (looking down), or both
// are 2 (looking up); the colour is finite and matches the quadrature.
TEST(ALayeredRadial, ThinAirGivesFiniteColoursThatMatchTheQuadrature) {
  struct Case {
    const char *what;
    Vec3d dir;
    double dist;
  } cases[] = {{"straight down", Vec3d(-1, 0, 0), 2000.0},
               {"horizontal", Vec3d(0, 1, 0), 150000.0},
               {"up", Vec3d(1, 1, 0), 40000.0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RadialScene s;
    Cloudy air;
    SetParam(air.a, ALayeredRadial::kHeight, 0.02);
    const Vec3d eye(kTestR + 2000, 0, 0);
    s.Ray(eye, c.dir, c.dist);
    const ColorA in(0.9, 0.5, 0.1, 1.0);
    ColorA col = in;
    air.a.Fog(&s.ctx, col);
    ASSERT_TRUE(std::isfinite(col.r) && std::isfinite(col.g) && std::isfinite(col.b));
    const ColorA want =
        QuadratureFog(in, 1.0 / (0.02 * kTestR), kTestR, eye, c.dir, 0.0, c.dist, 1.0, kPerspective, kAir);
    ExpectColour(col, want.r, want.g, want.b, want.a, 1e-9);
  }
}

// Air so thick that no channel survives, but a channel of extinction 0
// keeps its colour (no infinity times 0).
TEST(ALayeredRadial, InfiniteDepthFadesToTheAirAndZeroExtinctionKeepsTheColour) {
  RadialScene s;
  Cloudy air;
  SetParam(air.a, ALayeredRadial::kHeight, 0.001);
  SetParam(air.a, ALayeredRadial::kRadius, kTestR + 50000.0);  // the ground far inside the air's radius
  SetParam(air.a, ALayeredRadial::kColorPerspective, Color(1.0, 0.0, 2.0));
  s.Ray(Vec3d(kTestR + 1000, 0, 0), Vec3d(-1, 0, 0), 1000.0);
  ColorA col(0.1, 0.2, 0.3, 0.4);
  air.a.Fog(&s.ctx, col);
  EXPECT_EQ(col, ColorA(0.85, 0.2, 0.85, 0.4));
}

// ---------------------------------------------------------------- crossings

// The colour a ray of the recording layers ends with, composed as the
// crossings say: segment fog from the far end, each crossing shaded before
// the segment in front of it.
ColorA Composed(ColorA c, const Vec3d &eye, const Vec3d &dir, const std::vector<double> &t,
                const std::vector<const RecordingLayer *> &layerAt) {
  for (int i = static_cast<int>(t.size()) - 2; i >= 0; --i) {
    if (layerAt[i + 1]) layerAt[i + 1]->Paint(c);
    c = QuadratureFog(c, kK, kTestR, eye, dir, t[i], t[i + 1], 1.0, kPerspective, kAir);
  }
  return c;
}

// A ray that enters and leaves a layer's sphere: three segments, the far
// crossing shaded first, each at its point with the camera's spacing there;
// the context is left at the near crossing.
TEST(ALayeredRadialCrossings, TwoCrossingsGiveThreeSegmentsFarFirst) {
  RadialScene s;
  RecordingLayer *layer = s.AddLayer(30000.0, 0.5, Color(1.0, 0.0, 0.5));
  s.AddLayer(80000.0, 0.5, Color(0, 1, 0));  // the ray stays below it
  Cloudy air;
  const Vec3d eye(kTestR + 10000, -600000, 0), dir(0, 1, 0);
  s.Ray(eye, dir, 1200000.0);
  const double rl = kTestR + 30000, half = std::sqrt(rl * rl - (kTestR + 10000) * (kTestR + 10000));
  ColorA col(0.2, 0.3, 0.4, 0.5);
  air.a.Fog(&s.ctx, col);

  ASSERT_EQ(s.calls.size(), 2u);
  const double tFar = 600000 + half, tNear = 600000 - half;
  EXPECT_EQ(s.calls[0].layer, layer);
  EXPECT_EQ(s.calls[1].layer, layer);
  EXPECT_NEAR(s.calls[0].point.y, half, 1e-6);
  EXPECT_NEAR(s.calls[1].point.y, -half, 1e-6);
  for (const RecordingLayer::Call &c : s.calls) {
    EXPECT_NEAR(c.point.Length(), rl, 1e-6);
    EXPECT_EQ(c.spacing, 0.001 * c.point.Length() + 0.25);
  }
  EXPECT_EQ(s.camera.spacingAsked.size(), 2u);
  EXPECT_EQ(s.ctx.point, s.calls[1].point);
  EXPECT_EQ(s.ctx.dP, s.calls[1].spacing);

  const ColorA want =
      Composed(ColorA(0.2, 0.3, 0.4, 0.5), eye, dir, {0.0, tNear, tFar, 1200000.0}, {nullptr, layer, layer, nullptr});
  ExpectColour(col, want.r, want.g, want.b, 0.5, 1e-9);
  // What the far crossing's shading got is the far segment's fog alone.
  const ColorA far =
      QuadratureFog(ColorA(0.2, 0.3, 0.4, 0.5), kK, kTestR, eye, dir, tFar, 1200000.0, 1.0, kPerspective, kAir);
  ExpectColour(s.calls[0].before, far.r, far.g, far.b, 0.5, 1e-9);
}

// A ray that only touches the sphere: two crossings at one distance and a
// segment of length 0 between them, which changes nothing but the shading.
TEST(ALayeredRadialCrossings, ATangentRayShadesTwiceAcrossAZeroLengthSegment) {
  RadialScene s;
  const double rl = kTestR + 30000;
  RecordingLayer *layer = s.AddLayer(30000.0, 1.0, Color(0.0, 1.0, 1.0));
  Cloudy air;
  const Vec3d eye(rl, -600000, 0), dir(0, 1, 0);
  s.Ray(eye, dir, 1000000.0);
  ColorA col(0.8, 0.1, 0.6, 1.0);
  air.a.Fog(&s.ctx, col);
  ASSERT_EQ(s.calls.size(), 2u);
  EXPECT_EQ(s.calls[0].point, Vec3d(rl, 0, 0));
  EXPECT_EQ(s.calls[1].point, Vec3d(rl, 0, 0));
  // Between the two shadings nothing changed the colour.
  ColorA afterFirst = s.calls[0].before;
  layer->Paint(afterFirst);
  EXPECT_EQ(s.calls[1].before, afterFirst);
  const ColorA want = Composed(ColorA(0.8, 0.1, 0.6, 1.0), eye, dir, {0.0, 600000.0, 600000.0, 1000000.0},
                               {nullptr, layer, layer, nullptr});
  ExpectColour(col, want.r, want.g, want.b, 1.0, 1e-9);
}

// The eye on a layer's sphere and the point on its far side: the crossings at
// exactly 0 and at the point's distance are left out; a missed layer is too.
TEST(ALayeredRadialCrossings, CrossingsAtTheEyeAndAtThePointAreLeftOut) {
  RadialScene s;
  const double rl = kTestR + 30000;
  s.AddLayer(30000.0, 0.0, Color(1, 1, 1));
  s.AddLayer(1e9, 0.0, Color(1, 1, 1));  // its sphere holds the whole ray: one crossing behind, one beyond
  Cloudy air;
  SetParam(air.a, ALayeredRadial::kHeight, 0.0);  // no air: only the layers could change the colour
  s.Ray(Vec3d(rl, 0, 0), Vec3d(-1, 0, 0), 2 * rl);
  ASSERT_EQ(s.ctx.point, Vec3d(-rl, 0, 0));
  ColorA col(0.3, 0.3, 0.3, 1.0);
  air.a.Fog(&s.ctx, col);
  EXPECT_TRUE(s.calls.empty());
  EXPECT_EQ(col, ColorA(0.3, 0.3, 0.3, 1.0));
}

// Without air ("Height" 0) the layers are still shaded, and nothing is NaN.
TEST(ALayeredRadialCrossings, LayersAreShadedWithoutAir) {
  RadialScene s;
  RecordingLayer *low = s.AddLayer(1000.0, 0.5, Color(1, 0, 0));
  RecordingLayer *high = s.AddLayer(5000.0, 0.5, Color(0, 0, 1));
  Cloudy air;
  SetParam(air.a, ALayeredRadial::kHeight, 0.0);
  s.Ray(Vec3d(kTestR + 9000, 0, 0), Vec3d(-1, 0, 0), 9000.0);
  ColorA col(0.0, 1.0, 0.0, 1.0);
  air.a.Fog(&s.ctx, col);
  ASSERT_EQ(s.calls.size(), 2u);
  EXPECT_EQ(s.calls[0].layer, low);
  EXPECT_EQ(s.calls[1].layer, high);
  ColorA want(0.0, 1.0, 0.0, 1.0);
  low->Paint(want);
  high->Paint(want);
  EXPECT_EQ(col, want);
}

TEST(ALayeredRadialCrossings, CompareAnswersMinusOneForEqualDistances) {
  using P = ALayeredRadial::TPoint;
  const P a{5.0, nullptr}, b{5.0, nullptr}, c{7.0, nullptr};
  EXPECT_EQ(ALayeredRadial::compare(&a, &b), -1);
  EXPECT_EQ(ALayeredRadial::compare(&b, &a), -1);
  EXPECT_EQ(ALayeredRadial::compare(&c, &a), 1);
  EXPECT_EQ(ALayeredRadial::compare(&a, &c), -1);
}

// Equal distances keep the order in which they were appended, for a few and
// for many crossings.
TEST(ALayeredRadialCrossings, SortIsStable) {
  CSimpleCloud layers[4];
  for (int n : {6, 200}) {
    SCOPED_TRACE(n);
    std::vector<ALayeredRadial::TPoint> p;
    for (int i = 0; i < n; ++i) p.push_back({static_cast<double>((i * 7) % 5), &layers[i % 4]});
    std::vector<ALayeredRadial::TPoint> want = p;
    std::stable_sort(want.begin(), want.end(),
                     [](const ALayeredRadial::TPoint &x, const ALayeredRadial::TPoint &y) { return x.t < y.t; });
    ALayeredRadial::SortCrossings(p.data(), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(p[i].t, want[i].t) << i;
      EXPECT_EQ(p[i].layer, want[i].layer) << i;
    }
  }
}

// Many layers (more than fit the call's own crossings) are all crossed.
TEST(ALayeredRadialCrossings, ManyLayers) {
  RadialScene s;
  for (int i = 1; i <= 40; ++i) s.AddLayer(100.0 * i, 1.0, Color(0, 0, 0));
  Cloudy air;
  s.Ray(Vec3d(kTestR + 5000, 0, 0), Vec3d(-1, 0, 0), 5000.0);
  ColorA col(1, 1, 1, 1);
  air.a.Fog(&s.ctx, col);
  // Each layer once in front of the ground (its other crossing lies beyond),
  // the lowest, farthest first.
  ASSERT_EQ(s.calls.size(), 40u);
  for (size_t i = 1; i < s.calls.size(); ++i) EXPECT_GT(s.calls[i].point.x, s.calls[i - 1].point.x);
}

// -------------------------------------------------------------- sunset tint

// The Part's worked values for d = -1, 0 and 2/3 (the sun's direction dotted
// with the up at the point): the air's red, green, blue and the density.
TEST(ALayeredRadialTint, WorkedValuesWithTheSunInTheScene) {
  struct Case {
    double d;
    double r, g, b, density;
  } cases[] = {{-1.0, 1.0, 1.0, 1.0, 1.0}, {0.0, 1.0, 0.6, 0.1, 1.0}, {2.0 / 3.0, 0.2, 0.04, 0.02, 0.1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.d);
    RadialScene s;
    TestSun *sun = s.AddSun(Vec3d(c.d, std::sqrt(1 - c.d * c.d), 0));  // colour black: only its direction counts
    Cloudy air;
    const Color A(0.5, 0.7, 0.9);
    SetParam(air.a, ALayeredRadial::kColor, A);
    // The point on the ground: the tint point is the point itself.
    const Vec3d eye(kTestR + 3000, 0, 0);
    s.Ray(eye, Vec3d(-1, 0, 0), 3000.0);
    const ColorA in(0.1, 0.2, 0.3, 1.0);
    ColorA col = in;
    air.a.Fog(&s.ctx, col);
    const Color tinted(A.r * c.r, A.g * c.g, A.b * c.b);
    const ColorA want =
        QuadratureFog(in, kK, kTestR, eye, Vec3d(-1, 0, 0), 0.0, 3000.0, c.density, kPerspective, tinted);
    ExpectColour(col, want.r, want.g, want.b, 1.0, 1e-9);
    ASSERT_EQ(sun->illuminationSwitch.size(), 1u);
    EXPECT_EQ(sun->illuminationSwitch[0], 0);
    EXPECT_EQ(s.ctx.shadows, 1);
  }
}

TEST(ALayeredRadialTint, NoTintWithoutTheSunOrWithTheSwitchOff) {
  const Vec3d eye(kTestR + 3000, 0, 0);
  auto fog = [&](bool withSun, int sunset) {
    RadialScene s;
    if (withSun) s.AddSun(Vec3d(0, 1, 0));
    Cloudy air;
    SetAndUpdate(air.a, ALayeredRadial::kSunsetColors, sunset);
    s.Ray(eye, Vec3d(-1, 0, 0), 3000.0);
    ColorA col(0.1, 0.2, 0.3, 1.0);
    air.a.Fog(&s.ctx, col);
    return col;
  };
  const ColorA plain =
      QuadratureFog(ColorA(0.1, 0.2, 0.3, 1.0), kK, kTestR, eye, Vec3d(-1, 0, 0), 0.0, 3000.0, 1.0, kPerspective, kAir);
  for (const ColorA &c : {fog(false, 1), fog(true, 0)}) ExpectColour(c, plain.r, plain.g, plain.b, 1.0, 1e-9);
  EXPECT_GT(std::fabs(fog(true, 1).b - plain.b), 1e-3);
}

// Only the first scene object of the sun's id counts, and the list's cursor
// is left where it was.
TEST(ALayeredRadialTint, TheFirstSunCountsAndTheCursorStays) {
  RadialScene s;
  s.AddSun(Vec3d(0, 1, 0));   // d = 0: a tint
  s.AddSun(Vec3d(-1, 0, 0));  // d = -1: none, never asked
  TListNode<ParamObj *> *mark = s.scene.sceneObjects.head->next;
  s.scene.sceneObjects.cursor = mark;
  Cloudy air;
  s.Ray(Vec3d(kTestR + 3000, 0, 0), Vec3d(-1, 0, 0), 3000.0);
  ColorA col(0.1, 0.2, 0.3, 1.0);
  air.a.Fog(&s.ctx, col);
  auto *second = static_cast<TestSun *>(s.scene.sceneObjects.Get(1));
  EXPECT_TRUE(second->illuminationSwitch.empty());
  EXPECT_EQ(s.scene.sceneObjects.cursor, mark);
}

// A ray that meets nothing tints by its point nearest the centre: here the
// eye, straight under the sun, so nothing is tinted.
TEST(ALayeredRadialTint, AMissRayTintsByItsNearestPoint) {
  auto fog = [](bool withSun) {
    RadialScene s;
    if (withSun) s.AddSun(Vec3d(-1, 0, 0));
    Cloudy air;
    s.camera.eye = Vec3d(kTestR + 3000, 0, 0);
    s.ctx.dir = Vec3d(0, 1, 0);
    s.ctx.point = Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss);
    ColorA col(0, 0, 0, 1);
    air.a.Fog(&s.ctx, col);
    return col;
  };
  const ColorA with = fog(true), without = fog(false);
  ExpectColour(with, without.r, without.g, without.b, 1.0, 1e-15);
}

TEST(ALayeredRadialTint, WeightOfTheNearestPoint) {
  const double k = kK, top = 11.5 / k;
  EXPECT_EQ(ALayeredRadial::TintWeight(kTestR, kTestR, k), 0.0);
  EXPECT_EQ(ALayeredRadial::TintWeight(kTestR - 10, kTestR, k), 0.0);
  EXPECT_NEAR(ALayeredRadial::TintWeight(0.5 * (kTestR + top), kTestR, k), 0.5, 1e-15);
  EXPECT_EQ(ALayeredRadial::TintWeight(2 * top, kTestR, k), 1.0);
  // 11.5 / k at the planet radius: 0, not a division by zero.
  for (double r : {kTestR, kTestR + 1.0, 2 * kTestR})
    EXPECT_EQ(ALayeredRadial::TintWeight(r, kTestR, 11.5 / kTestR), 0.0);
}

// ---------------------------------------------------------------------- halo

struct HaloRay {
  RadialScene s;
  Vec3d eye{kTestR + 2000, 0, 0}, dir{1, 0, 0};
  double dist;
  // The far end 3.45 radii from the centre: u = 0.5.
  explicit HaloRay(double endRadii = 3.45) : dist(endRadii * kTestR - (kTestR + 2000)) { s.Ray(eye, dir, dist); }
  ColorA Fog(ALayeredRadial &a) {
    ColorA col(0.1, 0.2, 0.3, 1.0);
    a.Fog(&s.ctx, col);
    return col;
  }
};

// A light straight ahead adds u hb lc (1 - exp(tau m)) A0, red and green
// after the fade, blue through it.
TEST(ALayeredRadialHalo, ALightStraightAhead) {
  HaloRay ray;
  TestLight *light = ray.s.AddLight(Color(1.0, 0.5, 0.25), Vec3d(-1, 0, 0));
  ALayeredRadial a;
  const Color A0(0.6, 0.7, 0.8);
  SetParam(a, ALayeredRadial::kColor, A0);
  const ColorA col = ray.Fog(a);
  const double depth = NumericDepth(kK, kTestR, ray.eye, ray.dir, 0.0, ray.dist);
  const double u = 0.5, hb = 1.5, m = 5.0;
  const double glow = u * hb * (1 - std::exp(-depth * m));
  const Color h(glow * 1.0 * A0.r, glow * 0.5 * A0.g, glow * 0.25 * A0.b);
  const double Fr = std::exp(-depth * 1.0), Fg = std::exp(-depth * 1.2), Fb = std::exp(-depth * 5.0);
  EXPECT_NEAR(col.r, 0.1 * Fr + (1 - Fr) * A0.r + h.r, 1e-9);
  EXPECT_NEAR(col.g, 0.2 * Fg + (1 - Fg) * A0.g + h.g, 1e-9);
  EXPECT_NEAR(col.b, Fb * (0.3 + h.b) + (1 - Fb) * A0.b, 1e-9);
  ASSERT_EQ(light->illuminationSwitch.size(), 1u);
  EXPECT_EQ(light->illuminationSwitch[0], 0);
  EXPECT_EQ(ray.s.ctx.shadows, 1);
}

TEST(ALayeredRadialHalo, NoneAtNinetyDegreesOrMoreNorBelowTheHaloStart) {
  auto fog = [](double endRadii, const Vec3d *towards) {
    HaloRay ray(endRadii);
    if (towards) ray.s.AddLight(Color(1, 1, 1), *towards);
    ALayeredRadial a;
    return ray.Fog(a);
  };
  const ColorA dark = fog(3.45, nullptr);
  // At 90 degrees, behind the ray, and a light whose vector is too short.
  for (Vec3d v : {Vec3d(0, 1, 0), Vec3d(0.5, -0.8, 0), Vec3d(1, 0, 0), Vec3d(0, 0, 0), Vec3d(-9e-6, 0, 0)}) {
    SCOPED_TRACE(v.x);
    EXPECT_EQ(fog(3.45, &v), dark);
  }
  // Ending 2 radii out: inside 9.2 / k = 2.3 radii, no glow.
  const Vec3d ahead(-1, 0, 0);
  EXPECT_EQ(fog(2.0, &ahead), fog(2.0, nullptr));
  EXPECT_NE(fog(3.45, &ahead), dark);
}

// The glow's share at an angle is cos^p: p = 1000 for a size of 0.001 and
// below, 1 / size above.
TEST(ALayeredRadialHalo, ExponentOfTheHaloSize) {
  const double c = 0.999;
  auto glow = [&](double size, const Vec3d &towards) {
    HaloRay ray;
    ray.s.AddLight(Color(1, 1, 1), towards);
    ALayeredRadial a;
    SetParam(a, ALayeredRadial::kHaloSize, size);
    HaloRay dark;
    ALayeredRadial b;
    SetParam(b, ALayeredRadial::kHaloSize, size);
    return ray.Fog(a).r - dark.Fog(b).r;
  };
  const Vec3d ahead(-1, 0, 0), aside(-c, std::sqrt(1 - c * c), 0);
  for (double size : {0.001, 1e-5, 1e-8, 0.01, 0.2}) {
    SCOPED_TRACE(size);
    const double p = size <= 0.001 ? 1000.0 : 1.0 / size;
    EXPECT_NEAR(glow(size, aside) / glow(size, ahead), std::pow(c, p), 1e-9);
  }
}

// ---------------------------------------------------------------- background

TEST(ALayeredRadialBackground, FadedByTheEyesDistanceAndClamped) {
  RadialScene s;
  s.AddLight(Color(1, 1, 1), Vec3d(0, -1, 0));
  ALayeredRadial a;
  CheckBackgroundFade(a, s, {Vec3d(0, 1, 0), Vec3d(0.6, 0.8, 0), Vec3d(-1, 0, 0), Vec3d(0, 2, 0)});
  // A bright glow saturates at 1 before the fade (this high the air is thin).
  SetParam(a, ALayeredRadial::kHaloBrightness, 1e15);
  s.camera.eye = Vec3d(1.65 * kTestR, 0, 0);
  Vec3d dirs[1] = {Vec3d(0, 1, 0)};
  Color out[1];
  ASSERT_EQ(a.BackgroundColor(&s.ctx, dirs, 1, out), 1);
  EXPECT_NEAR(out[0].r, 0.5, 1e-12);
}

// The layers are left out of the background, and the mode is off again after.
TEST(ALayeredRadialBackground, LeavesTheLayersOutAndMovesThePoint) {
  RadialScene s;
  s.AddLayer(30000.0, 0.0, Color(1, 0, 0));
  ALayeredRadial a;
  s.camera.eye = Vec3d(kTestR + 1000, 0, 0);
  Vec3d dirs[2] = {Vec3d(-1, 0, 0), Vec3d(0, 1, 0)};
  Color out[2];
  ASSERT_EQ(a.BackgroundColor(&s.ctx, dirs, 2, out), 1);
  EXPECT_TRUE(s.calls.empty());
  EXPECT_FALSE(a.backgroundMode);
  // Each ray reaches as far as the first, which ended at (1e50, 1e50, 1e50).
  const double far = (Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss) - s.camera.eye).Length();
  EXPECT_NEAR((s.ctx.point - s.camera.eye).Length() / far, 1.0, 1e-12);
  EXPECT_NEAR(s.ctx.point.y / far, 1.0, 1e-12);
  EXPECT_EQ(s.ctx.dir, dirs[1]);
}

// -------------------------------------------------------------- old versions

using handstream::Record;

std::string Records(const std::vector<std::string> &r) {
  std::string s;
  for (const std::string &x : r) s += x;
  return s;
}
const Color kStoredAir(0.5, 0.6, 0.7), kStoredPerspective(2.0, 3.0, 4.0);
std::string V1() {
  return Records({Record(7000000.0), Record(0.125), Record(2.5), Record(kStoredAir), Record(kStoredPerspective)});
}
std::string V2() {
  return Records({Record(7000000.0), Record(0.125), Record(2.5), Record(3.0), Record(0.01), Record(kStoredAir),
                  Record(kStoredPerspective)});
}

ObjectStream::Result LoadStored(const std::vector<std::pair<int, std::string>> &objects) {
  Electrician registry;
  registry.Register(new ALayeredRadialPlug);
  std::vector<handstream::Object> o;
  for (const auto &s : objects) o.push_back(handstream::Object{0x5000F, s.first, handstream::Body(s.second)});
  ObjectStream::Result r = handstream::Load(handstream::Stream(o), registry);
  handstream::DrainMessages();
  return r;
}

void ExpectLoaded(Plugged *p, double haloBrightness, double haloSize) {
  auto *a = dynamic_cast<ALayeredRadial *>(p);
  ASSERT_NE(a, nullptr);
  FunContext *dc = Dc();
  EXPECT_EQ(a->params[0]->GetDouble(dc), 7000000.0);
  EXPECT_EQ(a->params[1]->GetDouble(dc), 0.125);
  EXPECT_EQ(a->params[2]->GetDouble(dc), 2.5);
  EXPECT_EQ(a->params[3]->GetDouble(dc), haloBrightness);
  EXPECT_EQ(a->params[4]->GetDouble(dc), haloSize);
  EXPECT_EQ(a->params[5]->GetColor(dc), kStoredAir);
  EXPECT_EQ(a->params[6]->GetColor(dc), kStoredPerspective);
  EXPECT_EQ(a->params[7]->GetInt(dc), 0);
  EXPECT_EQ(a->sunsetColors, 0);
}

TEST(ALayeredRadialVersions, StoredCounts) {
  ALayeredRadial a;
  EXPECT_EQ(a.OldVersionNumParams(1), 5);
  EXPECT_EQ(a.OldVersionNumParams(2), 7);
  for (int v : {0, 3, 4, -1, 1000}) EXPECT_EQ(a.OldVersionNumParams(v), 0) << v;
}

// Old planets load with the Part's fixed values and the sunset tint off; a
// new object has it on.
TEST(ALayeredRadialVersions, OldListsLoadFromStoredRecords) {
  ObjectStream::Result r = LoadStored({{1, V1()}, {2, V2()}});
  ASSERT_EQ(r.objects.size(), 2u);
  {
    SCOPED_TRACE("version 1");
    ExpectLoaded(r.objects[0], 1.5, 0.001);
  }
  {
    SCOPED_TRACE("version 2");
    ExpectLoaded(r.objects[1], 3.0, 0.01);
  }
  for (Plugged *p : r.objects) delete p;
  EXPECT_EQ(ALayeredRadial().sunsetColors, 1);
}

TEST(ALayeredRadialVersions, LoaderSetsQuietly) {
  ALayeredRadial a;
  for (int i = 0; i < a.numParams; ++i) a.params[i]->aux1 = 0xFF;
  std::istringstream bytes(V1());
  VaskInputStream in(bytes);
  ASSERT_EQ(a.OldVersionParamLoad(1, in), 1);
  EXPECT_EQ(in.tellg(), static_cast<int64_t>(V1().size()));
  for (int i : {ALayeredRadial::kHaloBrightness, ALayeredRadial::kHaloSize, ALayeredRadial::kSunsetColors})
    EXPECT_EQ(a.params[i]->aux1, 0u) << i;
  EXPECT_EQ(a.sunsetColors, 0);
}

TEST(ALayeredRadialVersions, UnknownVersionIsRefusedWithoutReading) {
  for (int v : {0, 3, 4, -1, 99}) {
    ALayeredRadial a;
    std::istringstream s(V2());
    VaskInputStream in(s);
    EXPECT_EQ(a.OldVersionParamLoad(v, in), 0) << v;
    EXPECT_EQ(in.tellg(), 0) << v;
    EXPECT_EQ(a.sunsetColors, 1) << v;
  }
}

// Damaged old lists are refused without a crash; the next object still loads.
TEST(ALayeredRadialVersions, DamagedOldListsAreRefused) {
  const std::string v1 = V1(), v2 = V2();
  const std::pair<int, std::string> damaged[] = {
      {2, v1},                           // version 2 with version 1's records
      {1, v1.substr(0, v1.size() - 3)},  // the last record cut
      {2, v2.substr(0, v2.size() / 2)},  // cut in the middle
      {1, std::string(60, '\xff')},      // no record at all
      {1, ""},                           // nothing
  };
  for (const auto &d : damaged) {
    SCOPED_TRACE(std::to_string(d.first) + ", " + std::to_string(d.second.size()) + " bytes");
    ObjectStream::Result r = LoadStored({d, {1, v1}});
    ASSERT_EQ(r.objects.size(), 2u);
    EXPECT_EQ(r.objects[0], nullptr);
    ExpectLoaded(r.objects[1], 1.5, 0.001);
    for (Plugged *p : r.objects) delete p;
  }
}

// ------------------------------------------------------------------ OpenGL

using ALayeredRadialGL = AtmosGLTest;

// OpenGL fog is switched off and nothing else is set.
TEST_F(ALayeredRadialGL, SwitchesFogOffAndSetsNothingElse) {
  ScrambleFog();
  glEnable(GL_FOG);
  ALayeredRadial a;
  a.GLSetup(Dc());
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  const float scrambled[4] = {0.5f, 0.25f, 0.125f, 0.0f};
  ExpectFog(GL_LINEAR, 3.0f, scrambled);
}

}  // namespace

// The view draws the layers itself: the air's fog alone along a ray that
// crosses a layer twice is the composition of the air with no layer, and
// the layer is not asked; Fog still shades it.
TEST(ALayeredRadialCrossings, AirFogLeavesTheLayersOutAndSaysTheViewDrawsThem) {
  RadialScene s;
  s.AddLayer(30000.0, 0.5, Color(1.0, 0.0, 0.5));
  Cloudy air;
  EXPECT_TRUE(air.a.ShadesCloudLayers());
  const Vec3d eye(kTestR + 10000, -600000, 0), dir(0, 1, 0);
  s.Ray(eye, dir, 1200000.0);
  ColorA col(0.2, 0.3, 0.4, 0.5);
  air.a.AirFog(&s.ctx, col);
  EXPECT_TRUE(s.calls.empty());
  const ColorA want = Composed(ColorA(0.2, 0.3, 0.4, 0.5), eye, dir, {0.0, 1200000.0}, {nullptr, nullptr});
  ExpectColour(col, want.r, want.g, want.b, 0.5, 1e-9);
  EXPECT_FALSE(air.a.backgroundMode);
  s.Ray(eye, dir, 1200000.0);
  ColorA shaded(0.2, 0.3, 0.4, 0.5);
  air.a.Fog(&s.ctx, shaded);
  EXPECT_EQ(s.calls.size(), 2u);
}
