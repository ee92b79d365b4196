// The heightfield node's elevation-model loader. Not readable yet: the
// file is reported and the grid stays empty.
#include "Core.h"
#include "FBitmapHeight.h"
#include "VaskOhNo.h"

void FBitmapHeight::LoadDEMFile(std::string &name) {
  globalCore->SetStableState(0);
  WarningMessage("Couldn't load file", "Unable to open the file " + name);
  globalCore->SetStableState(1);
}
