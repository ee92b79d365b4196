/*
 * Interpolates the values stored for the lattice corners around a position in two, three or four
 * dimensions; a scalar input runs through the 2D kernel at y = 0.5. The scalar and vector entry
 * points end in VNoise2, VNoise3 or VNoise4, while blocks of 3D points go to LatticeBlock. The
 * kernels are static but read the shared table gv, so InitTables must have run first, which the
 * base constructor sees to.
 */
#pragma once
// "Value Perlin": the lattice values alone, blended with the double fade.
#include "LatticeBound.h"
#include "LatticeLocal.h"
#include "NValueGradient.h"

class NValue : public NValueGradient {
 public:
  static constexpr uint32_t kUniqueID = 0x60005;
  static constexpr const char *kClassName = "Value Perlin";

  NValue();
  ~NValue() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  double Eval(double x) override { return VNoise2(Vec2d(x, 0.5)); }
  double Eval(const Vec2d &p) override { return VNoise2(p); }
  double Eval(const Vec3d &p) override { return VNoise3(p); }
  double Eval(const Vec4d &p) override { return VNoise4(p); }
  void VEval(double x, double &out) override { out = VNoise2(Vec2d(x, 0.5)); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return VNoise2(q); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return VNoise3(q); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return VNoise4(q); });
  }
  // The form named here has to stay in step with VNoise3, or a point would change value with the
  // way it is evaluated.
  void EvalBlock(const Vec3d *p, int n, double *out) override {
    LatticeBlock::Run(SimdPath::Active(), {LatticeForm::kValue}, p, n, out);
  }
  bool Bounds(int d, NoiseBound &out) override {
    // The weights are those of the gradient term and of the value; the base passes 1.0 and 0.5
    // here.
    out = LatticeBound::Faded(LatticeBound::Dimensions(d), 0.0, 1.0);
    return true;
  }
  bool BoundsNear(int d, const double *c, double radius, NoiseBound &out) override {
    out = ValueNear(d, c, radius);
    return true;
  }
  // The kernel's bound near c; its global one where the box is too large.
  static NoiseBound ValueNear(int d, const double *c, double radius) {
    NoiseBound b;
    if (!LatticeLocal::Near<Hash::Offset>(d, c, radius, ValueCorner(), 1.0, b))
      b = LatticeLocal::Around(LatticeBound::Faded(LatticeBound::Dimensions(d), 0.0, 1.0),
                               LatticeLocal::At(d, c, [](const auto &p) { return VNoise(p); }), radius);
    return b;
  }

  // The null offset is harmless because ValueCorner reads only the entry.
  static double AtV(double *e) { return ValueCorner().At<1>(nullptr, e); }

  static double VNoise(const Vec2d &p) { return VNoise2(p); }
  static double VNoise(const Vec3d &p) { return VNoise3(p); }
  static double VNoise(const Vec4d &p) { return VNoise4(p); }
  // The fade is applied twice: a fraction of 0.25 becomes 0.15625, then about 0.066, so corner
  // values 0 and 1 blend to about 0.066 there.
  static double VNoise2(Vec2d p) { return Lattice<2, Hash::Nested, DoubleFade>({p.x, p.y}, ValueCorner()); }
  static double VNoise3(Vec3d p) { return Lattice<3, Hash::Offset, DoubleFade>({p.x, p.y, p.z}, ValueCorner()); }
  static double VNoise4(Vec4d p) { return Lattice<4, Hash::Nested, DoubleFade>({p.x, p.y, p.z, p.w}, ValueCorner()); }
};
