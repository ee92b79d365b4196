#include "NewFractalPlugs.h"

#include "FHeterofractal.h"
#include "FMonofractal.h"
#include "FMountainFrac.h"
#include "FMultifractal.h"
#include "FNewMultiFrac.h"

FMonofractalPlug::FMonofractalPlug() : FractalPlug(0x180001, "Monofractal") {}
FHeterofractalPlug::FHeterofractalPlug() : FractalPlug(0x180005, "Heterofractal") {}
FMultifractalPlug::FMultifractalPlug() : FractalPlug(0x180009, "Multifractal") {}
FMountainFracPlug::FMountainFracPlug() : FractalPlug(0x18001f, "Mountain Fractal") {}
FNewMultiFracPlug::FNewMultiFracPlug() : FractalPlug(0x18001e, "New Multifractal") {}

VASK_PLUGIN_EXPORT int NumPlugs();
VASK_PLUGIN_EXPORT class Plugin *Plugin(int index);

int NumPlugs() { return 5; }

class Plugin *Plugin(int index) {
  switch (static_cast<unsigned>(index)) {
    case 0: return new FMonofractalPlug;
    case 1: return new FHeterofractalPlug;
    case 2: return new FMultifractalPlug;
    case 3: return new FMountainFracPlug;
    case 4: return new FNewMultiFracPlug;
    default: return nullptr;
  }
}
