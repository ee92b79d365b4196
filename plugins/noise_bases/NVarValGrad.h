/*
 * Evaluates lattice noise whose corners mix a gradient term and a stored value in a proportion set
 * by a parameter. Update copies the parameter into proportion, Corner turns that into a pair of
 * weights, and the kernels, the block form and the bound all work from it. Because the weights
 * belong to the object, the kernels are members here rather than static functions as in the base.
 */
#pragma once
// "Variable Value/Gradient Perlin": the user's proportion p weighs the gradient
// term against the lattice value (0 is value noise, 1 pure gradients).
#include "LatticeBound.h"
#include "NValueGradient.h"

class NVarValGrad : public NValueGradient {
 public:
  static constexpr uint32_t kUniqueID = 0x60008;
  static constexpr const char *kClassName = "Variable Value/Gradient Perlin";

  // Read from parameter 0 by Update; evaluation never reads the parameter.
  double proportion;

  NVarValGrad();
  ~NVarValGrad() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  void Update(int index, FunContext *ctx) override;
  int ParamVersion() override { return 2; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  int OldVersionNumParams(int version) override;

  double Eval(double x) override { return VVGNoise2(Vec2d(x, 0.5)); }
  double Eval(const Vec2d &p) override { return VVGNoise2(p); }
  double Eval(const Vec3d &p) override { return VVGNoise3(p); }
  double Eval(const Vec4d &p) override { return VVGNoise4(p); }
  void VEval(double x, double &out) override { out = VVGNoise2(Vec2d(x, 0.5)); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [this](const Vec2d &q) { return VVGNoise2(q); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [this](const Vec3d &q) { return VVGNoise3(q); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [this](const Vec4d &q) { return VVGNoise4(q); });
  }
  void EvalBlock(const Vec3d *p, int n, double *out) override {
    // Both weights are passed along, so the block form mixes as VVGNoise3 does and the two must
    // change together.
    const VariableCorner c = Corner();
    LatticeBlock::Run(SimdPath::Active(), {LatticeForm::kVariable, c.p, c.q}, p, n, out);
  }
  // BoundsNear is not overridden: the inherited one finds a different UniqueID and hands over to
  // Noise instead of giving the bound of the base's fixed weights.
  bool Bounds(int d, NoiseBound &out) override {
    out = LatticeBound::Faded(LatticeBound::Dimensions(d), proportion, 1.0 - proportion);
    return true;
  }

  struct VariableCorner {
    double p, q;  // q = 1 - p
    template <int N>
    double At(const double *d, const double *e) const {
      // With p = 0.25, a dot product of 0.4 and a value of -0.8 give 0.1 - 0.6 = -0.5. The default
      // p = 0.5 halves the gradient term too, so it does not reproduce the base noise, which keeps
      // that term whole.
      return Dot<N>(d, e) * p + q * e[4];
    }
  };
  // Built anew for each evaluation, so a changed proportion takes effect at the next call with
  // nothing else to refresh.
  VariableCorner Corner() const { return VariableCorner{proportion, 1.0 - proportion}; }

  double AtVVG2(double x, double y, double *e) const {
    const double d[2] = {x, y};
    return Corner().At<2>(d, e);
  }
  double AtVVG3(double x, double y, double z, double *e) const {
    const double d[3] = {x, y, z};
    return Corner().At<3>(d, e);
  }
  double AtVVG4(double x, double y, double z, double w, double *e) const {
    const double d[4] = {x, y, z, w};
    return Corner().At<4>(d, e);
  }

  // Same hashes as the value noise, so p = 0 reproduces it exactly.
  double VVGNoise2(Vec2d p) const { return Lattice<2, Hash::Nested, DoubleFade>({p.x, p.y}, Corner()); }
  double VVGNoise3(Vec3d p) const { return Lattice<3, Hash::Offset, DoubleFade>({p.x, p.y, p.z}, Corner()); }
  double VVGNoise4(Vec4d p) const { return Lattice<4, Hash::Nested, DoubleFade>({p.x, p.y, p.z, p.w}, Corner()); }
};
