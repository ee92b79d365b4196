/*
 * Checks gradient noise against the reference formulas: hash each corner, take the dot product of
 * the offset from that corner with its gradient, blend with the fade applied twice and scale by
 * 1.5. Results are compared exactly, so the written-out form must follow the kernel's order of
 * operations.
 */
#include <gtest/gtest.h>

#include "LatticeReference.h"
#include "NGradient.h"

namespace {

using latref::GV;
using latref::Lerp;
using latref::S;

TEST(NGradient, IdentityAndName) {
  NGradient n;
  EXPECT_EQ(n.UniqueID(), 0x60002u);
  EXPECT_EQ(n.ObjectType(), OTYPE_NOISE);
  EXPECT_EQ(n.name, "Gradient Perlin");
  EXPECT_EQ(n.DCValue(), 0.0);
  EXPECT_EQ(n.OctaveCorrect(), 0.0);
}

TEST(NGradient, ZeroAtEveryLatticePoint) {
  NGradient n;
  // At whole coordinates the offset from the near corner is 0 and the other corners get weight 0,
  // so no gradient can show.
  for (int i : {-16, -5, 0, 3, 511, 100000})
    for (int j : {-20, 0, 1, 77}) {
      EXPECT_EQ(n.Eval(Vec2d(i, j)), 0.0);
      EXPECT_EQ(n.Eval(Vec3d(i, j, i - j)), 0.0);
      EXPECT_EQ(n.Eval(Vec4d(j, i, 2, -i)), 0.0);
    }
}

// 3D uses the nested hash here, unlike the value noises.
TEST(NGradient, ThreeDimensionsWrittenOutWithTheNestedHash) {
  NGradient n;
  for (const Vec4d &p : latref::SamplePositions()) {
    NPerlin::Cell c[3] = {NPerlin::Locate(p.x), NPerlin::Locate(p.y), NPerlin::Locate(p.z)};
    // sx, sy and sz are 0 or 1 and choose the corner; subtracting them turns a fraction of 0.25
    // into -0.75 as seen from the far side.
    auto at = [&](int sx, int sy, int sz) {
      const double *e = GV(latref::Nested3(sx ? c[0].i1 : c[0].i0, sy ? c[1].i1 : c[1].i0, sz ? c[2].i1 : c[2].i0));
      return (c[0].f - sx) * e[0] + (c[1].f - sy) * e[1] + (c[2].f - sz) * e[2];
    };
    double wx = S(S(c[0].f)), wy = S(S(c[1].f)), wz = S(S(c[2].f));
    double z0 = Lerp(Lerp(at(0, 0, 0), at(1, 0, 0), wx), Lerp(at(0, 1, 0), at(1, 1, 0), wx), wy);
    double z1 = Lerp(Lerp(at(0, 0, 1), at(1, 0, 1), wx), Lerp(at(0, 1, 1), at(1, 1, 1), wx), wy);
    EXPECT_EQ(n.Eval(Vec3d(p.x, p.y, p.z)), 1.5 * Lerp(z0, z1, wz));
  }
}

TEST(NGradient, HalfFractionWeighsBothSidesEqually) {
  EXPECT_EQ(NValueGradient::DoubleFade()(0.5), 0.5);
  NGradient n;
  // On an edge midway between two lattice points only the two x corners matter.
  NPerlin::Cell cx = NPerlin::Locate(4.5), cy = NPerlin::Locate(9.0);
  // 4.5 gives cells 20 and 21 with fraction 0.5, 9.0 gives cell 25 with fraction 0.
  const double *e0 = GV(latref::Nested2(cx.i0, cy.i0)), *e1 = GV(latref::Nested2(cx.i1, cy.i0));
  EXPECT_EQ(n.Eval(Vec2d(4.5, 9.0)), 1.5 * Lerp(0.5 * e0[0] + 0.0 * e0[1], -0.5 * e1[0] + 0.0 * e1[1], 0.5));
}

TEST(NGradient, CornerContributionIsTheDotProduct) {
  double *e = NValueGradient::gv[3];
  NGradient n;
  EXPECT_EQ(NGradient::AtG2(0.5, 0.25, e), 0.5 * e[0] + 0.25 * e[1]);
  EXPECT_EQ(NGradient::AtG3(0.5, 0.25, -1, e), 0.5 * e[0] + 0.25 * e[1] + -1 * e[2]);
  EXPECT_EQ(NGradient::AtG4(0.5, 0.25, -1, 0.75, e), 0.5 * e[0] + 0.25 * e[1] + -1 * e[2] + 0.75 * e[3]);
}

}  // namespace
