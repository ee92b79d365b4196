/*
 * Checks a noise whose value is the product of the sines of its coordinates, in one to four
 * dimensions, by exact comparison with std::sin. Vector results are compared with Eval at points
 * that are shifted step by step, so the scalar form serves as the reference. The tests share only
 * kHalfPi.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NoisePlugs.h"

namespace {

// The sine of the double nearest to a quarter turn rounds to exactly 1.0, which lets the tests
// below compare without a tolerance.
const double kHalfPi = std::acos(0.0);

TEST(NSine, Identity) {
  NSine s;
  EXPECT_EQ(s.name, "Sine");
  EXPECT_EQ(s.UniqueID(), 0x60006u);
  EXPECT_EQ(s.ObjectType(), OTYPE_NOISE);
  EXPECT_EQ(s.numParams, 0);
}

TEST(NSine, ProductOfSines) {
  NSine s;
  EXPECT_EQ(s.Eval(kHalfPi), 1.0);  // no factor for a second coordinate
  EXPECT_EQ(s.Eval(Vec2d(kHalfPi, kHalfPi)), 1.0);
  EXPECT_EQ(s.Eval(Vec2d(0.3, 1.1)), std::sin(0.3) * std::sin(1.1));
  EXPECT_EQ(s.Eval(Vec3d(0.3, 1.1, -2.0)), std::sin(0.3) * std::sin(1.1) * std::sin(-2.0));
  EXPECT_EQ(s.Eval(Vec4d(0.3, 1.1, -2.0, 5.0)), std::sin(0.3) * std::sin(1.1) * std::sin(-2.0) * std::sin(5.0));
  EXPECT_EQ(s.Eval(Vec2d(0.0, 1.0)), 0.0);
  EXPECT_EQ(s.Eval(Vec3d(1.0, 2.0, 0.0)), 0.0);
  EXPECT_EQ(s.Eval(Vec4d(1.0, 2.0, 3.0, 0.0)), 0.0);
}

TEST(NSine, VectorFormSamplesTheShiftedPoints) {
  NSine s;
  Vec3d p(1, 2, 3), out;
  s.VEval(p, out);
  EXPECT_EQ(p, Vec3d(1, 2, 3));
  EXPECT_EQ(out.x, s.Eval(Vec3d(1, 2, 3)));
  EXPECT_EQ(out.y, s.Eval(Vec3d(1 + 3.3333, 2, 3)));
  // Shifts add up from component to component: z keeps the x shift of y and also moves the second
  // coordinate.
  EXPECT_EQ(out.z, s.Eval(Vec3d(1 + 3.3333, 2 + 6.66667, 3)));
  Vec4d o4;
  s.VEval(Vec4d(1, 2, 3, 4), o4);
  EXPECT_EQ(o4.w, s.Eval(Vec4d(1 + 3.3333, 2 + 6.66667, 3 + 7.77778, 4)));
  Vec2d o2;
  s.VEval(Vec2d(1, 2), o2);
  EXPECT_EQ(o2.y, s.Eval(Vec2d(1 + 3.3333, 2)));
  double o1;
  s.VEval(kHalfPi, o1);
  EXPECT_EQ(o1, 1.0);
}

TEST(NSine, PositionsThatAreNotFiniteGiveNaN) {
  NSine s;
  // The sine of infinity is NaN, and a NaN factor makes the whole product NaN.
  EXPECT_TRUE(std::isnan(s.Eval(Vec2d(std::numeric_limits<double>::infinity(), 1.0))));
  EXPECT_TRUE(std::isnan(s.Eval(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
