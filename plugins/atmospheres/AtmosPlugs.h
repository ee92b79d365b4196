#pragma once
// The factories of the atmosphere plug-in's classes.
#include "AFog.h"
#include "ALayeredRadial.h"
#include "AMutantTestFog.h"
#include "ARadialFog.h"
#include "ARadialFog2.h"
#include "AVaskAtmosphere.h"
#include "BRingSky.h"
#include "BSky.h"
#include "CSimpleCloud.h"
#include "PluginFactory.h"

class AFogPlug : public PluginFactory<AFog> {
 public:
  AFogPlug() : PluginFactory(OTYPE_ATMOSPHERE, "Basic Fog") {}
};

class BSkyPlug : public PluginFactory<BSky> {
 public:
  BSkyPlug() : PluginFactory(OTYPE_BACKDROP, "Simple Sky") {}
};

// Hidden: not offered for new skies, still made for stored planets.
class BRingSkyPlug : public PluginFactory<BRingSky> {
 public:
  BRingSkyPlug() : PluginFactory(OTYPE_BACKDROP, "Sky with Rings", true) {}
};

// Hidden: not offered for new atmospheres, still made for stored planets.
class ARadialFogPlug : public PluginFactory<ARadialFog> {
 public:
  ARadialFogPlug() : PluginFactory(OTYPE_ATMOSPHERE, "Radial Fog", true) {}
};

class AMutantTestFogPlug : public PluginFactory<AMutantTestFog> {
 public:
  AMutantTestFogPlug() : PluginFactory(OTYPE_ATMOSPHERE, "_Mutant Test Fog", true) {}
};

class ARadialFog2Plug : public PluginFactory<ARadialFog2> {
 public:
  ARadialFog2Plug() : PluginFactory(OTYPE_ATMOSPHERE, "_Radial Fog 2", true) {}
};

class ALayeredRadialPlug : public PluginFactory<ALayeredRadial> {
 public:
  ALayeredRadialPlug() : PluginFactory(OTYPE_ATMOSPHERE, "Cloudy Atmosphere") {}
};

class CSimpleCloudPlug : public PluginFactory<CSimpleCloud> {
 public:
  CSimpleCloudPlug() : PluginFactory(OTYPE_CLOUDLAYER, "Cloud Layer") {}
};

// Hidden: kept so that planets that use it still load.
class AVaskAtmospherePlug : public PluginFactory<AVaskAtmosphere> {
 public:
  AVaskAtmospherePlug() : PluginFactory(OTYPE_ATMOSPHERE, "Simulated Atmosphere", true) {}
};
