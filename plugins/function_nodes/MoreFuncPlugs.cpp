#include "MoreFuncPlugs.h"

namespace {

template <class P>
class Plugin *Make() {
  return new P();
}

// In the order the engine asks for them; the index is the position here.
class Plugin *(*const kFactories[])() = {
    Make<FAnglePlug>,        Make<FAbsPlug>,       Make<FAddPlug>,           Make<FSubtractPlug>,
    Make<FMultiplyPlug>,     Make<FDividePlug>,    Make<FCraterPlug>,        Make<FModPlug>,
    Make<FMinPlug>,          Make<FMaxPlug>,       Make<FCurvePlug>,         Make<FBitmapPlug>,
    Make<FSetVecLengthPlug>, Make<FTanPlug>,       Make<FSinePlug>,          Make<FCosinePlug>,
    Make<FRgb2HslPlug>,      Make<FHsl2RgbPlug>,   Make<FPowPlug>,           Make<FSqrPlug>,
    Make<FSqrtPlug>,         Make<FBitmapHeightPlug>, Make<FOceanDepthPlug>, Make<FMultiplexPlug>,
    Make<FDeMultiplexPlug>,  Make<FMarkerLocationPlug>,
};
constexpr unsigned kNumFactories = sizeof kFactories / sizeof kFactories[0];
static_assert(kNumFactories == 26, "the node table has 26 rows");

}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return static_cast<int>(kNumFactories); }

// Compared unsigned, so every negative index is outside the table too.
VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) {
  unsigned i = static_cast<unsigned>(index);
  return i < kNumFactories ? kFactories[i]() : nullptr;
}
