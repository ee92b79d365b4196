#pragma once
// Factory of the "Distorted Monofractal 2D".
#include "Plugin.h"

class F2DistortMonofracPlug : public Plugin {
 public:
  uint32_t UniqueID() override;
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override;
  std::string Description() override { return "Distorted Monofractal 2D"; }
};
