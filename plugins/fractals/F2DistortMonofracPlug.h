#pragma once
// Factory of the "Distorted Monofractal 2D".
#include "F2DistortMonofrac.h"
#include "PluginFactory.h"

class F2DistortMonofracPlug : public PluginFactory<F2DistortMonofrac> {
 public:
  F2DistortMonofracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Monofractal 2D") {}
};
