/*
 * Tests a noise that interpolates the table's values without using the gradients. Lattice points
 * must return their entry's value unchanged, and positions between them are compared with a
 * written-out two-dimensional blend. Its range follows from the same rule: a weighted mean of
 * values within -1 and 1 cannot leave that interval.
 */
#include <gtest/gtest.h>

#include "LatticeReference.h"
#include "NValue.h"

namespace {

using latref::CellOf;
using latref::GV;
using latref::Lerp;
using latref::S;

TEST(NValue, IdentityAndName) {
  NValue n;
  EXPECT_EQ(n.UniqueID(), 0x60005u);
  EXPECT_EQ(n.ObjectType(), OTYPE_NOISE);
  EXPECT_EQ(n.name, "Value Perlin");
  EXPECT_EQ(n.DCValue(), 0.0);
}

TEST(NValue, LatticePointsGiveTheirEntrysValue) {
  NValue n;
  int upper = 0;
  for (int i : {-16, -1, 0, 9, 495})
    for (int j : {-16, 0, 5, 300})
      for (int k : {0, 1, 200, 495}) {
        EXPECT_EQ(n.Eval(Vec2d(i, j)), GV(latref::Nested2(CellOf(i), CellOf(j)))[4]);
        int h = latref::Offset3(CellOf(i), CellOf(j), CellOf(k));
        // Counts hashes in the upper half, where the value slot is 0, so that the final check
        // proves this case occurred.
        upper += h >= 512;
        EXPECT_EQ(n.Eval(Vec3d(i, j, k)), h >= 512 ? 0.0 : GV(h)[4]);
        EXPECT_EQ(n.Eval(Vec4d(i, j, k, i)), GV(latref::Nested4(CellOf(i), CellOf(j), CellOf(k), CellOf(i)))[4]);
      }
  EXPECT_GT(upper, 0);
}

TEST(NValue, TwoDimensionsWrittenOut) {
  NValue n;
  for (const Vec4d &p : latref::SamplePositions()) {
    NPerlin::Cell cx = NPerlin::Locate(p.x), cy = NPerlin::Locate(p.y);
    auto v = [&](int i, int j) { return GV(latref::Nested2(i, j))[4]; };
    double wx = S(S(cx.f)), wy = S(S(cy.f));
    // Blends along x on both rows before y, the order needed for exact equality.
    double a = Lerp(v(cx.i0, cy.i0), v(cx.i1, cy.i0), wx), b = Lerp(v(cx.i0, cy.i1), v(cx.i1, cy.i1), wx);
    EXPECT_EQ(n.Eval(Vec2d(p.x, p.y)), Lerp(a, b, wy));
  }
}

TEST(NValue, StaysWithinPlusMinusOne) {
  NValue n;
  for (int k = 0; k < 4000; ++k) {
    // The steps cover negative and large coordinates, beyond the 512 cells of one period.
    double x = k * 0.731 - 900, y = k * 0.377, z = -k * 0.119, w = k * 1.013;
    for (double v : {n.Eval(Vec2d(x, y)), n.Eval(Vec3d(x, y, z)), n.Eval(Vec4d(x, y, z, w))}) {
      ASSERT_GE(v, -1.0);
      ASSERT_LE(v, 1.0);
    }
  }
}

TEST(NValue, CornerReadIsTheValue) {
  NValue n;
  EXPECT_EQ(NValue::AtV(NValueGradient::gv[9]), NValueGradient::gv[9][4]);
}

}  // namespace
