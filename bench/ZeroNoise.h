#pragma once
// Bench-only noise basis that answers 0 everywhere at next to no cost: put
// in a graph's basis slots, what the graph still costs is what lies beyond
// its noise.
#include <cstdint>
#include "Noise.h"

class ZeroNoise : public Noise {
 public:
  static constexpr uint32_t kUniqueID = 0x7FFF0004;  // never stored
  ZeroNoise() { name = ClassName(); }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Zero Noise"; }
  double Eval(double x) override;
  double Eval(const Vec2d &p) override;
  double Eval(const Vec3d &p) override;
  double Eval(const Vec4d &p) override;
  void VEval(double x, double &out) override;
  void VEval(const Vec2d &p, Vec2d &out) override;
  void VEval(const Vec3d &p, Vec3d &out) override;
  void VEval(const Vec4d &p, Vec4d &out) override;
  // A block at no cost either, so the fractals' octaves across samples cost
  // no virtual call per position.
  void EvalBlock(const Vec3d *p, int n, double *out) override;
};
