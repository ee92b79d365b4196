#include "NoisePlugs.h"

namespace {
template <class F>
class Plugin *Make() { return new F(); }

// Planet files refer to the bases by id, not by index, but the order is what
// the user sees in the choice of a basis.
class Plugin *(*const kFactories[])() = {
    Make<NCheckerPlug>,        Make<NSinePlug>,          Make<NStepsPlug>,
    Make<NLinearPlug>,         Make<NValuePlug>,         Make<NGradientPlug>,
    Make<NValueGradientPlug>,  Make<NVarValGradPlug>,    Make<NVoronoiPlug>,
    Make<NSparseConvoPlug>,    Make<NRidgeValuePlug>,    Make<NRidgeGradientPlug>,
    Make<NRidgeValGradPlug>,   Make<NRidgeVarValGradPlug>, Make<NSteepsPlug>,
};
constexpr unsigned kNumFactories = sizeof kFactories / sizeof kFactories[0];
}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return static_cast<int>(kNumFactories); }

VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) {
  // Unsigned, so a negative index is out of range too.
  if (static_cast<unsigned>(index) >= kNumFactories) return nullptr;
  return kFactories[index]();
}
