/*
 * Blends one gradient ramp per cell corner with faded weights and scales the sum by 1.5. Eval and
 * VEval end in the static GNoise2, GNoise3 and GNoise4, while EvalBlock hands a run of 3D points
 * to the block kernel. The permutation table is filled by NPerlin's constructor, so the static
 * kernels need a lattice object to have been constructed first.
 */
#pragma once
// "Gradient Perlin": gradients only, nested hash in every dimension, zero at
// every lattice point.
#include "LatticeBlock.h"
#include "LatticeBound.h"
#include "LatticeLocal.h"
#include "NValueGradient.h"

class NGradient : public NValueGradient {
 public:
  static constexpr uint32_t kUniqueID = 0x60002;
  static constexpr const char *kClassName = "Gradient Perlin";

  NGradient();
  ~NGradient() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  // One dimension is the row y = 0.5 of the 2D noise. Halfway between lattice rows the result is
  // not forced to zero at whole x, as it would be on y = 0.
  double Eval(double x) override { return GNoise2(Vec2d(x, 0.5)); }
  double Eval(const Vec2d &p) override { return GNoise2(p); }
  double Eval(const Vec3d &p) override { return GNoise3(p); }
  double Eval(const Vec4d &p) override { return GNoise4(p); }
  void VEval(double x, double &out) override { out = GNoise2(Vec2d(x, 0.5)); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return GNoise2(q); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return GNoise3(q); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return GNoise4(q); });
  }
  bool Bounds(int d, NoiseBound &out) override {
    // Full gradient weight, no value weight, and the same 1.5 that GNoise2 to GNoise4 apply; a
    // change of scale must be made in both places.
    out = LatticeBound::Faded(LatticeBound::Dimensions(d), 1.0, 0.0, 1.5);
    return true;
  }
  bool BoundsNear(int d, const double *c, double radius, NoiseBound &out) override {
    out = GradientNear(d, c, radius);
    return true;
  }
  // The kernel's bound near c; its global one where the box is too large.
  static NoiseBound GradientNear(int d, const double *c, double radius) {
    NoiseBound b;
    // The nested hash, the corner kernel and 1.5 have to match GNoise, or the bound would describe
    // another function. The GNoise overloads let the generic lambda choose the kernel by point
    // type.
    if (!LatticeLocal::Near<Hash::Nested>(d, c, radius, GradientCorner(), 1.5, b))
      b = LatticeLocal::Around(LatticeBound::Faded(LatticeBound::Dimensions(d), 1.0, 0.0, 1.5),
                               LatticeLocal::At(d, c, [](const auto &p) { return GNoise(p); }), radius);
    return b;
  }

  // A subclass that reshapes the noise must override this as well as Eval, as NRidgeGradient does,
  // or its blocks would hold the plain gradient noise.
  void EvalBlock(const Vec3d *p, int n, double *out) override {
    LatticeBlock::Run(SimdPath::Active(), {LatticeForm::kGradient}, p, n, out);
  }

  static double AtG2(double x, double y, double *e) {
    const double d[2] = {x, y};
    return GradientCorner().At<2>(d, e);
  }
  static double AtG3(double x, double y, double z, double *e) {
    const double d[3] = {x, y, z};
    return GradientCorner().At<3>(d, e);
  }
  static double AtG4(double x, double y, double z, double w, double *e) {
    const double d[4] = {x, y, z, w};
    return GradientCorner().At<4>(d, e);
  }

  // The blend of unit gradients stays well inside [-1, 1]; 1.5 widens it.
  static double GNoise(const Vec2d &p) { return GNoise2(p); }
  static double GNoise(const Vec3d &p) { return GNoise3(p); }
  static double GNoise(const Vec4d &p) { return GNoise4(p); }
  static double GNoise2(Vec2d p) { return 1.5 * Lattice<2, Hash::Nested, DoubleFade>({p.x, p.y}, GradientCorner()); }
  static double GNoise3(Vec3d p) {
    return 1.5 * Lattice<3, Hash::Nested, DoubleFade>({p.x, p.y, p.z}, GradientCorner());
  }
  static double GNoise4(Vec4d p) {
    return 1.5 * Lattice<4, Hash::Nested, DoubleFade>({p.x, p.y, p.z, p.w}, GradientCorner());
  }
};
