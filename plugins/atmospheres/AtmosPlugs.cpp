// The module's entry: the engine loads it, asks NumPlugs once and Plugin for
// each index, and keeps the factories.
#include "AtmosPlugs.h"

#include "PluginTable.h"

namespace {
// Planet files name the types by id; the order is the one the engine lists.
using Factories = PluginTable<AFogPlug, BSkyPlug, BRingSkyPlug, ARadialFogPlug, AMutantTestFogPlug, ARadialFog2Plug,
                              ALayeredRadialPlug, CSimpleCloudPlug, AVaskAtmospherePlug>;
static_assert(Factories::kCount == 9, "the atmosphere table has nine rows");
}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return Factories::kCount; }

VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) { return Factories::Make(index); }
