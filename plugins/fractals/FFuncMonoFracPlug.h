#pragma once
// Factory of the "Function Monofractal".
#include "FFuncMonoFrac.h"
#include "PluginFactory.h"

class FFuncMonoFracPlug : public PluginFactory<FFuncMonoFrac> {
 public:
  FFuncMonoFracPlug() : PluginFactory(OTYPE_FUNCTION, "Function Monofractal") {}
};
