/*
 * Joins the monofractal kernel to a Vec3d position, with the evaluation in DistortWrapper and only
 * identity and name here.
 */
#pragma once
// The distorted monofractal in space.
#include "DistortWrapper.h"

class F3DistortMonofrac final : public DistortWrapper<DistortMonofrac, Vec3d> {
 public:
  static constexpr uint32_t kUniqueID = 0x81003;

  F3DistortMonofrac();
  ~F3DistortMonofrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Monofractal 3D"; }
};
