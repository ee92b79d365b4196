#pragma once
// The 3D monofractal on a noise basis.
#include "MonofractalWrapper.h"

class F3Monofractal final : public MonofractalWrapper<Vec3d> {
 public:
  static constexpr uint32_t kUniqueID = 0x80003;

  F3Monofractal();
  ~F3Monofractal() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Monofractal 3D"; }
};
