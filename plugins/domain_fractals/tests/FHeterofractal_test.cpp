// The heterofractal's own table, kernel cases and block shifts.
#include "FractalTestSupport.h"

namespace {

// Checks the heterofractal at three levels: its parameter table, full evaluation through
// parameters and a sub-plug, and the bare kernel driven by writing its state directly. TestNoise
// serves as the basis throughout, so expected values can be worked out independently. Evaluation
// and kernel share the octave count held in the object, so the order of calls matters.
const double kNaN = NAN;
const double kE = std::exp(1.0) - 0.5;

TEST(FHeterofractal, ParameterTable) {
  FHeterofractal f;
  EXPECT_EQ(f.UniqueID(), 0x180005u);
  EXPECT_EQ(f.ClassName(), "HeteroFractal");
  EXPECT_EQ(f.OldVersionNumParams(1), 10);
  EXPECT_EQ(f.OldVersionNumParams(2), 11);
  // Sea Level sits at index 7, which puts Lacunarity, the fixed count switch and the domain one
  // place later than in the monofractal.
  CheckParamTable(f, 11,
                  {
                      {0, "Position", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 1, 14},
                      {1, "Largest Feature", PTYPE_VEC3D, 1000, 0, 1e50, 1, 0, 14},
                      {2, "Smallest Feature", PTYPE_VEC3D, 0, 0, 1e50, 1, 0, 14},
                      {3, "Offset", PTYPE_VEC3D, 0, kNaN, kNaN, 1, 0, 14},
                      {4, "Result Scale", PTYPE_DOUBLE, 1, kNaN, kNaN, 1, 0, 14},
                      {5, "Roughness", PTYPE_DOUBLE, 0.375, 0, 1, 0, 0, 14},
                      {6, "Detail", PTYPE_DOUBLE, 0, kNaN, kNaN, 1, 0, 14},
                      {7, "Sea Level", PTYPE_DOUBLE, 0, kNaN, kNaN, 1, 0, 14},
                      {8, "Lacunarity", PTYPE_DOUBLE, kE, 1.000001, 1000, 0, 1, 14},
                      {9, "Fixed Octave Count?", PTYPE_INT, 0, kNaN, kNaN, 0, 1, 3},
                      {10, "Input domain", PTYPE_INT, 3, 1, 4, 0, 1, 0},
                  });
}

TEST(FHeterofractal, CountOfOneIsTheBasisAboveSeaLevelScaled) {
  FHeterofractal f;
  TestNoise n;
  f.SetSubPlug(0, &n);
  f.params[FHeterofractal::kSeaLevel]->Set(0.3, Dc());
  f.params[domainfrac::kScale]->Set(2.5, Dc());
  f.params[domainfrac::kPosition]->Set(Vec3d(100, 200, 300), Dc());
  // Spacing equals the default largest feature, so log(1000/1000) gives 0 octaves and the Detail
  // of 1 supplies the only one.
  FunContext c = ContextWithSpacing(1000.0);  // count 0 + Detail
  SetAndUpdate(f, domainfrac::kDetail, 1.0);
  double v;
  f.Eval(v, &c);
  ASSERT_NEAR(f.octaves, 1.0, 1e-15);
  EXPECT_EQ(f.seaLevel, 0.3);
  // Position is divided by the largest feature, so (100, 200, 300) reaches the basis as (0.1, 0.2,
  // 0.3).
  EXPECT_NEAR(v, (TestNoise::Value(0.1, 0.2, 0.3, 0) - 0.3) * 2.5, 1e-15);
  EXPECT_EQ(n.dcCalls, 1);
}

TEST(FHeterofractal, KernelAgainstTheOctaveProducts) {
  FHeterofractal f;
  TestNoise n;
  f.basis = &n;
  f.seaLevel = -0.2;
  for (int d = 1; d <= 4; ++d) {
    // The counts cover less than one octave, whole numbers and fractional remainders.
    for (double oct : {0.6, 1.0, 2.0, 3.0, 3.5, 7.25}) {
      f.octaves = oct;
      double r;
      Vec4d q(0.31, -0.17, 0.44, 0.9);
      (f.*FHeterofractal::KernelFor(d))(q, r);
      EXPECT_NEAR(r, ref::Hetero(q, d, oct, f.lacunarity, ref::Weights(f.lacunarity, 0.375), n.dc, -0.2), 1e-14)
          << d << " " << oct;
    }
  }
}

TEST(FHeterofractal, BlockThirdComponentUsesTheFullSecondShift) {
  FHeterofractal f;
  TestNoise n;
  f.SetSubPlug(0, &n);
  f.params[domainfrac::kPosition]->Set(Vec3d(120, 340, 560), Dc());
  FunContext c[1];
  Vec3d v3[1];
  f.SIMDEval(v3, c, 1, 1);
  Vec4d p(0.12, 0.34, 0.56, 0);
  // The shifts accumulate: x goes from 0.12 to 3.4533 and then to 9.0088.
  p.x += 3.3333;
  p.x += 5.5555;
  double k2;
  f.Heterofractal3D(p, k2);
  EXPECT_DOUBLE_EQ(v3[0].z, k2);
}

}  // namespace
