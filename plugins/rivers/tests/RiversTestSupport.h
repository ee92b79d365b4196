#pragma once
// What the rivers tests share: the default context, the plug-in's classes
// on the process's registry, and a core swapped in for one test.
#include <gtest/gtest.h>

#include "Core.h"
#include "rivers_plugin.h"

inline FunContext *Dc() { return &globalCore->defaultContext; }

// The four classes, registered once on the core's registry (a second
// registration of an id is ignored).
inline void RegisterRivers(Core &core = *globalCore) {
  Electrician &e = core.GetElectrician();
  e.Register(new ORiversTerrainPlug);
  e.Register(new FTerrainPlug);
  e.Register(new FRiversPlug);
  e.Register(new FTexturePlug);
}

// Makes another core the process's one while it lives.
class CoreSwap {
 public:
  explicit CoreSwap(Core &core) : saved_(globalCore) { globalCore = &core; }
  ~CoreSwap() { globalCore = saved_; }
  CoreSwap(const CoreSwap &) = delete;
  CoreSwap &operator=(const CoreSwap &) = delete;

 private:
  Core *saved_;
};
