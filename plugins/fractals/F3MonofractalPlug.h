#pragma once
// Factory of the 3D monofractal. Hidden: kept so stored planets still load.
#include "F3Monofractal.h"
#include "PluginFactory.h"

class F3MonofractalPlug : public PluginFactory<F3Monofractal> {
 public:
  F3MonofractalPlug() : PluginFactory(OTYPE_FUNCTION, "Monofractal 3D", true) {}
};
