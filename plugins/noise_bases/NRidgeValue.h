#pragma once
// "Ridged Value": the value noise folded into a ridge profile of |N|, highest
// where the noise crosses zero. Also holds the profiles of the ridged family.
#include "LatticeBound.h"
#include "NValue.h"

class NRidgeValue : public NValue {
 public:
  static constexpr uint32_t kUniqueID = 0x6000B;
  static constexpr const char *kClassName = "Ridged Value";
  // Mean of (1 - |N|)^2 over space for the value noise.
  static const double average;

  // 2 (1 - |n|)^2 - 1: 1 at zero, -1 at |n| = 1.
  static inline double Ridge(double n) {
    double a = std::fabs(n);
    double b = 1.0 - a;
    return 2.0 * b * b - 1.0;
  }
  // (1 - |n|)^2.
  static inline double Square(double n) {
    double b = 1.0 - std::fabs(n);
    return b * b;
  }

  NRidgeValue();
  ~NRidgeValue() override;

  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return kClassName; }

  double Eval(double x) override { return Ridge(VNoise2(Vec2d(x, 0.5))); }
  double Eval(const Vec2d &p) override { return Ridge(VNoise2(p)); }
  double Eval(const Vec3d &p) override { return Ridge(VNoise3(p)); }
  double Eval(const Vec4d &p) override { return Ridge(VNoise4(p)); }
  void VEval(double x, double &out) override { out = Ridge(VNoise2(Vec2d(x, 0.5))); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return Ridge(VNoise2(q)); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return Ridge(VNoise3(q)); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return Ridge(VNoise4(q)); });
  }
  void EvalBlock(const Vec3d *p, int n, double *out) override {
    LatticeBlock::Run(SimdPath::Active(), {LatticeForm::kRidgedValue}, p, n, out);
  }
  bool Bounds(int d, NoiseBound &out) override {
    out = LatticeBound::Ridged(LatticeBound::Faded(LatticeBound::Dimensions(d), 0.0, 1.0));
    return true;
  }
  // The ridge profile of the kernel's bound near the centre.
  bool BoundsNear(int d, const double *c, double radius, NoiseBound &out) override {
    const NoiseBound inner = ValueNear(d, c, radius);
    out = LatticeBound::Ridged(inner);
    out.centre = Ridge(inner.centre);
    return true;
  }

  // The mean of the ridge profile, for blending a partial octave.
  double DCValue() override { return 2.0 * average - 1.0; }
  double OctaveCorrect() override { return 1.0; }
};
