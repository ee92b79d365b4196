#pragma once
// "Steep Steps": a continuous staircase. On each axis the level ramps from the
// lower corner's value to the upper one's over the first halfWidth of a cell
// and stays flat over the rest.
#include "LatticeBound.h"
#include "NValueGradient.h"

class NSteeps : public NValueGradient {
 public:
  static constexpr uint32_t kUniqueID = 0x6000F;
  static constexpr const char *kClassName = "Steep Steps";

  // Half the "Slope width"; refreshed from parameter 0 by Update only.
  double halfWidth;

  NSteeps();
  ~NSteeps() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  void Update(int index, FunContext *ctx) override;
  int ParamVersion() override { return 2; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  int OldVersionNumParams(int version) override;

  double Eval(double x) override { return Steeps2(Vec2d(x, 0.5)); }
  double Eval(const Vec2d &p) override { return Steeps2(p); }
  double Eval(const Vec3d &p) override { return Steeps3(p); }
  double Eval(const Vec4d &p) override { return Steeps4(p); }
  void VEval(double x, double &out) override { out = Steeps2(Vec2d(x, 0.5)); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [this](const Vec2d &q) { return Steeps2(q); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [this](const Vec3d &q) { return Steeps3(q); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [this](const Vec4d &q) { return Steeps4(q); });
  }
  // Not the value/gradient block form of the base: Eval in turn.
  void EvalBlock(const Vec3d *p, int n, double *out) override { Noise::EvalBlock(p, n, out); }
  // The ramps rise 1 / halfWidth per unit; a ramp of no width jumps.
  bool Bounds(int d, NoiseBound &out) override {
    out = LatticeBound::Ramped(LatticeBound::Dimensions(d), halfWidth > 0.0 ? 1.0 / halfWidth : HUGE_VAL);
    return true;
  }

  static inline double At(double *e) { return e[4]; }

  // Clamped only from above: a NaN fraction passes through. A fraction of 0
  // weighs 0 whatever the width, so a width of 0 gives no 0 / 0 at the cell edge.
  struct Ramp {
    double halfWidth;
    double operator()(double f) const {
      if (f == 0.0) return 0.0;
      double t = f / halfWidth;
      return t > 1.0 ? 1.0 : t;
    }
  };

  // The corners of the value noise, so the offset hash in 3D.
  double Steeps2(Vec2d p) const { return Lattice<2, Hash::Nested>({p.x, p.y}, ValueCorner(), Ramp{halfWidth}); }
  double Steeps3(Vec3d p) const { return Lattice<3, Hash::Offset>({p.x, p.y, p.z}, ValueCorner(), Ramp{halfWidth}); }
  double Steeps4(Vec4d p) const {
    return Lattice<4, Hash::Nested>({p.x, p.y, p.z, p.w}, ValueCorner(), Ramp{halfWidth});
  }
};
