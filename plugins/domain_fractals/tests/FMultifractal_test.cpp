// The multifractal's own table and kernel cases.
#include "FractalTestSupport.h"

namespace {

const double kNaN = NAN;
const double kE = std::exp(1.0) - 0.5;

TEST(FMultifractal, ParameterTable) {
  FMultifractal f;
  EXPECT_EQ(f.UniqueID(), 0x180009u);
  EXPECT_EQ(f.ClassName(), "MultiFractal");
  EXPECT_EQ(f.OldVersionNumParams(1), 12);
  EXPECT_EQ(f.OldVersionNumParams(2), 13);
  // The limits are compared exactly, so the lower limit of Lacunarity must stay 1.000001; the
  // mountain fractal's is 1.0000001. The 13 rows agree with the count answered for version 2
  // above.
  CheckParamTable(f, 13,
                  {
                      {0, "Position", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 1, 14},
                      {1, "Largest Feature", PTYPE_VEC3D, 1000, 0, 1e50, 1, 0, 14},
                      {2, "Smallest Feature", PTYPE_VEC3D, 0, 0, 1e50, 1, 0, 14},
                      {3, "Offset", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 0, 14},
                      {4, "Result Scale", PTYPE_DOUBLE, 1, kNaN, kNaN, 1, 0, 14},
                      {5, "Roughness", PTYPE_DOUBLE, 0.375, 0, 1, 0, 0, 14},
                      {6, "Detail", PTYPE_DOUBLE, 0, kNaN, kNaN, 1, 1, 14},
                      {7, "Zero Offset", PTYPE_DOUBLE, -0.2, kNaN, kNaN, 1, 0, 14},
                      {8, "Gain", PTYPE_DOUBLE, 0.5, kNaN, kNaN, 1, 0, 14},
                      {9, "Leakage", PTYPE_DOUBLE, 0.0, kNaN, kNaN, 1, 0, 14},
                      {10, "Lacunarity", PTYPE_DOUBLE, kE, 1.000001, 1000, 0, 1, 14},
                      {11, "Fixed Octave Count?", PTYPE_INT, 0, kNaN, kNaN, 0, 1, 3},
                      {12, "Input domain", PTYPE_INT, 3, 1, 4, 0, 1, 0},
                  });
}

// The weight of the next octave is gain * octave + leakage, held to -1..1. The first three cases
// set the gain to 0, so that the leakage alone decides the weight and the sum can be written out
// without ref::Multi.
TEST(FMultifractal, GainAndLeakageCases) {
  FMultifractal f;
  TestNoise n;
  f.basis = &n;
  f.zeroOffset = -0.2;
  std::vector<double> w(f.expArray, f.expArray + 64);
  Vec4d q(0.3, 0.1, -0.6, 0.2);
  for (int d = 1; d <= 4; ++d) {
    SCOPED_TRACE(d);
    auto kernel = FMultifractal::KernelFor(d);
    double r;
    // Gain 0, Leakage 1: the plain sum of the weighted octaves.
    f.gain = 0;
    f.leakage = 1;
    f.octaves = 4.5;
    (f.*kernel)(q, r);
    std::vector<double> p = ref::First(q, d);
    double sum = ref::Basis(p) + 0.2;
    // At a count of 4.5 the octaves 1 to 3 are added in full, since 3 < 3.5, and octave 4 by its
    // fraction of 0.5.
    for (int i = 1; i <= 4; ++i) {
      ref::Next(p, f.lacunarity);
      sum += (ref::Basis(p) + 0.2) * w[i] * (i == 4 ? 0.5 : 1.0);
    }
    EXPECT_NEAR(r, sum, 1e-14);
    // Leakage 2 is held to a weight of 1.
    f.leakage = 2;
    double r2;
    (f.*kernel)(q, r2);
    EXPECT_NEAR(r2, sum, 1e-14);
    // Gain 0, Leakage 0: the first octave only.
    f.leakage = 0;
    (f.*kernel)(q, r);
    EXPECT_NEAR(r, ref::Basis(ref::First(q, d)) + 0.2, 1e-15);
    // Here the weight depends on each octave and can turn negative: an octave of 0.1 gives 2.5 *
    // 0.1 - 0.4 = -0.15, which flips the sign of the next one. 2.0 stops after the first octave;
    // 3.3 and 8.75 end in a fraction.
    for (double oct : {2.0, 3.3, 8.75}) {
      f.gain = 2.5;
      f.leakage = -0.4;
      f.octaves = oct;
      (f.*kernel)(q, r);
      EXPECT_NEAR(r, ref::Multi(q, d, oct, f.lacunarity, w, n.dc, -0.2, 2.5, -0.4), 1e-14) << oct;
    }
  }
}

TEST(FMultifractal, PointValueUsesTheStoredLeakage) {
  FMultifractal f;
  TestNoise n;
  f.SetSubPlug(0, &n);
  // These are set without a call to Update, so Eval itself has to bring the gain and leakage into
  // the fields checked below.
  f.params[FMultifractal::kLeakage]->Set(0.7, Dc());
  f.params[FMultifractal::kGain]->Set(1.1, Dc());
  f.params[domainfrac::kPosition]->Set(Vec3d(300, 100, 700), Dc());
  FunContext c = ContextWithSpacing(0.5);
  double v;
  f.Eval(v, &c);
  EXPECT_EQ(f.leakage, 0.7);
  EXPECT_EQ(f.gain, 1.1);
  std::vector<double> w(f.expArray, f.expArray + 64);
  // Position divided by the default Largest Feature of 1000 gives (0.3, 0.1, 0.7). f.octaves is
  // read after Eval because the count follows from the sample's spacing.
  EXPECT_NEAR(v, ref::Multi(Vec4d(0.3, 0.1, 0.7, 0), 3, f.octaves, f.lacunarity, w, n.dc, -0.2, 1.1, 0.7), 1e-14);
}

}  // namespace
