/*
 * Joins the multifractal kernel to a double position; the shared base evaluates it, and the ID
 * here is also the factory's.
 */
#pragma once
// The distorted multifractal on a line.
#include "DistortWrapper.h"

class F1DistortMultifrac final : public DistortWrapper<DistortMultifrac, double> {
 public:
  static constexpr uint32_t kUniqueID = 0x81009;

  F1DistortMultifrac();
  ~F1DistortMultifrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Multifractal 1D"; }
};
