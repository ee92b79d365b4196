#pragma once
// Factory of the "Distorted Multifractal 1D".
#include "F1DistortMultifrac.h"
#include "PluginFactory.h"

class F1DistortMultifracPlug : public PluginFactory<F1DistortMultifrac> {
 public:
  F1DistortMultifracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Multifractal 1D") {}
};
