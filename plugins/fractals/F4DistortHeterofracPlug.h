#pragma once
// Factory of the "Distorted Heterofractal 4D".
#include "F4DistortHeterofrac.h"
#include "PluginFactory.h"

class F4DistortHeterofracPlug : public PluginFactory<F4DistortHeterofrac> {
 public:
  F4DistortHeterofracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Heterofractal 4D") {}
};
