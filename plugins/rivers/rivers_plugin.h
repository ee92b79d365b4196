#pragma once
// The factories of the rivers plug-in's four classes and the module's entry
// points. Identity comes from the class, so a factory never builds an object
// to answer a question.
#include "DummyRivers.h"
#include "Plugin.h"

template <class T, OTYPE kType>
class RiversPlug : public Plugin {
 public:
  uint32_t UniqueID() override { return T::kUniqueID; }
  OTYPE Type() override { return kType; }
  Plugged *Create() override { return new T(); }
};

class ORiversTerrainPlug : public RiversPlug<ORiversTerrain, OTYPE_HELPEROBJECT> {
 public:
  std::string Description() override { return "River/Terrain Generator"; }
};

class FTerrainPlug : public RiversPlug<FTerrain, OTYPE_FUNCTION> {
 public:
  std::string Description() override { return "PX Terrain"; }
};

class FRiversPlug : public RiversPlug<FRivers, OTYPE_FUNCTION> {
 public:
  std::string Description() override { return "PX Rivers"; }
};

class FTexturePlug : public RiversPlug<FTexture, OTYPE_FUNCTION> {
 public:
  std::string Description() override { return "PX Texture"; }
};
