#pragma once
// Factory of the 3D monofractal. Hidden: kept so stored planets still load.
#include "Plugin.h"

class F3MonofractalPlug : public Plugin {
 public:
  uint32_t UniqueID() override;
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override;
  std::string Description() override { return "Monofractal 3D"; }
  int Hidden() override { return 1; }
};
