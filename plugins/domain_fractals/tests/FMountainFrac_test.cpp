// The mountain fractal's own table and kernel cases.
#include "FractalTestSupport.h"

namespace {

const double kNaN = NAN;
const double kE = std::exp(1.0) - 0.5;

TEST(FMountainFrac, ParameterTable) {
  FMountainFrac f;
  EXPECT_EQ(f.UniqueID(), 0x18001fu);
  EXPECT_EQ(f.ClassName(), "Mountain Fractal");
  // Roughness 0.375 gives the exponent 1 / (0.8 * 0.375 + 0.2) - 1 = 1, so the second weight is 1
  // / kE, or 1 / 2.2182818 = 0.4507993.
  EXPECT_NEAR(f.expArray[1], 0.4507993471, 1e-10);
  CheckParamTable(f, 12,
                  {
                      {0, "Position", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 1, 14},
                      {1, "Largest Feature", PTYPE_VEC3D, 1000, 0, 1e50, 1, 0, 14},
                      {2, "Smallest Feature", PTYPE_VEC3D, 0, 0, 1e50, 1, 0, 14},
                      {3, "Offset", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 0, 14},
                      {4, "Result Scale", PTYPE_DOUBLE, 1, kNaN, kNaN, 1, 0, 14},
                      {5, "Roughness", PTYPE_DOUBLE, 0.375, 0, 1, 0, 0, 14},
                      {6, "Detail", PTYPE_DOUBLE, 0, kNaN, kNaN, 1, 1, 14},
                      {7, "Zero Offset", PTYPE_DOUBLE, -0.4, kNaN, kNaN, 1, 0, 14},
                      {8, "Gain", PTYPE_DOUBLE, 1.0, kNaN, kNaN, 1, 0, 14},
                      {9, "Lacunarity", PTYPE_DOUBLE, kE, 1.0000001, 1000, 0, 1, 14},
                      {10, "Fixed Octave Count?", PTYPE_INT, 0, kNaN, kNaN, 0, 1, 3},
                      {11, "Input domain", PTYPE_INT, 3, 1, 4, 0, 1, 0},
                  });
}

double B(const Vec4d &q) { return TestNoise::Value(q.x, q.y, q.z, 0); }

// The kernel is called directly with basis, offset, gain and count set by hand, so no parameter or
// spacing has a part in the result. s0 is the first octave less the zero offset: B(q) - (-0.4).
TEST(FMountainFrac, CountsAroundWholeNumbers) {
  FMountainFrac f;
  TestNoise n;
  f.basis = &n;
  f.zeroOffset = -0.4;
  f.gain = 1.0;
  Vec4d q(0.2, 0.5, -0.3, 0);
  double s0 = B(q) + 0.4;
  std::vector<double> w(f.expArray, f.expArray + 64);
  double r;
  f.octaves = 1.0;
  f.Multifractal3D(q, r);
  EXPECT_NEAR(r, s0, 1e-15);
  // At a count of 1 the DC value has a weight of 0, yet one request for it is still expected.
  EXPECT_EQ(n.dcCalls, 1);
  f.octaves = 0.5;
  f.Multifractal3D(q, r);
  EXPECT_NEAR(r, 0.5 * s0 + 0.5 * n.dc, 1e-15);
  f.octaves = 2.0;
  f.Multifractal3D(q, r);
  // A whole count has no fractional octave, and the loop runs only while i < count - 1. A count of
  // 2 therefore gives octave 0 alone, the same as a count of 1.
  EXPECT_NEAR(r, s0, 1e-15);
  struct Case {
    double oct;
  };
  // The counts lie on both sides of whole numbers: 1.999 adds 0.999 of octave 1, while 2.001 adds
  // octave 1 in full and 0.001 of octave 2. 3.0 ends after octave 1 with no fraction.
  for (double oct : {1.5, 1.999, 2.001, 2.999, 3.0, 6.5}) {
    f.octaves = oct;
    f.Multifractal3D(q, r);
    EXPECT_NEAR(r, ref::Mountain(q, 3, oct, f.lacunarity, w, n.dc, -0.4, 1.0), 1e-15) << oct;
  }
  // 1.5: octave 0 in full plus half of octave 1 at the initial weight.
  std::vector<double> q1 = ref::First(q, 3);
  ref::Next(q1, f.lacunarity);
  // 0.5 * s0 + 0.5 maps the range -1..1 to 0..1 before the gain and the clamp, so a first octave
  // of 0 still leaves half the gain as weight.
  double w0 = ref::C01(1.0 * (0.5 * s0 + 0.5));
  f.octaves = 1.5;
  f.Multifractal3D(q, r);
  EXPECT_NEAR(r, s0 + (ref::Basis(q1) + 0.4) * w0 * 0.5 * w[1], 1e-15);
}

TEST(FMountainFrac, EachDomainHasItsOwnWeightRule) {
  FMountainFrac f;
  TestNoise n;
  f.basis = &n;
  f.zeroOffset = -0.1;
  f.gain = 1.3;
  std::vector<double> w(f.expArray, f.expArray + 64);
  Vec4d q(0.21, -0.43, 0.65, 0.12);
  for (int d = 1; d <= 4; ++d) {
    // A weight rule shows only once a weight made inside the loop is used again. 4.0 is enough for
    // that: octave 2 is scaled by the weight that octave 1 left. 5.7 and 9.2 add a fractional last
    // octave.
    for (double oct : {4.0, 5.7, 9.2}) {
      f.octaves = oct;
      double r;
      (f.*FMountainFrac::KernelFor(d))(q, r);
      EXPECT_NEAR(r, ref::Mountain(q, d, oct, f.lacunarity, w, n.dc, -0.1, 1.3), 1e-14) << d << " " << oct;
    }
  }
}

// The gain is a factor in each domain's weight, the initial one included, so at 0 all later
// octaves are multiplied by 0. The count of 6.3 is above 1, which keeps the DC value out of the
// sum as well.
TEST(FMountainFrac, GainZeroLeavesOnlyTheFirstOctave) {
  FMountainFrac f;
  TestNoise n;
  f.basis = &n;
  f.zeroOffset = -0.4;
  f.gain = 0.0;
  Vec4d q(0.2, 0.5, -0.3, 0.1);
  for (int d = 1; d <= 4; ++d) {
    f.octaves = 6.3;
    double r;
    (f.*FMountainFrac::KernelFor(d))(q, r);
    double s0 = ref::Basis(ref::First(q, d)) + 0.4;
    EXPECT_NEAR(r, s0, 1e-15) << d;
  }
}

TEST(FMountainFrac, BlockVec4dOfDomainTwoRunsTheKernelTwice) {
  FMountainFrac f;
  TestNoise n;
  f.SetSubPlug(0, &n);
  SetAndUpdate(f, FMountainFrac::kDomain, 2);
  FunContext c[1];
  Vec4d v[1];
  f.SIMDEval(v, c, 1, 1);
  // The kernel runs fill x and y only, and z and w are expected to be exactly 0. FNewMultiFrac
  // differs here: its block test expects four evaluations.
  EXPECT_EQ(n.evals, 2);  // a count below 1: one basis call per kernel run
  EXPECT_EQ(v[0].z, 0.0);
  EXPECT_EQ(v[0].w, 0.0);
}

}  // namespace
