// ASCII elevation-model files through the heightfield node's loader, as a
// planet naming such a file loads it. The working directory is the scratch
// directory, where the loader leaves its text dump.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FBitmapHeight.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::InstallQuietUI();
  if (chdir(fuzz::ScratchDir().c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string path = fuzz::WriteScratchFile("input.dem", data, size);
  FBitmapHeight node;
  node.LoadDEMFile(path);
  // The grid the node keeps is read whole, as sampling would.
  const double *h = node.Heights();
  if (h) {
    double sum = 0;
    for (size_t i = 0, n = size_t(node.GridWidth()) * size_t(node.GridHeight()); i < n; ++i) sum += h[i];
    volatile double keep = sum;
    (void)keep;
  }
  return 0;
}
