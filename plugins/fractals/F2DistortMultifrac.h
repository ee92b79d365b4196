/*
 * Joins the multifractal kernel to a Vec2d position; the shared base evaluates it, and the ID here
 * is also the factory's.
 */
#pragma once
// The distorted multifractal in the plane.
#include "DistortWrapper.h"

class F2DistortMultifrac final : public DistortWrapper<DistortMultifrac, Vec2d> {
 public:
  static constexpr uint32_t kUniqueID = 0x8100a;

  F2DistortMultifrac();
  ~F2DistortMultifrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Multifractal 2D"; }
};
