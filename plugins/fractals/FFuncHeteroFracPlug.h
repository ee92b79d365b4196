#pragma once
// Factory of the "Function Heterofractal".
#include "Plugin.h"

class FFuncHeteroFracPlug : public Plugin {
 public:
  uint32_t UniqueID() override;
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override;
  std::string Description() override { return "Function Heterofractal"; }
};
