#pragma once
// Factory of the "Function Heterofractal".
#include "FFuncHeteroFrac.h"
#include "PluginFactory.h"

class FFuncHeteroFracPlug : public PluginFactory<FFuncHeteroFrac> {
 public:
  FFuncHeteroFracPlug() : PluginFactory(OTYPE_FUNCTION, "Function Heterofractal") {}
};
