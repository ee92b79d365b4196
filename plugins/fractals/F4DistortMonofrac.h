#pragma once
// The distorted monofractal in four dimensions.
// Its feature size and octave count come from the first three components
// of "scale"; the fourth scales the position only.
#include "DistortWrapper.h"

class F4DistortMonofrac final : public DistortWrapper<DistortMonofrac, Vec4d, ScaleRule::kFirstThree> {
 public:
  static constexpr uint32_t kUniqueID = 0x81004;

  F4DistortMonofrac();
  ~F4DistortMonofrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Monofractal 4D"; }
};
