#pragma once
// The factories of the rivers plug-in's four classes and the module's entry
// points.
#include "DummyRivers.h"
#include "PluginFactory.h"

class ORiversTerrainPlug : public PluginFactory<ORiversTerrain> {
 public:
  ORiversTerrainPlug() : PluginFactory(OTYPE_HELPEROBJECT, "River/Terrain Generator") {}
};

class FTerrainPlug : public PluginFactory<FTerrain> {
 public:
  FTerrainPlug() : PluginFactory(OTYPE_FUNCTION, "PX Terrain") {}
};

class FRiversPlug : public PluginFactory<FRivers> {
 public:
  FRiversPlug() : PluginFactory(OTYPE_FUNCTION, "PX Rivers") {}
};

class FTexturePlug : public PluginFactory<FTexture> {
 public:
  FTexturePlug() : PluginFactory(OTYPE_FUNCTION, "PX Texture") {}
};
