#pragma once
// Factory of the "Distorted Monofractal 1D".
#include "F1DistortMonofrac.h"
#include "PluginFactory.h"

class F1DistortMonofracPlug : public PluginFactory<F1DistortMonofrac> {
 public:
  F1DistortMonofracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Monofractal 1D") {}
};
