#pragma once
// Factory of the "Distorted Multifractal 3D".
#include "Plugin.h"

class F3DistortMultifracPlug : public Plugin {
 public:
  uint32_t UniqueID() override;
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override;
  std::string Description() override { return "Distorted Multifractal 3D"; }
};
