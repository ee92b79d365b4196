/*
 * Checks the checkerboard basis through exact results: -1 where the cell indices of a position add
 * up to an even number, 1 where they add up to an odd one. The tests go from small coordinates to
 * folded huge ones, then to index sums past the int range, single-axis steps, the componentwise
 * vector form and non-finite input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NoisePlugs.h"

namespace {

TEST(NChecker, Identity) {
  NChecker c;
  EXPECT_EQ(c.name, "Checkerboard");
  EXPECT_EQ(c.UniqueID(), 0x60001u);
  EXPECT_EQ(c.ObjectType(), OTYPE_NOISE);
  EXPECT_EQ(c.numParams, 0);
  EXPECT_EQ(c.DCValue(), 0.0);
  EXPECT_EQ(c.OctaveCorrect(), 0.0);
}

TEST(NChecker, MirroredCellsNearTheAxes) {
  NChecker c;
  // The sign of a coordinate is dropped before its cell is taken, so -0.5 lands in cell 0 like
  // 0.5, and -1.5 in cell 1 like 1.5.
  const struct {
    double x, y, value;
  } cases[] = {{0.5, 0.5, -1}, {1.5, 0.5, 1}, {-0.5, 0.5, -1}, {-1.5, 0.5, 1}, {1.0, 0.5, 1}, {-1.0, 0.5, 1}};
  for (const auto &k : cases) EXPECT_EQ(c.Eval(Vec2d(k.x, k.y)), k.value) << k.x << "," << k.y;
  EXPECT_EQ(c.Eval(0.25), -1.0);
  EXPECT_EQ(c.Eval(1.25), 1.0);
  EXPECT_EQ(c.Eval(-1.25), 1.0);
}

TEST(NChecker, HugeCoordinatesFold) {
  NChecker c;
  // Reflected to 4294967294 - 2147483648.5 = 2147483645.5, an odd index.
  EXPECT_EQ(c.Eval(Vec2d(2147483648.5, 0.5)), 1.0);
  // Its own remainder 1.5.
  EXPECT_EQ(c.Eval(Vec2d(4294967295.5, 0.5)), 1.0);
  EXPECT_EQ(c.Eval(Vec2d(-4294967295.5, 0.5)), 1.0);
  int cell = -1;
  NChecker::Setup(2147483648.5, cell);
  EXPECT_EQ(cell, 2147483645);
  NChecker::Setup(1e300, cell);
  EXPECT_GE(cell, 0);
}

TEST(NChecker, FourLargeIndicesKeepTheirParity) {
  NChecker c;
  // Each index is 2147483645 (odd); four of them add up past the int range.
  const double big = 2147483645.5;
  // Four odd indices give an even sum, hence -1. With 0.5 in the last place, three odd ones and a
  // 0 remain, hence 1.
  EXPECT_EQ(c.Eval(Vec4d(big, big, big, big)), -1.0);
  EXPECT_EQ(c.Eval(Vec4d(big, big, big, 0.5)), 1.0);
  EXPECT_EQ(c.Eval(Vec3d(big, big, big)), 1.0);
}

TEST(NChecker, EveryUnitStepFlipsInThreeAndFourDimensions) {
  NChecker c;
  EXPECT_EQ(c.Eval(Vec3d(0.5, 0.5, 0.5)), -1.0);
  EXPECT_EQ(c.Eval(Vec4d(0.5, 0.5, 0.5, 0.5)), -1.0);
  // Cells 2, 3, 7 and 12 sum to 24, and the first three to 12, so both forms start at -1.
  const Vec4d base(2.25, 3.5, 7.75, 12.125);
  for (int axis = 0; axis < 4; ++axis) {
    Vec4d q = base;
    double *comp[4] = {&q.x, &q.y, &q.z, &q.w};
    *comp[axis] += 1.0;
    EXPECT_EQ(c.Eval(q), -c.Eval(base)) << axis;
    if (axis < 3) {
      EXPECT_EQ(c.Eval(Vec3d(q.x, q.y, q.z)), -c.Eval(Vec3d(base.x, base.y, base.z))) << axis;
    }
  }
}

TEST(NChecker, VectorFormSamplesTheShiftedPoints) {
  NChecker c;
  Vec3d p(1, 2, 3), out;
  c.VEval(p, out);
  EXPECT_EQ(p, Vec3d(1, 2, 3));
  EXPECT_EQ(out.x, c.Eval(Vec3d(1, 2, 3)));
  // Later components keep the shifts of the one before: z samples x + 3.3333 and y + 6.66667
  // together.
  EXPECT_EQ(out.y, c.Eval(Vec3d(1 + 3.3333, 2, 3)));
  EXPECT_EQ(out.z, c.Eval(Vec3d(1 + 3.3333, 2 + 6.66667, 3)));
  Vec4d o4;
  c.VEval(Vec4d(0.5, 1.5, 2.5, 3.5), o4);
  EXPECT_EQ(o4.x, c.Eval(Vec4d(0.5, 1.5, 2.5, 3.5)));
  EXPECT_EQ(o4.w, c.Eval(Vec4d(0.5 + 3.3333, 1.5 + 6.66667, 2.5 + 7.77778, 3.5)));
  Vec2d o2;
  c.VEval(Vec2d(0.5, 0.5), o2);
  EXPECT_EQ(o2.x, c.Eval(Vec2d(0.5, 0.5)));
  double o1;
  c.VEval(1.25, o1);
  EXPECT_EQ(o1, c.Eval(1.25));
}

TEST(NChecker, PositionsThatAreNotFiniteGiveACellValue) {
  NChecker c;
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (double b : bad) {
    EXPECT_EQ(std::fabs(c.Eval(Vec2d(b, 0.5))), 1.0);
    EXPECT_EQ(std::fabs(c.Eval(Vec4d(b, b, b, b))), 1.0);
  }
}

}  // namespace
