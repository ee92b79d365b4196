/*
 * Checks the ridged bases as profiles laid over their underlying noises. The profiles are first
 * tested on plain numbers, then each basis is compared exactly with the profile of the matching
 * kernel. The variable form stands apart: its 2D and 4D results and its vector results are
 * rescaled, while its 3D Eval returns the bare square.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Core.h"
#include "LatticeReference.h"
#include "NoisePlugs.h"

namespace {

TEST(NRidged, Profiles) {
  struct Case {
    double n, ridge, square, rescaled;
  };
  // Square is (1 - |n|)^2, Ridge is twice that minus 1, and Rescaled subtracts the mean from the
  // square and scales it: 0.3 gives 0.49, then -0.02, and (0.49 - 0.738779) * 1.353585 =
  // -0.336743. NAN marks a case without a rescaled expectation.
  const Case cases[] = {
      {0.0, 1.0, 1.0, 0.353585},     {1.0, -1.0, 0.0, -1.0},         {-1.0, -1.0, 0.0, -1.0},
      {0.3, -0.02, 0.49, -0.336743}, {-0.3, -0.02, 0.49, -0.336743}, {0.75, -0.875, 0.0625, NAN},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_NEAR(NRidgeValue::Ridge(c.n), c.ridge, 1e-15);
    EXPECT_NEAR(NRidgeValue::Square(c.n), c.square, 1e-15);
    if (!std::isnan(c.rescaled)) {
      EXPECT_NEAR(NRidgeVarValGrad::Rescaled(c.n), c.rescaled, 1e-6);
    }
  }
  EXPECT_EQ(NRidgeValue::Ridge(0.75), -0.875);
  // First subtract the mean, then scale.
  EXPECT_EQ(NRidgeVarValGrad::Rescaled(0.3), (NRidgeValue::Square(0.3) - 0.738779) * 1.353584766215607);
  EXPECT_NEAR(NRidgeVarValGrad::norm, 1.0 / NRidgeVarValGrad::average, 1e-15);
}

TEST(NRidged, ConstantsIdentityAndNames) {
  struct Case {
    std::function<Noise *()> make;
    uint32_t id;
    const char *name;
    double dc, octave;
  };
  const Case cases[] = {
      {[] { return new NRidgeValue; }, 0x6000B, "Ridged Value", 2 * 0.709 - 1, 1.0},
      {[] { return new NRidgeGradient; }, 0x6000C, "Ridged Gradient", 2 * 0.6388 - 1, 1.0},
      {[] { return new NRidgeValGrad; }, 0x6000D, "Ridged Value Gradient", 2 * 0.7388 - 1, 1.0},
      {[] { return new NRidgeVarValGrad; }, 0x6000E, "Ridged Variable Value Gradient", 0.0, 0.0},
  };
  // The same constants as plain decimals: 2 * 0.709 - 1 = 0.418, compared with a tolerance since
  // the arithmetic rounds.
  const double published[] = {0.418, 0.2776, 0.4776, 0.0};
  for (int i = 0; i < 4; ++i) {
    std::unique_ptr<Noise> n(cases[i].make());
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(n->UniqueID(), cases[i].id);
    EXPECT_EQ(n->ObjectType(), OTYPE_NOISE);
    EXPECT_EQ(n->ClassName(), cases[i].name);
    EXPECT_EQ(n->Name(), cases[i].name);
    EXPECT_EQ(n->DCValue(), cases[i].dc);
    EXPECT_NEAR(n->DCValue(), published[i], 1e-15);
    EXPECT_EQ(n->OctaveCorrect(), cases[i].octave);
  }
}

// Each ridged basis against the profile of its underlying kernel.
TEST(NRidged, EvaluationIsTheProfileOfTheUnderlyingNoise) {
  // The bases come before the static kernel calls below, since building the first one fills the
  // tables those kernels read.
  NRidgeValue rv;
  NRidgeGradient rg;
  NRidgeValGrad rvg;
  NRidgeVarValGrad rvv;
  NVarValGrad vv;  // same proportion as rvv: the default
  auto R = NRidgeValue::Ridge;
  for (const Vec4d &p : latref::SamplePositions()) {
    Vec2d p2(p.x, p.y);
    Vec3d p3(p.x, p.y, p.z);
    EXPECT_EQ(rv.Eval(p2), R(NValue::VNoise2(p2)));
    EXPECT_EQ(rv.Eval(p3), R(NValue::VNoise3(p3)));
    EXPECT_EQ(rv.Eval(p), R(NValue::VNoise4(p)));
    EXPECT_EQ(rg.Eval(p2), R(NGradient::GNoise2(p2)));
    EXPECT_EQ(rg.Eval(p3), R(NGradient::GNoise3(p3)));
    EXPECT_EQ(rg.Eval(p), R(NGradient::GNoise4(p)));
    EXPECT_EQ(rvg.Eval(p2), R(NValueGradient::VGNoise2(p2)));
    EXPECT_EQ(rvg.Eval(p3), R(NValueGradient::VGNoise3(p3)));
    EXPECT_EQ(rvg.Eval(p), R(NValueGradient::VGNoise4(p)));
    EXPECT_EQ(rvv.Eval(p2), NRidgeVarValGrad::Rescaled(vv.Eval(p2)));
    EXPECT_EQ(rvv.Eval(p3), NRidgeValue::Square(vv.Eval(p3)));
    EXPECT_EQ(rvv.Eval(p), NRidgeVarValGrad::Rescaled(vv.Eval(p)));
    for (Noise *n : {static_cast<Noise *>(&rv), static_cast<Noise *>(&rg), static_cast<Noise *>(&rvg)}) {
      // Ridge stays within these bounds as long as the noise is at most 2 in size.
      EXPECT_GE(n->Eval(p3), -1.0);
      EXPECT_LE(n->Eval(p3), 1.0);
    }
  }
}

TEST(NRidged, RidgeTopsWhereTheNoiseVanishes) {
  NRidgeGradient rg;
  NRidgeVarValGrad rvv;
  // At 1.0 only the gradient part is left, which is 0 at whole coordinates. Square then gives 1,
  // and the 2D Eval rescales it to (1 - 0.738779) * 1.353585 = 0.353585.
  rvv.params[0]->Set(1.0, &globalCore->defaultContext);
  rvv.Update(-1, &globalCore->defaultContext);
  for (int i : {-16, 0, 3, 400}) {
    EXPECT_EQ(rg.Eval(Vec2d(i, i + 1)), 1.0);
    EXPECT_EQ(rg.Eval(Vec3d(i, 2, 5)), 1.0);
    EXPECT_EQ(rg.Eval(Vec4d(i, 2, 5, -1)), 1.0);
    // Gradients alone vanish at lattice points too.
    EXPECT_NEAR(rvv.Eval(Vec2d(i, 1)), 0.353585, 1e-6);
    EXPECT_EQ(rvv.Eval(Vec3d(i, 1, 2)), 1.0);
  }
}

TEST(NRidged, VectorEvaluationOfTheVariableFormRescalesEveryComponent) {
  NRidgeVarValGrad rvv;
  NVarValGrad vv;
  Vec3d p(1, 2, 3), out;
  rvv.VEval(p, out);
  // Here the 3D samples are rescaled, unlike in the 3D Eval, so the expected values apply Rescaled
  // to the underlying noise and are not taken from rvv.Eval.
  EXPECT_EQ(out.x, NRidgeVarValGrad::Rescaled(vv.Eval(Vec3d(1, 2, 3))));
  EXPECT_EQ(out.y, NRidgeVarValGrad::Rescaled(vv.Eval(Vec3d(1 + 3.3333, 2, 3))));
  EXPECT_EQ(out.z, NRidgeVarValGrad::Rescaled(vv.Eval(Vec3d(1 + 3.3333, 2 + 6.66667, 3))));
}

}  // namespace
