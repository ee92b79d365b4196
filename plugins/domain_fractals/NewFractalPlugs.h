#pragma once
// The factories of the domain-selectable fractals and the module's entry points.
#include "Plugin.h"

// One factory per class; they differ only in their constants.
template <class T>
class FractalPlug : public Plugin {
 public:
  FractalPlug(uint32_t id, const char *description) : id_(id), description_(description) {}
  uint32_t UniqueID() override { return id_; }
  OTYPE Type() override { return OTYPE_FUNCTION; }
  Plugged *Create() override { return new T; }
  std::string Description() override { return description_; }

 private:
  uint32_t id_;
  const char *description_;
};

class FMonofractal;
class FHeterofractal;
class FMultifractal;
class FMountainFrac;
class FNewMultiFrac;

class FMonofractalPlug : public FractalPlug<FMonofractal> {
 public:
  FMonofractalPlug();
};
class FHeterofractalPlug : public FractalPlug<FHeterofractal> {
 public:
  FHeterofractalPlug();
};
class FMultifractalPlug : public FractalPlug<FMultifractal> {
 public:
  FMultifractalPlug();
};
class FMountainFracPlug : public FractalPlug<FMountainFrac> {
 public:
  FMountainFracPlug();
};
class FNewMultiFracPlug : public FractalPlug<FNewMultiFrac> {
 public:
  FNewMultiFracPlug();
};

// The entry points NumPlugs and Plugin are defined in NewFractalPlugs.cpp and
// only looked up by name; declaring a function Plugin here would hide the
// factory class from everything included after this header.
