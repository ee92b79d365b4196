#pragma once
// Heterogeneous terrain: each octave adds an increment scaled by the value so far.
#include "FFuncFractal.h"

class FFuncHeteroFrac final : public FFuncFractal {
 public:
  static constexpr uint32_t kUniqueID = 0x90002;

  FFuncHeteroFrac();
  ~FFuncHeteroFrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Function Heterofractal"; }
  // Its recurrence over the basis's bound, octave by octave as Recurrence
  // runs (FractalBounds.h).
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

 protected:
  double Recurrence(Vec3d p, double n, FunContext *ctx) override;
};
