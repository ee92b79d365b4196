#pragma once
// Factory of the "Distorted Multifractal 2D".
#include "F2DistortMultifrac.h"
#include "PluginFactory.h"

class F2DistortMultifracPlug : public PluginFactory<F2DistortMultifrac> {
 public:
  F2DistortMultifracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Multifractal 2D") {}
};
