#pragma once
// Factory of the "Function Multifractal".
#include "FFuncMultiFrac.h"
#include "PluginFactory.h"

class FFuncMultiFracPlug : public PluginFactory<FFuncMultiFrac> {
 public:
  FFuncMultiFracPlug() : PluginFactory(OTYPE_FUNCTION, "Function Multifractal") {}
};
