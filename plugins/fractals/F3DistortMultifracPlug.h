#pragma once
// Factory of the "Distorted Multifractal 3D".
#include "F3DistortMultifrac.h"
#include "PluginFactory.h"

class F3DistortMultifracPlug : public PluginFactory<F3DistortMultifrac> {
 public:
  F3DistortMultifracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Multifractal 3D") {}
};
