#pragma once
// Factory of the 4D monofractal. Hidden: kept so stored planets still load.
#include "F4Monofractal.h"
#include "PluginFactory.h"

class F4MonofractalPlug : public PluginFactory<F4Monofractal> {
 public:
  F4MonofractalPlug() : PluginFactory(OTYPE_FUNCTION, "Monofractal 4D", true) {}
};
