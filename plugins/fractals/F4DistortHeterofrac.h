/*
 * Joins the heterofractal kernel to a Vec4d position; under the default scale rule all four scale
 * components count towards the feature size.
 */
#pragma once
// The distorted heterofractal in four dimensions.
#include "DistortWrapper.h"

class F4DistortHeterofrac final : public DistortWrapper<DistortHeterofrac, Vec4d> {
 public:
  static constexpr uint32_t kUniqueID = 0x81008;

  F4DistortHeterofrac();
  ~F4DistortHeterofrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Heterofractal 4D"; }
};
