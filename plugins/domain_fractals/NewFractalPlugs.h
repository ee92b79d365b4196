#pragma once
// The factories of the domain-selectable fractals and the module's entry points.
#include "PluginFactory.h"

class FMonofractal;
class FHeterofractal;
class FMultifractal;
class FMountainFrac;
class FNewMultiFrac;

// The classes answer their ids only through an object, so each factory names
// its class's id itself.
class FMonofractalPlug : public PluginFactory<FMonofractal> {
 public:
  FMonofractalPlug();
};
class FHeterofractalPlug : public PluginFactory<FHeterofractal> {
 public:
  FHeterofractalPlug();
};
class FMultifractalPlug : public PluginFactory<FMultifractal> {
 public:
  FMultifractalPlug();
};
class FMountainFracPlug : public PluginFactory<FMountainFrac> {
 public:
  FMountainFracPlug();
};
class FNewMultiFracPlug : public PluginFactory<FNewMultiFrac> {
 public:
  FNewMultiFracPlug();
};

// The entry points NumPlugs and Plugin are defined in NewFractalPlugs.cpp and
// only looked up by name; declaring a function Plugin here would hide the
// factory class from everything included after this header.
