#pragma once
// The factories of the atmosphere plug-in's classes. Identity comes from the
// class itself, so a factory never builds an object to answer a question.
#include "AFog.h"
#include "ALayeredRadial.h"
#include "AMutantTestFog.h"
#include "ARadialFog.h"
#include "ARadialFog2.h"
#include "AVaskAtmosphere.h"
#include "BRingSky.h"
#include "BSky.h"
#include "CSimpleCloud.h"
#include "Plugin.h"

template <class T, OTYPE kType, bool kHidden = false>
class AtmosPlug : public Plugin {
 public:
  uint32_t UniqueID() override { return T::kUniqueID; }
  OTYPE Type() override { return kType; }
  Plugged *Create() override { return new T(); }
  int Hidden() override { return kHidden ? 1 : 0; }
};

class AFogPlug : public AtmosPlug<AFog, OTYPE_ATMOSPHERE> {
 public:
  std::string Description() override { return "Basic Fog"; }
};

class BSkyPlug : public AtmosPlug<BSky, OTYPE_BACKDROP> {
 public:
  std::string Description() override { return "Simple Sky"; }
};

// Hidden: not offered for new skies, still made for stored planets.
class BRingSkyPlug : public AtmosPlug<BRingSky, OTYPE_BACKDROP, true> {
 public:
  std::string Description() override { return "Sky with Rings"; }
};

// Hidden: not offered for new atmospheres, still made for stored planets.
class ARadialFogPlug : public AtmosPlug<ARadialFog, OTYPE_ATMOSPHERE, true> {
 public:
  std::string Description() override { return "Radial Fog"; }
};

class AMutantTestFogPlug : public AtmosPlug<AMutantTestFog, OTYPE_ATMOSPHERE, true> {
 public:
  std::string Description() override { return "_Mutant Test Fog"; }
};

class ARadialFog2Plug : public AtmosPlug<ARadialFog2, OTYPE_ATMOSPHERE, true> {
 public:
  std::string Description() override { return "_Radial Fog 2"; }
};

class ALayeredRadialPlug : public AtmosPlug<ALayeredRadial, OTYPE_ATMOSPHERE> {
 public:
  std::string Description() override { return "Cloudy Atmosphere"; }
};

class CSimpleCloudPlug : public AtmosPlug<CSimpleCloud, OTYPE_CLOUDLAYER> {
 public:
  std::string Description() override { return "Cloud Layer"; }
};

// Hidden: kept so that planets that use it still load.
class AVaskAtmospherePlug : public AtmosPlug<AVaskAtmosphere, OTYPE_ATMOSPHERE, true> {
 public:
  std::string Description() override { return "Simulated Atmosphere"; }
};
