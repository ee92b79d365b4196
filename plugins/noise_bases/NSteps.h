#pragma once
// "Steps": one pseudo-random level per unit cell, no blending. The level
// depends only on the sum of the permuted cell indices.
#include "LatticeBound.h"
#include "NValueGradient.h"

class NSteps : public NValueGradient {
 public:
  static constexpr uint32_t kUniqueID = 0x60007;
  static constexpr const char *kClassName = "Steps";

  NSteps();
  ~NSteps() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  double Eval(double x) override { return Steps2(Vec2d(x, 0.5)); }
  double Eval(const Vec2d &p) override { return Steps2(p); }
  double Eval(const Vec3d &p) override { return Steps3(p); }
  double Eval(const Vec4d &p) override { return Steps4(p); }
  void VEval(double x, double &out) override { out = Steps2(Vec2d(x, 0.5)); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return Steps2(q); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return Steps3(q); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return Steps4(q); });
  }
  // Not the value/gradient block form of the base: Eval in turn.
  void EvalBlock(const Vec3d *p, int n, double *out) override { Noise::EvalBlock(p, n, out); }
  bool Bounds(int, NoiseBound &out) override {
    out = LatticeBound::Stepped();
    return true;
  }

  // Cell index (0..511) of one coordinate, folded without the 16.0 offset; a
  // coordinate that is not finite gets cell 0.
  static inline void Setup(double v, int &cell) { cell = static_cast<int>(WholePart(Fold(v)) & 0x1FF); }
  static inline double At(double *e) { return e[4]; }

  static double Steps2(Vec2d p) { return Level({p.x, p.y}); }
  static double Steps3(Vec3d p) { return Level({p.x, p.y, p.z}); }
  static double Steps4(Vec4d p) { return Level({p.x, p.y, p.z, p.w}); }

 private:
  template <int N>
  static inline double Level(const double (&pos)[N]) {
    int sum = 0;
    for (int a = 0; a < N; ++a) {
      int cell;
      Setup(pos[a], cell);
      sum += r[cell];
    }
    return At(gv[r[sum & 0x1FF]]);
  }
};
