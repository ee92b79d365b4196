/*
 * Verifies the table of unit gradients and values, and the noise that blends them. The table is
 * replayed from the same random sequence and then serves as the source for reference blends,
 * written out corner by corner for two, three and four dimensions. Each corner adds the dot
 * product of offset and gradient plus half its value, and the blend runs along x first, then y, z
 * and w. Because results are compared bit for bit, the order of additions and interpolations in
 * the references matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LatticeReference.h"
#include "NValueGradient.h"
#include "VaskRandom.h"

namespace {

using latref::CellOf;
using latref::GV;
using latref::Lerp;
using latref::S;

TEST(NValueGradient, TableIsDrawnInGroupsOfFiveWithLongGroupsSkipped) {
  NValueGradient n;
  // Seeding after the noise is built restarts the sequence, so numbers drawn during construction
  // cannot shift the replay.
  vasksrand48(12345);
  int rejected = 0;
  for (int k = 0; k < 512; ++k) {
    double g[5], len;
    for (;;) {
      // A group draws all five numbers before its length is judged, so a rejected group also uses
      // up its value. Drawing the value later would shift the groups that follow.
      for (double &x : g) x = 2 * vaskdrand48() - 1;
      len = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2] + g[3] * g[3]);
      if (len <= 1.0) break;
      ++rejected;
    }
    // The first four numbers are scaled to length 1, while the fifth, the value, is stored as
    // drawn.
    for (int a = 0; a < 4; ++a) ASSERT_EQ(GV(k)[a], g[a] / len) << k;
    ASSERT_EQ(GV(k)[4], g[4]) << k;
  }
  // A unit 4-ball fills about 31% of its cube, so skipping happened many times.
  EXPECT_GT(rejected, 512);
}

TEST(NValueGradient, TableInvariants) {
  NValueGradient n;
  for (int k = 0; k < 512; ++k) {
    const double *e = GV(k);
    EXPECT_NEAR(std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2] + e[3] * e[3]), 1.0, 1e-15) << k;
    EXPECT_GE(e[4], -1.0);
    EXPECT_LT(e[4], 1.0);
    // The upper half repeats just the first gradient component of entry k and holds zeros
    // elsewhere, including the value slot.
    const double *u = GV(512 + k);
    EXPECT_EQ(u[0], e[0]) << k;
    for (int a = 1; a < 5; ++a) EXPECT_EQ(u[a], 0.0) << k;
  }
  for (int k : {1024, 1025})
    for (int a = 0; a < 5; ++a) EXPECT_EQ(GV(k)[a], 0.0);
}

TEST(NValueGradient, IdentityAndName) {
  NValueGradient n;
  EXPECT_EQ(n.UniqueID(), 0x60003u);
  EXPECT_EQ(n.ObjectType(), OTYPE_NOISE);
  EXPECT_EQ(n.name, "Value/Gradient Perlin");
  EXPECT_EQ(n.DCValue(), 0.0);
  EXPECT_EQ(n.OctaveCorrect(), 0.0);
}

TEST(NValueGradient, AtLatticePointsHalfTheValueOfTheLowerCorner) {
  NValueGradient n;
  // At a lattice point the offsets to the lower corner are 0 and so are the blend weights, which
  // leaves half its value. Folding adds 16, so (0, 0) is corner (16, 16).
  EXPECT_EQ(n.Eval(Vec2d(0, 0)), 0.5 * GV(latref::Nested2(16, 16))[4]);
  for (int i : {-16, -3, 0, 7, 495}) {
    for (int j : {-16, 0, 5, 300}) {
      EXPECT_EQ(n.Eval(Vec2d(i, j)), 0.5 * GV(latref::Nested2(CellOf(i), CellOf(j)))[4]);
      EXPECT_EQ(n.Eval(Vec4d(i, j, j + 1, i + 2)),
                0.5 * GV(latref::Nested4(CellOf(i), CellOf(j), CellOf(j + 1), CellOf(i + 2)))[4]);
    }
  }
  // In 3D the offset hash reaches the upper half, whose entries hold no value.
  int zeros = 0;
  for (int i = 0; i < 40; ++i) {
    for (int k = 0; k < 40; ++k) {
      int h = latref::Offset3(CellOf(i), CellOf(3), CellOf(k));
      double v = n.Eval(Vec3d(i, 3, k));
      if (h >= 512) {
        // The offsets are 0 as well, so the gradient component kept in the upper half adds nothing
        // either.
        EXPECT_EQ(v, 0.0);
        ++zeros;
      } else {
        EXPECT_EQ(v, 0.5 * GV(h)[4]);
      }
    }
  }
  EXPECT_GT(zeros, 0);
}

// The kernels written out corner by corner, in the order the noise fixes.
double Reference2(double x, double y) {
  NPerlin::Cell cx = NPerlin::Locate(x), cy = NPerlin::Locate(y);
  auto at = [&](int i, int j, double dx, double dy) {
    const double *e = GV(latref::Nested2(i, j));
    // dx and dy are measured from the corner in question, so an upper corner gets the fraction
    // minus 1.
    return dx * e[0] + dy * e[1] + 0.5 * e[4];
  };
  // The fade is applied twice, which makes the weights flatter near both ends of the cell.
  double wx = S(S(cx.f)), wy = S(S(cy.f));
  double a = Lerp(at(cx.i0, cy.i0, cx.f, cy.f), at(cx.i1, cy.i0, cx.f - 1, cy.f), wx);
  double b = Lerp(at(cx.i0, cy.i1, cx.f, cy.f - 1), at(cx.i1, cy.i1, cx.f - 1, cy.f - 1), wx);
  return Lerp(a, b, wy);
}

double Reference3(double x, double y, double z) {
  NPerlin::Cell c[3] = {NPerlin::Locate(x), NPerlin::Locate(y), NPerlin::Locate(z)};
  auto at = [&](int sx, int sy, int sz) {
    int i = sx ? c[0].i1 : c[0].i0, j = sy ? c[1].i1 : c[1].i0, k = sz ? c[2].i1 : c[2].i0;
    // The hash may land in the upper half of the table, whose entries are read like the others.
    const double *e = GV(latref::Offset3(i, j, k));
    return (c[0].f - sx) * e[0] + (c[1].f - sy) * e[1] + (c[2].f - sz) * e[2] + 0.5 * e[4];
  };
  double wx = S(S(c[0].f)), wy = S(S(c[1].f)), wz = S(S(c[2].f));
  double z0 = Lerp(Lerp(at(0, 0, 0), at(1, 0, 0), wx), Lerp(at(0, 1, 0), at(1, 1, 0), wx), wy);
  double z1 = Lerp(Lerp(at(0, 0, 1), at(1, 0, 1), wx), Lerp(at(0, 1, 1), at(1, 1, 1), wx), wy);
  return Lerp(z0, z1, wz);
}

double Reference4(const Vec4d &p) {
  NPerlin::Cell c[4] = {NPerlin::Locate(p.x), NPerlin::Locate(p.y), NPerlin::Locate(p.z), NPerlin::Locate(p.w)};
  double w[4];
  for (int a = 0; a < 4; ++a) w[a] = S(S(c[a].f));
  // The loops nest from w outward to x inward, so the innermost pair is blended along x and each
  // level above halves the number of results: 16 corners become 8, 4, 2 and 1.
  double byW[2];
  for (int sw = 0; sw < 2; ++sw) {
    double byZ[2];
    for (int sz = 0; sz < 2; ++sz) {
      double byY[2];
      for (int sy = 0; sy < 2; ++sy) {
        double byX[2];
        for (int sx = 0; sx < 2; ++sx) {
          int s[4] = {sx, sy, sz, sw};
          int idx[4];
          for (int a = 0; a < 4; ++a) idx[a] = s[a] ? c[a].i1 : c[a].i0;
          const double *e = GV(latref::Nested4(idx[0], idx[1], idx[2], idx[3]));
          byX[sx] =
              (c[0].f - sx) * e[0] + (c[1].f - sy) * e[1] + (c[2].f - sz) * e[2] + (c[3].f - sw) * e[3] + 0.5 * e[4];
        }
        byY[sy] = Lerp(byX[0], byX[1], w[0]);
      }
      byZ[sz] = Lerp(byY[0], byY[1], w[1]);
    }
    byW[sw] = Lerp(byZ[0], byZ[1], w[2]);
  }
  return Lerp(byW[0], byW[1], w[3]);
}

TEST(NValueGradient, KernelsMatchTheWrittenOutBlendBitForBit) {
  NValueGradient n;
  for (const Vec4d &p : latref::SamplePositions()) {
    EXPECT_EQ(n.Eval(Vec2d(p.x, p.y)), Reference2(p.x, p.y));
    EXPECT_EQ(n.Eval(Vec3d(p.x, p.y, p.z)), Reference3(p.x, p.y, p.z));
    EXPECT_EQ(n.Eval(p), Reference4(p));
    // Stretching the coordinates takes the comparison to cells farther from the origin.
    EXPECT_EQ(n.Eval(Vec2d(p.x * 7.1, p.w * 3.3)), Reference2(p.x * 7.1, p.w * 3.3));
  }
}

TEST(NValueGradient, CornerContributionsAreGradientDotPlusHalfValue) {
  NValueGradient n;
  double *e = NValueGradient::gv[77];
  // Any entry would do here. The terms are added in the order x, y, z, w and then the value, since
  // another order could round differently.
  EXPECT_EQ(NValueGradient::AtVG2(0.25, -0.5, e), 0.25 * e[0] + -0.5 * e[1] + 0.5 * e[4]);
  EXPECT_EQ(NValueGradient::AtVG3(0.25, -0.5, 0.125, e), 0.25 * e[0] + -0.5 * e[1] + 0.125 * e[2] + 0.5 * e[4]);
  EXPECT_EQ(NValueGradient::AtVG4(0.25, -0.5, 0.125, -0.75, e),
            0.25 * e[0] + -0.5 * e[1] + 0.125 * e[2] + -0.75 * e[3] + 0.5 * e[4]);
}

TEST(NValueGradient, SmoothAcrossACellEdge) {
  NValueGradient n;
  // One-sided slopes at x = 3 (folded 19) agree: the double fade is flat at 0 and 1.
  const double h = 1e-5;
  for (double y : {0.3, 4.6}) {
    // The left difference lies in cell 18 and the right one in cell 19, so the two slopes come
    // from different sets of corners and meet only at the shared edge.
    double left = (n.Eval(Vec2d(3.0, y)) - n.Eval(Vec2d(3.0 - h, y))) / h;
    double right = (n.Eval(Vec2d(3.0 + h, y)) - n.Eval(Vec2d(3.0, y))) / h;
    EXPECT_NEAR(left, right, 1e-3);
  }
}

}  // namespace
