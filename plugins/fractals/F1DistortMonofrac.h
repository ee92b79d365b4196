/*
 * Joins the monofractal kernel to a double position, with the evaluation in DistortWrapper and
 * only identity and name here.
 */
#pragma once
// The distorted monofractal on a line.
#include "DistortWrapper.h"

class F1DistortMonofrac final : public DistortWrapper<DistortMonofrac, double> {
 public:
  static constexpr uint32_t kUniqueID = 0x81001;

  F1DistortMonofrac();
  ~F1DistortMonofrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Monofractal 1D"; }
};
