// The new multifractal's own table, kernel cases and block components.
#include "FractalTestSupport.h"

namespace {

const double kNaN = NAN;
const double kE = std::exp(1.0) - 0.5;

TEST(FNewMultiFrac, ParameterTable) {
  FNewMultiFrac f;
  EXPECT_EQ(f.UniqueID(), 0x18001eu);
  EXPECT_EQ(f.ClassName(), "New MultiFractal");
  // The exponent comes from the default Roughness of 0.5: 1 / (0.8 * 0.5 + 0.2) - 1 = 1 / 0.6 - 1
  // = 2/3.
  EXPECT_DOUBLE_EQ(f.expArray[1], std::pow(kE, -2.0 / 3.0));  // H = 2/3
  CheckParamTable(f, 11,
                  {
                      {0, "Position", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 1, 14},
                      {1, "Largest Feature", PTYPE_VEC3D, 1000, 0, 1e50, 1, 0, 14},
                      {2, "Smallest Feature", PTYPE_VEC3D, 0, 0, 1e50, 1, 0, 14},
                      {3, "Offset", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 0, 14},
                      {4, "Result Scale", PTYPE_DOUBLE, 1, kNaN, kNaN, 1, 0, 14},
                      {5, "Roughness", PTYPE_DOUBLE, 0.5, kNaN, kNaN, 0, 0, 14},
                      {6, "Detail", PTYPE_DOUBLE, 0, kNaN, kNaN, 1, 0, 14},
                      {7, "Zero Offset", PTYPE_DOUBLE, 0.01, kNaN, kNaN, 1, 0, 14},
                      {8, "Gain", PTYPE_DOUBLE, 1.0, kNaN, kNaN, 1, 0, 14},
                      {9, "Lacunarity", PTYPE_DOUBLE, kE, kNaN, kNaN, 0, 1, 14},
                      {10, "Input domain", PTYPE_INT, 3, 1, 4, 0, 1, 0},
                  });
}

// The zero offset is added to the basis here, where the mountain fractal and the multifractal
// subtract it.
TEST(FNewMultiFrac, LowCountsPerDomain) {
  FNewMultiFrac f;
  TestNoise n;
  f.basis = &n;
  f.zeroOffset = 0.01;
  f.gain = 1.0;
  Vec4d q(0.2, -0.1, 0.4, 0.3);
  for (int d = 1; d <= 4; ++d) {
    SCOPED_TRACE(d);
    double s0 = ref::Basis(ref::First(q, d)) + 0.01;
    double r;
    f.octaves = 1.0;
    (f.*FNewMultiFrac::KernelFor(d))(q, r);
    EXPECT_NEAR(r, s0, 1e-15);
    // The same noise object serves both runs and all domains, so its counters are cleared to make
    // dcCalls speak for the next run alone.
    n.Reset();
    f.octaves = 0.5;
    (f.*FNewMultiFrac::KernelFor(d))(q, r);
    // In 4D a count below 1 only scales the first octave. The other domains fill the remaining
    // share with the DC value.
    if (d == 4) {
      EXPECT_NEAR(r, 0.5 * s0, 1e-15);
      EXPECT_EQ(n.dcCalls, 0);
    } else {
      EXPECT_NEAR(r, 0.5 * s0 + 0.5 * n.dc, 1e-15);
      EXPECT_EQ(n.dcCalls, 1);
    }
  }
}

TEST(FNewMultiFrac, OneAndAHalfOctavesInDomainsOneAndThree) {
  FNewMultiFrac f;
  TestNoise n;
  f.basis = &n;
  f.zeroOffset = 0.01;
  f.gain = 1.4;
  f.octaves = 1.5;
  Vec4d q(0.2, -0.1, 0.4, 0);
  double L = f.lacunarity;
  double r;
  f.NewMultiFrac1D(q, r);
  double s0 = TestNoise::Value(0.2, 0, 0, 0) + 0.01;
  // In 1D the second octave is taken by its fraction of 0.5 and uses the weight at index 0, which
  // is 1. The position is only multiplied by the lacunarity, with no turn between octaves.
  EXPECT_NEAR(r, s0 + 0.5 * ref::C01(1.4 * s0) * (TestNoise::Value(0.2 * L, 0, 0, 0) + 0.01) * f.expArray[0], 1e-15);
  f.NewMultiFrac3D(q, r);
  s0 = TestNoise::Value(0.2, -0.1, 0.4, 0) + 0.01;
  // In 3D the fraction is not used: the second octave counts in full and takes the weight at index
  // 1.
  EXPECT_NEAR(r, s0 + ref::C01(1.4 * s0) * (TestNoise::Value(0.2 * L, -0.1 * L, 0.4 * L, 0) + 0.01) * f.expArray[1],
              1e-15);
}

TEST(FNewMultiFrac, KernelsAgainstTheOctaveSums) {
  FNewMultiFrac f;
  TestNoise n;
  f.basis = &n;
  f.zeroOffset = 0.3;
  f.gain = 0.9;
  std::vector<double> w(f.expArray, f.expArray + 64);
  Vec4d q(0.27, 0.61, -0.35, 0.44);
  for (int d = 1; d <= 4; ++d)
    for (double oct : {2.0, 3.0, 3.5, 4.0, 4.01, 10.6}) {
      f.octaves = oct;
      n.Reset();
      double r;
      (f.*FNewMultiFrac::KernelFor(d))(q, r);
      EXPECT_NEAR(r, ref::NewMulti(q, d, oct, f.lacunarity, w, n.dc, 0.3, 0.9), 1e-14) << d << " " << oct;
      if (d == 3) {
        // Every octave in full: the larger of 2 and the count less one, rounded up.
        int m = std::max(2, static_cast<int>(std::ceil(oct - 1)));
        // The loop test makes a count just above a whole number cost one more octave: 4.0 needs 3
        // evaluations and 4.01 needs 4. Counts of 2.0 and 3.0 both need 2, the least for any count
        // above 1.
        EXPECT_EQ(n.evals, m) << oct;
      }
    }
}

// The offset cancels the first octave exactly. Each weight is the gain times the octave before it,
// so 0 passes down the whole chain and even a gain of 5 cannot bring it back. That is why the
// comparison can be exact.
TEST(FNewMultiFrac, ZeroFirstOctaveSilencesTheRest) {
  FNewMultiFrac f;
  TestNoise n;
  f.basis = &n;
  Vec4d q(0.2, -0.1, 0.4, 0);
  f.zeroOffset = -TestNoise::Value(0.2, -0.1, 0.4, 0);
  f.gain = 5.0;
  f.octaves = 6.5;
  double r;
  f.NewMultiFrac3D(q, r);
  EXPECT_EQ(r, 0.0);
}

TEST(FNewMultiFrac, BlockVec4dComputesAllFourComponents) {
  FNewMultiFrac f;
  TestNoise n;
  f.SetSubPlug(0, &n);
  SetAndUpdate(f, FNewMultiFrac::kDomain, 2);
  FunContext c[1];
  Vec4d v[1];
  f.SIMDEval(v, c, 1, 1);
  // Checked before the direct kernel call below, which would add to the count.
  EXPECT_EQ(n.evals, 4);
  double k3;
  Vec4d p(0, 0, 0, 0);
  // The fourth component is the kernel at x = 3.3333 + 5.555 + 6.6667 = 15.555, reached step by
  // step as the shifts add up. The direct call uses the octave count that the block evaluation
  // left in f.
  p.x += 3.3333;
  p.x += 5.555;
  p.x += 6.6667;
  f.NewMultiFrac2D(p, k3);
  EXPECT_DOUBLE_EQ(v[0].w, k3);
}

}  // namespace
