/*
 * Passes value/gradient noise through the ridge profile, turning its zero crossings into crests at
 * 1. The VGNoise functions of the base supply the samples, and Ridge shapes each one, separately
 * for every component of a vector result. Block evaluation and both bounds are overridden along
 * with Eval, since the inherited ones describe the noise before ridging.
 */
#pragma once
// "Ridged Value Gradient": the ridge profile of the value/gradient noise.
#include "LatticeBound.h"
#include "NRidgeValue.h"
#include "NValueGradient.h"

class NRidgeValGrad : public NValueGradient {
 public:
  static constexpr uint32_t kUniqueID = 0x6000D;
  static constexpr const char *kClassName = "Ridged Value Gradient";
  static const double average;

  NRidgeValGrad();
  ~NRidgeValGrad() override;

  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return kClassName; }

  static double Ridge(double n) { return NRidgeValue::Ridge(n); }

  double Eval(double x) override { return Ridge(VGNoise2(Vec2d(x, 0.5))); }
  // Ridge drops the sign, so noise values of 0.25 and -0.25 both give 2 * 0.5625 - 1 = 0.125.
  double Eval(const Vec2d &p) override { return Ridge(VGNoise2(p)); }
  double Eval(const Vec3d &p) override { return Ridge(VGNoise3(p)); }
  double Eval(const Vec4d &p) override { return Ridge(VGNoise4(p)); }
  void VEval(double x, double &out) override { out = Ridge(VGNoise2(Vec2d(x, 0.5))); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return Ridge(VGNoise2(q)); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return Ridge(VGNoise3(q)); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return Ridge(VGNoise4(q)); });
  }
  void EvalBlock(const Vec3d *p, int n, double *out) override {
    LatticeBlock::Run(SimdPath::Active(), {LatticeForm::kRidgedValueGradient}, p, n, out);
  }
  bool Bounds(int d, NoiseBound &out) override {
    // Unlike the gradient-only bound, this one has a value weight of 0.5 and no 1.5 scale. The
    // weights belong to the noise before ridging, so Faded comes first.
    out = LatticeBound::Ridged(LatticeBound::Faded(LatticeBound::Dimensions(d), 1.0, 0.5));
    return true;
  }
  // The ridge profile of the kernel's bound near the centre.
  bool BoundsNear(int d, const double *c, double radius, NoiseBound &out) override {
    const NoiseBound inner = ValueGradientNear(d, c, radius);
    out = LatticeBound::Ridged(inner);
    // Ridged has already written out, so this assignment must follow it to keep the exact profile
    // value at the centre.
    out.centre = Ridge(inner.centre);
    return true;
  }

  // The mean of 2 s - 1 for squares s averaging 0.7388 is 0.4776.
  double DCValue() override { return 2.0 * average - 1.0; }
  double OctaveCorrect() override { return 1.0; }
};
