#pragma once
// Factory of the "Distorted Heterofractal 3D".
#include "F3DistortHeterofrac.h"
#include "PluginFactory.h"

class F3DistortHeterofracPlug : public PluginFactory<F3DistortHeterofrac> {
 public:
  F3DistortHeterofracPlug() : PluginFactory(OTYPE_FUNCTION, "Distorted Heterofractal 3D") {}
};
