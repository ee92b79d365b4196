/*
 * Joins the heterofractal kernel to a Vec3d position; DistortWrapper does the evaluation, and this
 * class adds only identity and name.
 */
#pragma once
// The distorted heterofractal in space.
#include "DistortWrapper.h"

class F3DistortHeterofrac final : public DistortWrapper<DistortHeterofrac, Vec3d> {
 public:
  static constexpr uint32_t kUniqueID = 0x81007;

  F3DistortHeterofrac();
  ~F3DistortHeterofrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Heterofractal 3D"; }
};
