#pragma once
// Factory of the "Function Multifractal".
#include "Plugin.h"

class FFuncMultiFracPlug : public Plugin {
 public:
  uint32_t UniqueID() override;
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override;
  std::string Description() override { return "Function Multifractal"; }
};
