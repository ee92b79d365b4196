// The monofractal's own table, kernel cases and the block's documented differences.
#include "FractalTestSupport.h"

namespace {

// Checks the monofractal by comparing full evaluation with its kernels, and the kernels with sums
// written out by hand or taken from a reference. Point and block evaluation are exercised
// separately because their vector results differ beyond the chosen domain. The octave count lives
// in the object and evaluation overwrites it, so tests either set it before calling a kernel or
// read it straight after the evaluation they are checking.
const double kNaN = NAN;
const double kE = std::exp(1.0) - 0.5;

TEST(FMonofractal, ParameterTable) {
  FMonofractal f;
  EXPECT_EQ(f.UniqueID(), 0x180001u);
  EXPECT_EQ(f.ClassName(), "MonoFractal");
  EXPECT_EQ(f.OldVersionNumParams(1), 9);
  EXPECT_EQ(f.OldVersionNumParams(3), 10);
  CheckParamTable(f, 10,
                  {
                      {0, "Position", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 1, 14},
                      {1, "Largest Feature", PTYPE_VEC3D, 1000, 0, 1e50, 1, 0, 14},
                      {2, "Smallest Feature", PTYPE_VEC3D, 0, 0, 1e50, 1, 0, 14},
                      {3, "Offset", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 0, 14},
                      {4, "Result Scale", PTYPE_DOUBLE, 1, kNaN, kNaN, 1, 0, 14},
                      {5, "Roughness", PTYPE_DOUBLE, 0.375, 0, 1, 0, 0, 14},
                      {6, "Detail", PTYPE_DOUBLE, 0, kNaN, kNaN, 1, 1, 14},
                      {7, "Lacunarity", PTYPE_DOUBLE, kE, 1.0000001, 1000, 0, 1, 14},
                      {8, "Fixed Octave Count?", PTYPE_INT, 0, kNaN, kNaN, 0, 1, 3},
                      {9, "Input domain", PTYPE_INT, 3, 1, 4, 0, 1, 0},
                  });
  // With the default settings the weights are successive powers of 1/lacunarity: 1/2.218282 is
  // 0.450799, its square 0.203220 and its cube 0.091611.
  EXPECT_NEAR(f.expArray[1], 0.450799, 1e-6);
  EXPECT_NEAR(f.expArray[2], 0.203220, 1e-6);
  EXPECT_NEAR(f.expArray[3], 0.091611, 1e-6);
}

double N(double x, double y, double z) { return TestNoise::Value(x, y, z, 0); }

TEST(FMonofractal, WholeAndHalfCountsAtTheKernel) {
  FMonofractal f;
  TestNoise n;
  f.basis = &n;
  // These are cos(1) and sin(1) cut to nine decimals. Full-precision values would differ by nearly
  // 1e-9, far more than the 1e-15 tolerance allows.
  const double c = 0.540302305, s = 0.841470984, L = f.lacunarity;
  Vec4d q(0.3, -0.2, 0.7, 0);
  // q1: scaled, then turned in (x, y) and (y, z).
  double x = L * 0.3, y = L * -0.2, z = L * 0.7;
  // The second turn works on t, the y already turned in the first, so the two rotations cannot be
  // swapped.
  double x1 = x * c + y * s, t = y * c - x * s, y1 = t * c + z * s, z1 = z * c - t * s;
  f.octaves = 3.0;
  double r;
  f.Monofractal3D(q, r);
  // A count of exactly 3 sums just two terms, the point itself and its once scaled and turned
  // copy.
  EXPECT_NEAR(r, N(0.3, -0.2, 0.7) * f.expArray[0] + N(x1, y1, z1) * f.expArray[1], 1e-15);
  f.octaves = 3.5;
  f.Monofractal3D(q, r);
  EXPECT_NEAR(r, ref::Mono(q, 3, 3.5, L, ref::Weights(L, 0.375), n.dc), 1e-15);
  // A count of 0 remapped: 0.3742 of the basis plus the rest of its constant value.
  f.octaves = 0.3742006467597279;
  f.Monofractal3D(q, r);
  EXPECT_NEAR(r, 0.3742006467597279 * N(0.3, -0.2, 0.7) + (1 - 0.3742006467597279) * n.dc, 1e-15);
}

TEST(FMonofractal, OneDimensionalKernelIgnoresTheOtherComponents) {
  FMonofractal f;
  TestNoise n;
  f.basis = &n;
  // A fractional count takes the partial last octave into the comparison as well.
  f.octaves = 4.25;
  double a, b;
  f.Monofractal1D(Vec4d(0.4, 1, 2, 3), a);
  f.Monofractal1D(Vec4d(0.4, -5, 7, 9), b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(n.lastDimension, 1);
}

TEST(FMonofractal, VectorLimitUsesTheSmallestGuardedComponent) {
  FMonofractal f;
  TestNoise n;
  f.SetSubPlug(0, &n);
  SetAndUpdate(f, FMonofractal::kDomain, 2);
  // The zero in the second component is what separates the two results: the double is limited by
  // the 4, the vector by the smaller component.
  f.params[domainfrac::kSmallest]->Set(Vec2d(4, 0), Dc());
  FunContext c = ContextWithSpacing(0.001);
  double d;
  Vec2d v;
  f.Eval(d, &c);
  // Copied now because the vector evaluation below replaces the count in the object.
  double doubleCount = f.octaves;
  f.Eval(v, &c);
  // The counts come to about 6.93 for the double and 17.34 for the vector, where the 0.001 spacing
  // is larger than the guarded zero and so sets the limit.
  EXPECT_NEAR(doubleCount, -std::log(4.0 / 1000.0) / f.logLacunarity, 1e-12);
  EXPECT_NEAR(f.octaves, -std::log(0.001 / 1000.0) / f.logLacunarity, 1e-12);  // 1e-50 does not bite
  EXPECT_NE(d, v.x);
}

// Block results at a lone sample (no measured spacing) against the kernel.
struct BlockCase {
  int domain;
  double shift2;
};

TEST(FMonofractal, BlockComponentsUseTheShortSecondShiftAndZerosBeyondTheDomain) {
  FMonofractal f;
  TestNoise n;
  f.SetSubPlug(0, &n);
  f.params[domainfrac::kPosition]->Set(Vec3d(120, 340, 560), Dc());
  FunContext c[1];
  Vec3d v3[1];
  f.SIMDEval(v3, c, 1, 1);
  Vec4d q(0.12, 0.34, 0.56, 0);
  double k0, k1, k2;
  // Pins the kernel to the count the block is expected to use for a lone sample, so a block using
  // another count fails here.
  f.octaves = 0.3742006467597279;
  Vec4d p = q;
  f.Monofractal3D(p, k0);
  p.x += 3.3333;
  f.Monofractal3D(p, k1);
  // The shift is 5.555, not the heterofractal's 5.5555, so x ends at 9.0083. Sharing one constant
  // between the two would change results.
  p.x += 5.555;
  f.Monofractal3D(p, k2);
  EXPECT_DOUBLE_EQ(v3[0].x, k0);
  EXPECT_DOUBLE_EQ(v3[0].y, k1);
  EXPECT_DOUBLE_EQ(v3[0].z, k2);

  SetAndUpdate(f, FMonofractal::kDomain, 2);
  f.params[domainfrac::kPosition]->Set(Vec2d(120, 340), Dc());
  Vec4d v4[1];
  f.SIMDEval(v4, c, 1, 1);
  p = Vec4d(0.12, 0.34, 0, 0);
  // The count is not set again here, so the kernel runs with whatever the preceding block call
  // left in the object.
  f.Monofractal2D(p, k0);
  p.x += 3.3333;
  f.Monofractal2D(p, k1);
  EXPECT_DOUBLE_EQ(v4[0].x, k0);
  EXPECT_DOUBLE_EQ(v4[0].y, k1);
  EXPECT_EQ(v4[0].z, 0.0);
  EXPECT_EQ(v4[0].w, 0.0);
  Quaternion qu[1];
  f.SIMDEval(qu, c, 1, 1);
  EXPECT_EQ(qu[0].z, 0.0);
  EXPECT_EQ(qu[0].w, 0.0);
  // Point evaluation computes every component.
  FunContext pc = ContextWithSpacing(1.0);
  Vec4d pv;
  f.Eval(pv, &pc);
  EXPECT_NE(pv.z, 0.0);
  EXPECT_NE(pv.w, 0.0);
}

}  // namespace
