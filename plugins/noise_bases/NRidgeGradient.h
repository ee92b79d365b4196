/*
 * Passes gradient noise through the ridge profile, so its zero crossings, lattice points included,
 * become crests at 1. Points go through the inherited GNoise functions and then Ridge, while
 * blocks use a kernel form that includes the ridge. Bounds take the same route: first the gradient
 * bound, then its ridged image.
 */
#pragma once
// "Ridged Gradient": the ridge profile of the gradient noise.
#include "LatticeBound.h"
#include "NGradient.h"
#include "NRidgeValue.h"

class NRidgeGradient : public NGradient {
 public:
  static constexpr uint32_t kUniqueID = 0x6000C;
  static constexpr const char *kClassName = "Ridged Gradient";
  static const double average;

  NRidgeGradient();
  ~NRidgeGradient() override;

  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return kClassName; }

  // An input of 0.5 gives 2 * 0.25 - 1 = -0.5. Past |n| = 1 the profile rises again, so 1.5 also
  // gives -0.5.
  static double Ridge(double n) { return NRidgeValue::Ridge(n); }

  double Eval(double x) override { return Ridge(GNoise2(Vec2d(x, 0.5))); }
  double Eval(const Vec2d &p) override { return Ridge(GNoise2(p)); }
  double Eval(const Vec3d &p) override { return Ridge(GNoise3(p)); }
  double Eval(const Vec4d &p) override { return Ridge(GNoise4(p)); }
  void VEval(double x, double &out) override { out = Ridge(GNoise2(Vec2d(x, 0.5))); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return Ridge(GNoise2(q)); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return Ridge(GNoise3(q)); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return Ridge(GNoise4(q)); });
  }
  bool Bounds(int d, NoiseBound &out) override {
    out = LatticeBound::Ridged(LatticeBound::Faded(LatticeBound::Dimensions(d), 1.0, 0.0, 1.5));
    return true;
  }
  // The ridge profile of the kernel's bound near the centre.
  bool BoundsNear(int d, const double *c, double radius, NoiseBound &out) override {
    const NoiseBound inner = NGradient::GradientNear(d, c, radius);
    out = LatticeBound::Ridged(inner);
    // Set after Ridged has filled the whole of out, so the centre is the ridged noise value
    // itself: 0.5 becomes -0.5.
    out.centre = Ridge(inner.centre);
    return true;
  }

  void EvalBlock(const Vec3d *p, int n, double *out) override {
    LatticeBlock::Run(SimdPath::Active(), {LatticeForm::kRidgedGradient}, p, n, out);
  }

  // Maps the mean square to the ridge's scale: 2 * 0.6388 - 1 = 0.2776.
  double DCValue() override { return 2.0 * average - 1.0; }
  double OctaveCorrect() override { return 1.0; }
};
