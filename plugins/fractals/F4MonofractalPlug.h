#pragma once
// Factory of the 4D monofractal. Hidden: kept so stored planets still load.
#include "Plugin.h"

class F4MonofractalPlug : public Plugin {
 public:
  uint32_t UniqueID() override;
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override;
  std::string Description() override { return "Monofractal 4D"; }
  int Hidden() override { return 1; }
};
