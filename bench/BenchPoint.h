#pragma once
// Bench-only leaf node: answers the sample's own point, so that a fractal's
// position parameter follows the samples of the benchmark.
#include "Function.h"

class BenchPoint : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x7FFF0001;  // never stored

  BenchPoint() { name = ClassName(); }
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Bench Point"; }

  void Eval(double &out, FunContext *ctx) override;
  void Eval(Vec3d &out, FunContext *ctx) override;
  void Eval(Vec4d &out, FunContext *ctx) override;
  void SIMDEval(Vec3d *out, FunContext *ctx, int nx, int ny) override;
  void SIMDEval(Vec4d *out, FunContext *ctx, int nx, int ny) override;
};
