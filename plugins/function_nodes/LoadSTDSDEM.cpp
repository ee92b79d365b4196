// The heightfield node's raster transfer loader. Not readable yet: the
// catalog is reported and the grid stays empty.
#include "Core.h"
#include "FBitmapHeight.h"
#include "VaskOhNo.h"

void FBitmapHeight::LoadSTDSDEMFile(std::string &name) {
  globalCore->SetStableState(0);
  WarningMessage("Couldn't load file", "Unable to open the file " + name);
  globalCore->SetStableState(1);
}
