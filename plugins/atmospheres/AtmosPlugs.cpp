// The module's entry: the engine loads it, asks NumPlugs once and Plugin for
// each index, and keeps the factories.
#include "AtmosPlugs.h"

namespace {
template <class F>
class Plugin *Make() { return new F(); }

// Planet files name the types by id; the order is the one the engine lists.
class Plugin *(*const kFactories[])() = {
    Make<AFogPlug>,           Make<BSkyPlug>,           Make<BRingSkyPlug>,
    Make<ARadialFogPlug>,     Make<AMutantTestFogPlug>, Make<ARadialFog2Plug>,
    Make<ALayeredRadialPlug>, Make<CSimpleCloudPlug>,   Make<AVaskAtmospherePlug>,
};
constexpr unsigned kNumFactories = sizeof kFactories / sizeof kFactories[0];
static_assert(kNumFactories == 9, "the atmosphere table has nine rows");
}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return static_cast<int>(kNumFactories); }

VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) {
  // Unsigned, so a negative index is out of range too.
  if (static_cast<unsigned>(index) >= kNumFactories) return nullptr;
  return kFactories[index]();
}
