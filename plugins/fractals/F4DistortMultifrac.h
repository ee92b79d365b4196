/*
 * Binds the shared distortion wrapper to the multifractal kernel with a four-component position,
 * adding only the id and class name.
 */
#pragma once
// The distorted multifractal in four dimensions.
#include "DistortWrapper.h"

class F4DistortMultifrac final : public DistortWrapper<DistortMultifrac, Vec4d> {
 public:
  static constexpr uint32_t kUniqueID = 0x8100c;

  F4DistortMultifrac();
  ~F4DistortMultifrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Multifractal 4D"; }
};
