#pragma once
// Factory of the "Distorted Monofractal 4D".
#include "F4DistortMonofrac.h"
#include "PluginFactory.h"

class F4DistortMonofracPlug : public PluginFactory<F4DistortMonofrac> {
 public:
  F4DistortMonofracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Monofractal 4D") {}
};
