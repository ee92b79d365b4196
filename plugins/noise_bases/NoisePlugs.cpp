#include "NoisePlugs.h"

#include "PluginTable.h"

namespace {
// Planet files refer to the bases by id, not by index, but the order is what
// the user sees in the choice of a basis.
using Factories = PluginTable<NCheckerPlug, NSinePlug, NStepsPlug, NLinearPlug, NValuePlug, NGradientPlug,
                              NValueGradientPlug, NVarValGradPlug, NVoronoiPlug, NSparseConvoPlug, NRidgeValuePlug,
                              NRidgeGradientPlug, NRidgeValGradPlug, NRidgeVarValGradPlug, NSteepsPlug>;
}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return Factories::kCount; }

VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) { return Factories::Make(index); }
