/*
 * Checks linear interpolation of the lattice values, which sit in the fifth column of the gv
 * table. Value noise serves as the reference at lattice points, the hash formulas do so between
 * them along one axis, and slopes and range are tested as general properties.
 */
#include <gtest/gtest.h>

#include "LatticeReference.h"
#include "NLinear.h"
#include "NValue.h"

namespace {

using latref::CellOf;
using latref::GV;

TEST(NLinear, IdentityAndName) {
  NLinear n;
  EXPECT_EQ(n.UniqueID(), 0x60004u);
  EXPECT_EQ(n.ObjectType(), OTYPE_NOISE);
  EXPECT_EQ(n.name, "Linear");
  EXPECT_EQ(n.OctaveCorrect(), 0.0);
}

TEST(NLinear, AgreesWithValueNoiseAtLatticePoints) {
  NLinear n;
  NValue v;
  for (int i = -16; i < 40; i += 3)
    for (int j = 0; j < 30; j += 7) {
      EXPECT_EQ(n.Eval(Vec2d(i, j)), v.Eval(Vec2d(i, j)));
      EXPECT_EQ(n.Eval(Vec3d(i, j, i + j)), v.Eval(Vec3d(i, j, i + j)));
      EXPECT_EQ(n.Eval(Vec4d(j, i, 1, 2)), v.Eval(Vec4d(j, i, 1, 2)));
    }
}

TEST(NLinear, LinearInsideACellAlongEachAxis) {
  NLinear n;
  // 495 becomes cell 511 after the offset, so its upper neighbour is cell 0 and the wrap is tested
  // too.
  for (int i : {0, 5, 495}) {
    double a = GV(latref::Nested2(CellOf(i), CellOf(2)))[4];
    double b = GV(latref::Nested2(CellOf(i + 1), CellOf(2)))[4];
    EXPECT_NEAR(n.Eval(Vec2d(i + 0.25, 2)), 0.75 * a + 0.25 * b, 1e-15);
    double c = GV(latref::Nested2(CellOf(3), CellOf(i)))[4];
    double d = GV(latref::Nested2(CellOf(3), CellOf(i + 1)))[4];
    EXPECT_NEAR(n.Eval(Vec2d(3, i + 0.25)), 0.75 * c + 0.25 * d, 1e-15);
    double e = GV(latref::Nested4(CellOf(1), CellOf(2), CellOf(3), CellOf(i)))[4];
    double f = GV(latref::Nested4(CellOf(1), CellOf(2), CellOf(3), CellOf(i + 1)))[4];
    EXPECT_NEAR(n.Eval(Vec4d(1, 2, 3, i + 0.75)), 0.25 * e + 0.75 * f, 1e-15);
  }
}

TEST(NLinear, SlopeChangesAtCellEdges) {
  NLinear n;
  // Across many edges the one-sided slopes differ somewhere; inside a cell they never do.
  int kinks = 0;
  for (int i = 0; i < 20; ++i) {
    // All four differences span 0.25 in x, so they compare as slopes without a division.
    double left = n.Eval(Vec2d(i, 0.25)) - n.Eval(Vec2d(i - 0.25, 0.25));
    double right = n.Eval(Vec2d(i + 0.25, 0.25)) - n.Eval(Vec2d(i, 0.25));
    kinks += std::fabs(left - right) > 1e-9;
    double in1 = n.Eval(Vec2d(i + 0.5, 0.25)) - n.Eval(Vec2d(i + 0.25, 0.25));
    double in2 = n.Eval(Vec2d(i + 0.75, 0.25)) - n.Eval(Vec2d(i + 0.5, 0.25));
    EXPECT_NEAR(in1, in2, 1e-12);
  }
  EXPECT_GT(kinks, 10);
}

TEST(NLinear, StaysWithinPlusMinusOne) {
  NLinear n;
  for (int k = 0; k < 4000; ++k) {
    // The result is a weighted mean of table values between -1 and 1, so no tolerance is given. x
    // starts below -16 and z runs there, which brings in the folded side.
    double x = k * 0.731 - 900, y = k * 0.377, z = -k * 0.119, w = k * 1.013;
    for (double v : {n.Eval(Vec2d(x, y)), n.Eval(Vec3d(x, y, z)), n.Eval(Vec4d(x, y, z, w))}) {
      ASSERT_GE(v, -1.0);
      ASSERT_LE(v, 1.0);
    }
  }
}

}  // namespace
