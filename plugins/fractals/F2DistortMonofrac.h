/*
 * Joins the monofractal kernel to a Vec2d position, with the evaluation in DistortWrapper and only
 * identity and name here.
 */
#pragma once
// The distorted monofractal in the plane.
#include "DistortWrapper.h"

class F2DistortMonofrac final : public DistortWrapper<DistortMonofrac, Vec2d> {
 public:
  static constexpr uint32_t kUniqueID = 0x81002;

  F2DistortMonofrac();
  ~F2DistortMonofrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Monofractal 2D"; }
};
