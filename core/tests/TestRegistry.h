#pragma once
// The test plug-in's classes registered on a private registry, and a helper
// that finds the test modules.
#include <string>

#include "Electrician.h"
#include "TestNodes.h"

template <class T, uint32_t ID, OTYPE TYPE>
class LocalPlug : public Plugin {
 public:
  uint32_t UniqueID() override { return ID; }
  OTYPE Type() override { return TYPE; }
  Plugged *Create() override { return new T(); }
  std::string Description() override { return T().ClassName(); }
};

inline void RegisterTestClasses(Electrician &e) {
  e.Register(new LocalPlug<TScale, kTestScaleID, OTYPE_FUNCTION>);
  e.Register(new LocalPlug<TVersioned, kTestVersionedID, OTYPE_FUNCTION>);
  e.Register(new LocalPlug<TFlatNoise, kTestFlatNoiseID, OTYPE_NOISE>);
  e.Register(new LocalPlug<TPoly, kTestPolyID, OTYPE_FUNCTION>);
}

inline std::string TestPluginDir() { return TEST_PLUGIN_DIR; }
