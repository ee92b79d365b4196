#include "rivers_plugin.h"

VASK_PLUGIN_EXPORT int NumPlugs();
VASK_PLUGIN_EXPORT class Plugin *Plugin(int index);

int NumPlugs() { return 4; }

// Index order is not id order: the terrain function comes before the river function.
class Plugin *Plugin(int index) {
  switch (index) {
    case 0: return new ORiversTerrainPlug;
    case 1: return new FTerrainPlug;
    case 2: return new FRiversPlug;
    case 3: return new FTexturePlug;
    default: return nullptr;
  }
}
