/*
 * Pairs each fractal's factory with the id and name it is listed under, and gathers the factories
 * in one table. Both entry points answer from that table, so its length is the plugin count and
 * its order fixes the indices.
 */
#include "NewFractalPlugs.h"

#include "FHeterofractal.h"
#include "FMonofractal.h"
#include "FMountainFrac.h"
#include "FMultifractal.h"
#include "FNewMultiFrac.h"
#include "PluginTable.h"

FMonofractalPlug::FMonofractalPlug() : PluginFactory(0x180001, OTYPE_FUNCTION, "Monofractal") {}
FHeterofractalPlug::FHeterofractalPlug() : PluginFactory(0x180005, OTYPE_FUNCTION, "Heterofractal") {}
FMultifractalPlug::FMultifractalPlug() : PluginFactory(0x180009, OTYPE_FUNCTION, "Multifractal") {}
FMountainFracPlug::FMountainFracPlug() : PluginFactory(0x18001f, OTYPE_FUNCTION, "Mountain Fractal") {}
// Repeats the id that FNewMultiFrac::UniqueID returns; change both together.
FNewMultiFracPlug::FNewMultiFracPlug() : PluginFactory(0x18001e, OTYPE_FUNCTION, "New Multifractal") {}

namespace {
using Factories =
    PluginTable<FMonofractalPlug, FHeterofractalPlug, FMultifractalPlug, FMountainFracPlug, FNewMultiFracPlug>;
}  // namespace

VASK_PLUGIN_EXPORT int NumPlugs() { return Factories::kCount; }

VASK_PLUGIN_EXPORT class Plugin *Plugin(int index) { return Factories::Make(index); }
