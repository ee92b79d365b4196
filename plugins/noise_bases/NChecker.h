#pragma once
// "Checkerboard": +1 or -1 on the unit cells of the integer lattice, mirrored
// at every coordinate plane by the fold.
#include "NPerlin.h"

class NChecker : public NPerlin {
 public:
  static constexpr uint32_t kUniqueID = 0x60001;
  static constexpr const char *kClassName = "Checkerboard";

  NChecker();
  ~NChecker() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  double Eval(double x) override { return Checker2(Vec2d(x, 0.5)); }
  double Eval(const Vec2d &p) override { return Checker2(p); }
  double Eval(const Vec3d &p) override { return Checker3(p); }
  double Eval(const Vec4d &p) override { return Checker4(p); }
  void VEval(double x, double &out) override { out = Checker2(Vec2d(x, 0.5)); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return Checker2(q); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return Checker3(q); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return Checker4(q); });
  }
  // +1 or -1, jumping at every cell face.
  bool Bounds(int, NoiseBound &out) override {
    out = {-1.0, 1.0, HUGE_VAL};
    return true;
  }

  // Cell index of one coordinate, folded here (no offset). A coordinate that
  // is not finite gets cell 0.
  static inline void Setup(double v, int &cell) { cell = static_cast<int>(WholePart(Fold(v))); }

  static double Checker2(Vec2d p) { return Parity({p.x, p.y}); }
  static double Checker3(Vec3d p) { return Parity({p.x, p.y, p.z}); }
  static double Checker4(Vec4d p) { return Parity({p.x, p.y, p.z, p.w}); }

 private:
  template <int N>
  static inline double Parity(const double (&pos)[N]) {
    // Four indices up to 2^31 - 1 overflow an int; only the lowest bit counts,
    // and unsigned sums keep it.
    uint32_t sum = 0;
    for (int a = 0; a < N; ++a) {
      int cell;
      Setup(pos[a], cell);
      sum += static_cast<uint32_t>(cell);
    }
    return (sum & 1u) ? 1.0 : -1.0;
  }
};
