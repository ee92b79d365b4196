#pragma once
// "Ridged Variable Value Gradient": (1 - |N|)^2 of the variable noise, less its
// mean and divided by it, so the result has mean 0. Keeps the proportion
// parameter, its update and its old-version loading.
#include "LatticeBound.h"
#include "NRidgeValue.h"
#include "NVarValGrad.h"

class NRidgeVarValGrad : public NVarValGrad {
 public:
  static constexpr uint32_t kUniqueID = 0x6000E;
  static constexpr const char *kClassName = "Ridged Variable Value Gradient";
  static const double average;
  static const double norm;  // 1 / average

  NRidgeVarValGrad();
  ~NRidgeVarValGrad() override;

  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return kClassName; }

  static double Rescaled(double n) { return (NRidgeValue::Square(n) - average) * norm; }

  double Eval(double x) override { return Rescaled(VVGNoise2(Vec2d(x, 0.5))); }
  double Eval(const Vec2d &p) override { return Rescaled(VVGNoise2(p)); }
  // Stored planets rely on the 3D form giving the plain square, unscaled.
  double Eval(const Vec3d &p) override { return NRidgeValue::Square(VVGNoise3(p)); }
  double Eval(const Vec4d &p) override { return Rescaled(VVGNoise4(p)); }
  void VEval(double x, double &out) override { out = Rescaled(VVGNoise2(Vec2d(x, 0.5))); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [this](const Vec2d &q) { return Rescaled(VVGNoise2(q)); });
  }
  void EvalBlock(const Vec3d *p, int n, double *out) override {
    const VariableCorner c = Corner();
    LatticeBlock::Run(SimdPath::Active(), {LatticeForm::kVariableSquare, c.p, c.q}, p, n, out);
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [this](const Vec3d &q) { return Rescaled(VVGNoise3(q)); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [this](const Vec4d &q) { return Rescaled(VVGNoise4(q)); });
  }
  // The 3D form is the plain square, the others rescaled.
  bool Bounds(int d, NoiseBound &out) override {
    const NoiseBound n = LatticeBound::Faded(LatticeBound::Dimensions(d), proportion, 1.0 - proportion);
    out = d == 3 ? LatticeBound::Ridged(n, 1.0, 0.0) : LatticeBound::Ridged(n, norm, -average * norm);
    return true;
  }
};
