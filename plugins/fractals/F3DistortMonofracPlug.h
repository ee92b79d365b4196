#pragma once
// Factory of the "Distorted Monofractal 3D".
#include "F3DistortMonofrac.h"
#include "PluginFactory.h"

class F3DistortMonofracPlug : public PluginFactory<F3DistortMonofrac> {
 public:
  F3DistortMonofracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Monofractal 3D") {}
};
