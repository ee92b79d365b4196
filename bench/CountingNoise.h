#pragma once
// Bench-only noise basis that counts its evaluations and answers what the
// basis it wraps answers: put in a fractal's basis slot for one pass, it
// tells how many basis evaluations a sample costs.
#include <cstdint>
#include "Noise.h"

class CountingNoise : public Noise {
 public:
  static constexpr uint32_t kUniqueID = 0x7FFF0002;  // never stored

  explicit CountingNoise(Noise *inner) : inner_(inner) { name = ClassName(); }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Counting Noise"; }

  int64_t Count() const { return count_; }
  void Reset() { count_ = 0; }

  double Eval(double x) override;
  double Eval(const Vec2d &p) override;
  double Eval(const Vec3d &p) override;
  double Eval(const Vec4d &p) override;
  void VEval(double x, double &out) override;
  void VEval(const Vec2d &p, Vec2d &out) override;
  void VEval(const Vec3d &p, Vec3d &out) override;
  void VEval(const Vec4d &p, Vec4d &out) override;
  // A block counts its positions and goes to the wrapped basis's block form.
  void EvalBlock(const Vec3d *p, int n, double *out) override;
  double DCValue() override { return inner_->DCValue(); }
  double OctaveCorrect() override { return inner_->OctaveCorrect(); }

 private:
  Noise *inner_;
  int64_t count_ = 0;
};
