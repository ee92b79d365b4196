#pragma once
// "Sine": the product of the sines of the coordinates.
#include <cmath>

#include "NPerlin.h"

class NSine : public NPerlin {
 public:
  static constexpr uint32_t kUniqueID = 0x60006;
  static constexpr const char *kClassName = "Sine";

  NSine();
  ~NSine() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  // One dimension is sin(x) alone: no factor for a second coordinate.
  double Eval(double x) override { return std::sin(x); }
  double Eval(const Vec2d &p) override { return Sine2(p); }
  double Eval(const Vec3d &p) override { return Sine3(p); }
  double Eval(const Vec4d &p) override { return Sine4(p); }
  void VEval(double x, double &out) override { out = std::sin(x); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return Sine2(q); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return Sine3(q); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return Sine4(q); });
  }
  // |grad| = sqrt(sum_a cos^2 x_a prod_{b != a} sin^2 x_b) <= 1: a sum of
  // the chances that exactly one of independent events fails.
  bool Bounds(int, NoiseBound &out) override {
    out = {-1.0, 1.0, 1.0};
    return true;
  }

  static double Sine2(Vec2d p) { return std::sin(p.x) * std::sin(p.y); }
  static double Sine3(Vec3d p) { return std::sin(p.x) * std::sin(p.y) * std::sin(p.z); }
  static double Sine4(Vec4d p) { return std::sin(p.x) * std::sin(p.y) * std::sin(p.z) * std::sin(p.w); }
};
