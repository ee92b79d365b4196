// The module's entry: its factories, in the order the engine asks for them.
#include "F1DistortHeterofracPlug.h"
#include "F1DistortMonofracPlug.h"
#include "F1DistortMultifracPlug.h"
#include "F2DistortHeterofracPlug.h"
#include "F2DistortMonofracPlug.h"
#include "F2DistortMultifracPlug.h"
#include "F3DistortHeterofracPlug.h"
#include "F3DistortMonofracPlug.h"
#include "F3DistortMultifracPlug.h"
#include "F3MonofractalPlug.h"
#include "F4DistortHeterofracPlug.h"
#include "F4DistortMonofracPlug.h"
#include "F4DistortMultifracPlug.h"
#include "F4MonofractalPlug.h"
#include "FFuncHeteroFracPlug.h"
#include "FFuncMonoFracPlug.h"
#include "FFuncMultiFracPlug.h"

namespace {

template <class P>
class Plugin *Make() {
  return new P();
}

// The index is the position here; stored planets name the ids, not the index.
class Plugin *(*const kFactories[])() = {
    Make<F1DistortMonofracPlug>,   Make<F2DistortMonofracPlug>,   Make<F3DistortMonofracPlug>,
    Make<F4DistortMonofracPlug>,   Make<F1DistortHeterofracPlug>, Make<F2DistortHeterofracPlug>,
    Make<F3DistortHeterofracPlug>, Make<F4DistortHeterofracPlug>, Make<F1DistortMultifracPlug>,
    Make<F2DistortMultifracPlug>,  Make<F3DistortMultifracPlug>,  Make<F4DistortMultifracPlug>,
    Make<FFuncMonoFracPlug>,       Make<FFuncHeteroFracPlug>,     Make<FFuncMultiFracPlug>,
    Make<F3MonofractalPlug>,       Make<F4MonofractalPlug>,
};
constexpr unsigned kNumFactories = sizeof kFactories / sizeof kFactories[0];
static_assert(kNumFactories == 17, "the fractal table has 17 rows");

}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return static_cast<int>(kNumFactories); }

// Compared unsigned, so every negative index is outside the table too.
VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) {
  const unsigned i = static_cast<unsigned>(index);
  return i < kNumFactories ? kFactories[i]() : nullptr;
}
