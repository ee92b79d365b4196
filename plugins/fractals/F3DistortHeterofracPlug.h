#pragma once
// Factory of the "Distorted Heterofractal 3D".
#include "Plugin.h"

class F3DistortHeterofracPlug : public Plugin {
 public:
  uint32_t UniqueID() override;
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override;
  std::string Description() override { return "Distorted Heterofractal 3D"; }
};
