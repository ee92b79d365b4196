#pragma once
// Factory of the "Distorted Heterofractal 2D".
#include "F2DistortHeterofrac.h"
#include "PluginFactory.h"

class F2DistortHeterofracPlug : public PluginFactory<F2DistortHeterofrac> {
 public:
  F2DistortHeterofracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Heterofractal 2D") {}
};
