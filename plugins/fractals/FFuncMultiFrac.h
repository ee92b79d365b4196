#pragma once
// A multifractal whose running weight follows the gain and each octave's signal.
#include "FFuncFractal.h"

class FFuncMultiFrac final : public FFuncFractal {
 public:
  static constexpr uint32_t kUniqueID = 0x90003;

  FFuncMultiFrac();
  ~FFuncMultiFrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Function Multifractal"; }
  // Its recurrence over the basis's bound, octave by octave as Recurrence
  // runs (FractalBounds.h).
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

 protected:
  double Recurrence(Vec3d p, double n, FunContext *ctx) override;
};
