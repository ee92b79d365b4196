/*
 * Checks the direction and colour a Sun gives for a time of day, a time of year and an axial tilt.
 * SetTime turns these into one direction in the planet's frame, with x through longitude zero and
 * z to the north. TowardSun returns it, while Illumination reports the opposite, the way the light
 * travels. The remaining tests cover the values for OpenGL, creation by id and cloning.
 */
#include "Sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Core.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// In degrees, as SetTime takes it; the tests convert to radians for their own sines and cosines.
constexpr double kTilt = 23.44;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Sines and cosines of rounded multiples of pi miss zero by about 1e-16, so exact comparison would
// fail.
void ExpectNear(const Vec3d &got, const Vec3d &want) {
  EXPECT_NEAR(got.x, want.x, 1e-12);
  EXPECT_NEAR(got.y, want.y, 1e-12);
  EXPECT_NEAR(got.z, want.z, 1e-12);
}

// The direction comes back through the second argument; the returned colour is dropped.
Vec3d LightTravel(Sun &s, const Vec3d &at) {
  FunContext ctx;
  ctx.point = at;
  Vec3d dir;
  s.Illumination(&ctx, dir, 0);
  return dir;
}

TEST(Sun, NoonAtLongitudeZeroLightsFromStraightAbove) {
  Sun s;
  s.SetTime(0.5, 0.25, kTilt);
  ExpectNear(LightTravel(s, Vec3d(6000000, 0, 0)), Vec3d(-1, 0, 0));
  // Filled with nines so that an element left unwritten fails the checks. A fourth component of 0
  // is how OpenGL marks a directional light.
  double p[4] = {9, 9, 9, 9};
  s.GetGLPosition(p);
  EXPECT_NEAR(p[0], 1.0, 1e-12);
  EXPECT_NEAR(p[1], 0.0, 1e-12);
  EXPECT_NEAR(p[2], 0.0, 1e-12);
  EXPECT_EQ(p[3], 0.0);
}

// Toward the sun: longitude pi (1 - 2 frac(t)), declination tilt sin(2 pi (frac(y) - 0.25)).
TEST(Sun, DirectionFollowsTheTimesTakenModuloOne) {
  const double c = std::cos(kTilt * kPi / 180), z = std::sin(kTilt * kPi / 180);
  struct Case {
    double t, y;
    Vec3d toward;
  };
  // For t = 0.75 the longitude is pi (1 - 1.5) = -pi/2, which gives -y. For y = 0 the sine is -1,
  // so the sun stands the full tilt south. At -1e-300 the fraction rounds to 1, and longitude -pi
  // points the same way as pi.
  const Case cases[] = {
      {0.5, 0.25, {1, 0, 0}},  {1.5, 0.25, {1, 0, 0}},   {-0.5, 0.25, {1, 0, 0}},     {0.5, 1.25, {1, 0, 0}},
      {0.5, -0.75, {1, 0, 0}}, {0.75, 0.25, {0, -1, 0}},  // evening: sun to the west
      {0.25, 0.25, {0, 1, 0}}, {1.25, 0.25, {0, 1, 0}},  {0.0, 0.25, {-1, 0, 0}},     {0.5, 0.5, {c, 0, z}},
      {0.5, 0.0, {c, 0, -z}},  {0.5, 0.75, {1, 0, 0}},   {-1e-300, 0.25, {-1, 0, 0}},  // rounds to a whole turn
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << "t " << k.t << " y " << k.y);
    Sun s;
    s.SetTime(k.t, k.y, kTilt);
    ExpectNear(s.TowardSun(), k.toward);
    ExpectNear(LightTravel(s, Vec3d(0, 0, 7000000)), -k.toward);  // distant: the same everywhere
  }
}

TEST(Sun, MidsummerTurnsTheLightTheTiltNorth) {
  Sun s;
  s.SetTime(0.5, 0.5, kTilt);
  Vec3d d = LightTravel(s, Vec3d(6000000, 0, 0));
  EXPECT_NEAR(d.Length(), 1.0, 1e-12);
  // The direction has unit length and points away from the sun, so -z is the sine of the sun's
  // angle north of the equatorial plane.
  double elevation = std::asin(-d.z) * 180 / kPi;  // of the sun, seen from the equator
  EXPECT_NEAR(elevation, kTilt, 1e-9);
  EXPECT_LT(d.x, 0.0);
  EXPECT_NEAR(d.y, 0.0, 1e-12);
}

