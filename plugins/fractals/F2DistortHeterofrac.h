/*
 * Joins the heterofractal kernel to a Vec2d position; DistortWrapper does the evaluation, and this
 * class adds only identity and name.
 */
#pragma once
// The distorted heterofractal in the plane.
#include "DistortWrapper.h"

class F2DistortHeterofrac final : public DistortWrapper<DistortHeterofrac, Vec2d> {
 public:
  static constexpr uint32_t kUniqueID = 0x81006;

  F2DistortHeterofrac();
  ~F2DistortHeterofrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Heterofractal 2D"; }
};
