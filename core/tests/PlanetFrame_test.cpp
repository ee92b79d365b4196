/*
 * Checks the local axes PlanetFrame::At builds from a point relative to the planet's centre: unit
 * length, right-handed, and dependent on the point's direction alone, however large or small its
 * coordinates. Where that direction leaves east undefined, at the poles, or is itself missing,
 * fixed axes are expected exactly. The last test then checks that ToMatrix, ToWorld and ToLocal
 * agree on one such frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlanetFrame.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void ExpectNear(const Vec3d &a, const Vec3d &b, double eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectIdentity(const PlanetFrame &f) {
  EXPECT_EQ(f.east, Vec3d(1, 0, 0));
  EXPECT_EQ(f.north, Vec3d(0, 1, 0));
  EXPECT_EQ(f.up, Vec3d(0, 0, 1));
}

TEST(PlanetFrame, IsARightHandedLocalFrame) {
  const Vec3d points[] = {{6.4e6, 0, 0},      {0, -3, 0},          {1, 2, 3},    {-4e6, 1e6, -5e6},
                          {1e300, -1e300, 1}, {1e-300, 2e-300, 0}, {1e-9, 0, 1}, {0, 0, -7}};
  for (const Vec3d &p : points) {
    SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
    PlanetFrame f = PlanetFrame::At(p);
    // Dividing by the largest component first keeps Normalized from squaring extremes: 1e300
    // squared overflows and 1e-300 squared becomes 0. {1e-300, 2e-300, 0} turns into {0.5, 1, 0}.
    Vec3d unit = p * (1.0 / std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z))));
    ExpectNear(f.up, unit.Normalized(), 1e-15);
    EXPECT_EQ(f.east.z, 0.0);   // along the parallel
    // Zero is reached at the pole {0, 0, -7}, where north lies in the xy plane.
    EXPECT_GE(f.north.z, 0.0);  // towards the north pole
    EXPECT_NEAR(f.east.Length(), 1, 1e-15);
    EXPECT_NEAR(f.north.Length(), 1, 1e-15);
    EXPECT_NEAR(f.east.Dot(f.up), 0, 1e-15);
    ExpectNear(f.east.Cross(f.north), f.up, 1e-15);
  }
  // At longitude 0 on the equator east is +y and north +z.
  PlanetFrame f = PlanetFrame::At({5, 0, 0});
  ExpectNear(f.east, {0, 1, 0}, 0);
  ExpectNear(f.north, {0, 0, 1}, 0);
}

TEST(PlanetFrame, PolesTakeEastAlongX) {
  ExpectIdentity(PlanetFrame::At({0, 0, 12}));
  PlanetFrame s = PlanetFrame::At({0, 0, -12});
  EXPECT_EQ(s.east, Vec3d(1, 0, 0));
  // With up at -z and east kept at +x, north must be -y for east x north to equal up.
  EXPECT_EQ(s.north, Vec3d(0, -1, 0));
  EXPECT_EQ(s.up, Vec3d(0, 0, -1));
  // Within 1e-12 of the axis, still along x.
  EXPECT_EQ(PlanetFrame::At({1e-13, 5e-14, 1}).east, Vec3d(1, 0, 0));
}

TEST(PlanetFrame, ZeroOrNonFinitePointGivesTheIdentity) {
  for (const Vec3d &p : {Vec3d(), Vec3d(kNaN, 0, 1), Vec3d(0, kInf, 0), Vec3d(-kInf, kInf, 0)}) {
    ExpectIdentity(PlanetFrame::At(p));
  }
}

TEST(PlanetFrame, MatrixTurnsTheFrameIntoTheWorld) {
  PlanetFrame f = PlanetFrame::At({-1, 2, 0.5});
  Matrix m = f.ToMatrix();
  ExpectNear(Vec3d(0, 0, 1) * m, f.up, 1e-15);
  ExpectNear(Vec3d(1, 0, 0) * m, f.east, 1e-15);
  ExpectNear(Vec3d(0, 1, 0) * m, f.north, 1e-15);
  Vec3d local(0.3, -0.2, 0.9);
  ExpectNear(local * m, f.ToWorld(local), 1e-15);
  ExpectNear(f.ToLocal(f.ToWorld(local)), local, 1e-15);
}

}  // namespace
