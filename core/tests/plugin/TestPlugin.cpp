// A plug-in built only for the tests of the registry and the object stream.
#include "Plugin.h"
#include "TestNodes.h"

namespace {
// ID must equal what T's own UniqueID returns, and TYPE must fit T's base class, because nothing
// here checks either.
template <class T, uint32_t ID, OTYPE TYPE, int HIDDEN>
class TestPlug : public Plugin {
 public:
  uint32_t UniqueID() override { return ID; }
  OTYPE Type() override { return TYPE; }
  Plugged *Create() override { return new T(); }
  std::string Description() override { return T().ClassName(); }
  int Hidden() override { return HIDDEN; }
};
}  // namespace

// Must match the cases below: 5 stands for indices 0 to 4.
VASK_PLUGIN_EXPORT int NumPlugs() { return 5; }

// The function hides the class of the same name, so the return type needs the word class. A valid
// index yields a new object on each call.
VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) {
  switch (index) {
    case 0:
      return new TestPlug<TScale, kTestScaleID, OTYPE_FUNCTION, 0>();
    case 1:
      return new TestPlug<TVersioned, kTestVersionedID, OTYPE_FUNCTION, 0>();
    case 2:
      return new TestPlug<THidden, kTestHiddenID, OTYPE_FUNCTION, 1>();
    case 3:
      return new TestPlug<TFlatNoise, kTestFlatNoiseID, OTYPE_NOISE, 0>();
    case 4:
      return new TestPlug<TPoly, kTestPolyID, OTYPE_FUNCTION, 0>();
    default:
      return nullptr;
  }
}
