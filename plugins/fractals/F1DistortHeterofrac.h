/*
 * Joins the heterofractal kernel to a double position; DistortWrapper does the evaluation, and
 * this class adds only identity and name.
 */
#pragma once
// The distorted heterofractal on a line.
#include "DistortWrapper.h"

class F1DistortHeterofrac final : public DistortWrapper<DistortHeterofrac, double> {
 public:
  static constexpr uint32_t kUniqueID = 0x81005;

  F1DistortHeterofrac();
  ~F1DistortHeterofrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Heterofractal 1D"; }
};
