#include "rivers_plugin.h"

#include "PluginTable.h"

namespace {
// Index order is not id order: the terrain function comes before the river function.
using Factories = PluginTable<ORiversTerrainPlug, FTerrainPlug, FRiversPlug, FTexturePlug>;
}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return Factories::kCount; }

VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) { return Factories::Make(index); }
