/*
 * Interpolates hashed corner values with the unfaded weights of Plain. Single and vector
 * evaluation share the static Linear2, Linear3 and Linear4, and one dimension is the row y = 0.5
 * of Linear2. The result is continuous across cells, but its slope is not.
 */
#pragma once
// "Linear": the lattice values under plain multilinear interpolation, so the
// slope changes at every cell edge.
#include "LatticeBound.h"
#include "NValueGradient.h"

class NLinear : public NValueGradient {
 public:
  static constexpr uint32_t kUniqueID = 0x60004;
  static constexpr const char *kClassName = "Linear";

  NLinear();
  ~NLinear() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  double Eval(double x) override { return Linear2(Vec2d(x, 0.5)); }
  double Eval(const Vec2d &p) override { return Linear2(p); }
  double Eval(const Vec3d &p) override { return Linear3(p); }
  double Eval(const Vec4d &p) override { return Linear4(p); }
  void VEval(double x, double &out) override { out = Linear2(Vec2d(x, 0.5)); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return Linear2(q); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return Linear3(q); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return Linear4(q); });
  }
  // Not the value/gradient block form of the base: Eval in turn.
  void EvalBlock(const Vec3d *p, int n, double *out) override { Noise::EvalBlock(p, n, out); }
  bool Bounds(int d, NoiseBound &out) override {
    // Ramped goes with the Plain weights here, where the faded bases use Faded; changing the
    // interpolation means changing the bound too.
    out = LatticeBound::Ramped(LatticeBound::Dimensions(d), 1.0);
    return true;
  }

  // No offset is passed, because a lattice value does not depend on the distance from its corner.
  static double At(double *e) { return ValueCorner().At<1>(nullptr, e); }

  static double Linear2(Vec2d p) { return Lattice<2, Hash::Nested, Plain>({p.x, p.y}, ValueCorner()); }
  // Only the 3D form uses the offset hash, so its corner indices reach 511 + 511 = 1022 instead of
  // 511. Switching it to nested would give a different pattern.
  static double Linear3(Vec3d p) { return Lattice<3, Hash::Offset, Plain>({p.x, p.y, p.z}, ValueCorner()); }
  static double Linear4(Vec4d p) { return Lattice<4, Hash::Nested, Plain>({p.x, p.y, p.z, p.w}, ValueCorner()); }
};
