#pragma once
// Factory of the "Function Monofractal".
#include "Plugin.h"

class FFuncMonoFracPlug : public Plugin {
 public:
  uint32_t UniqueID() override;
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override;
  std::string Description() override { return "Function Monofractal"; }
};
