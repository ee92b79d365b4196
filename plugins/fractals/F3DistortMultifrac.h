/*
 * Joins the multifractal kernel to a Vec3d position; the shared base evaluates it, and the ID here
 * is also the factory's.
 */
#pragma once
// The distorted multifractal in space.
#include "DistortWrapper.h"

class F3DistortMultifrac final : public DistortWrapper<DistortMultifrac, Vec3d> {
 public:
  static constexpr uint32_t kUniqueID = 0x8100b;

  F3DistortMultifrac();
  ~F3DistortMultifrac() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Distorted Multifractal 3D"; }
};