TEST(Sun, TimesThatAreNotFiniteCountAsZero) {
  Sun zero;
  zero.SetTime(0.0, 0.0, kTilt);
  const double odd[][2] = {{kNaN, kNaN}, {kInf, -kInf}, {kNaN, 0.0}, {0.0, kInf}};
  for (const auto &o : odd) {
    SCOPED_TRACE(testing::Message() << o[0] << " " << o[1]);
    Sun s;
    s.SetTime(o[0], o[1], kTilt);
    EXPECT_EQ(s.TowardSun(), zero.TowardSun());
    Vec3d d = LightTravel(s, Vec3d(6000000, 0, 0));
    EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z));
  }
  Sun untilted;
  // At y = 0.5 a finite tilt would show in full, so a result on the x axis proves that NaN counts
  // as no tilt.
  untilted.SetTime(0.5, 0.5, kNaN);
  ExpectNear(untilted.TowardSun(), Vec3d(1, 0, 0));
  EXPECT_EQ(Sun::TimeFraction(kNaN), 0.0);
  EXPECT_EQ(Sun::TimeFraction(-0.25), 0.75);
  // A double this large has no fractional part, so nothing remains after the whole turns.
  EXPECT_EQ(Sun::TimeFraction(1e300), 0.0);
}

TEST(Sun, IsADistantLightOfItsColour) {
  Sun s;
  EXPECT_EQ(s.ObjectType(), OTYPE_LIGHT);
  EXPECT_EQ(s.Kind(), Light::kDistantLight);
  EXPECT_EQ(s.UniqueID(), 0x20004u);
  EXPECT_EQ(s.ClassName(), "Sun");
  EXPECT_EQ(s.Name(), "Sun");
  ASSERT_EQ(s.numParams, 1);
  EXPECT_EQ(s.params[0]->name, "Sun Color");
  EXPECT_EQ(s.params[0]->Type(), PTYPE_COLOR);
  FunContext ctx;  // shadow switch set: the sun casts none of its own yet
  Vec3d dir;
  EXPECT_EQ(s.Illumination(&ctx, dir, 0), Color(1, 1, 1));
  double d[4];
  s.GetGLDiffuse(d);
  EXPECT_EQ(d[0], 1.0);
  EXPECT_EQ(d[1], 1.0);
  EXPECT_EQ(d[2], 1.0);
  EXPECT_EQ(d[3], 1.0);
  // These components are exact in binary, which is why equality needs no tolerance.
  s.params[0]->Set(Color(0.5, 0.25, 0.75), &ctx);
  EXPECT_EQ(s.Illumination(&ctx, dir, 0), Color(0.5, 0.25, 0.75));
  s.GetGLDiffuse(d);
  EXPECT_EQ(d[0], 0.5);
  EXPECT_EQ(d[1], 0.25);
  EXPECT_EQ(d[2], 0.75);
  EXPECT_EQ(d[3], 1.0);
  EXPECT_EQ(s.ComputeShadows(&ctx, nullptr), 1);
}

TEST(Sun, IsCreatedByIdFromACoreWithoutPlugins) {
  Core core;
  std::unique_ptr<Plugged> o(core.Create(Sun::kUniqueID));
  ASSERT_NE(dynamic_cast<Sun *>(o.get()), nullptr);
  EXPECT_EQ(core.GetElectrician().GetByID(Sun::kUniqueID)->Type(), OTYPE_LIGHT);
}

TEST(Sun, CloneShinesFromTheSameDirection) {
  Sun s;
  s.SetTime(0.3, 0.6, kTilt);
  // The direction is not among the parameters, whose only entry is the colour, so a clone that
  // copied just those would lose it.
  std::unique_ptr<ParamObj> c(s.Clone());
  auto *copy = dynamic_cast<Sun *>(c.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TowardSun(), s.TowardSun());
}

}  // namespace
