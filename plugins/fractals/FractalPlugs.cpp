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
#include "PluginTable.h"

namespace {
// The index is the position here; stored planets name the ids, not the index.
using Factories =
    PluginTable<F1DistortMonofracPlug, F2DistortMonofracPlug, F3DistortMonofracPlug, F4DistortMonofracPlug,
                F1DistortHeterofracPlug, F2DistortHeterofracPlug, F3DistortHeterofracPlug, F4DistortHeterofracPlug,
                F1DistortMultifracPlug, F2DistortMultifracPlug, F3DistortMultifracPlug, F4DistortMultifracPlug,
                FFuncMonoFracPlug, FFuncHeteroFracPlug, FFuncMultiFracPlug, F3MonofractalPlug, F4MonofractalPlug>;
static_assert(Factories::kCount == 17, "the fractal table has 17 rows");
}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return Factories::kCount; }

VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) { return Factories::Make(index); }
