#include "MoreFuncPlugs.h"

#include "PluginTable.h"

namespace {
// In the order the engine asks for them; the index is the position here.
using Factories =
    PluginTable<FAnglePlug, FAbsPlug, FAddPlug, FSubtractPlug, FMultiplyPlug, FDividePlug, FCraterPlug, FModPlug,
                FMinPlug, FMaxPlug, FCurvePlug, FBitmapPlug, FSetVecLengthPlug, FTanPlug, FSinePlug, FCosinePlug,
                FRgb2HslPlug, FHsl2RgbPlug, FPowPlug, FSqrPlug, FSqrtPlug, FBitmapHeightPlug, FOceanDepthPlug,
                FMultiplexPlug, FDeMultiplexPlug, FMarkerLocationPlug>;
static_assert(Factories::kCount == 26, "the node table has 26 rows");
}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return Factories::kCount; }

VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) { return Factories::Make(index); }
