#pragma once
// The 4D monofractal on a noise basis.
#include "MonofractalWrapper.h"

class F4Monofractal final : public MonofractalWrapper<Vec4d> {
 public:
  static constexpr uint32_t kUniqueID = 0x80004;

  F4Monofractal();
  ~F4Monofractal() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Monofractal 4D"; }
};
