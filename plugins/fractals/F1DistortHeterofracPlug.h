#pragma once
// Factory of the "Distorted Heterofractal 1D".
#include "F1DistortHeterofrac.h"
#include "PluginFactory.h"

class F1DistortHeterofracPlug : public PluginFactory<F1DistortHeterofrac> {
 public:
  F1DistortHeterofracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Heterofractal 1D") {}
};
