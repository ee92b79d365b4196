#pragma once
// Factory of the "Distorted Monofractal 1D".
#include "Plugin.h"

class F1DistortMonofracPlug : public Plugin {
 public:
  uint32_t UniqueID() override;
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override;
  std::string Description() override { return "Distorted Monofractal 1D"; }
};
