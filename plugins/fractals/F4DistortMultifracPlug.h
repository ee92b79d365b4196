#pragma once
// Factory of the "Distorted Multifractal 4D".
#include "F4DistortMultifrac.h"
#include "PluginFactory.h"

class F4DistortMultifracPlug : public PluginFactory<F4DistortMultifrac> {
 public:
  F4DistortMultifracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Multifractal 4D") {}
};
