#pragma once
// A sum of octaves of a basis driven by any function of the graph.
#include "FFuncFractal.h"

class FFuncMonoFrac final : public FFuncFractal {
 public:
  static constexpr uint32_t kUniqueID = 0x90001;

  FFuncMonoFrac();
  ~FFuncMonoFrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Function Monofractal"; }
  // Its octave sum over the basis's bound (FractalBounds.h).
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

 protected:
  double Recurrence(Vec3d p, double n, FunContext *ctx) override;
};
