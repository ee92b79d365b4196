// Raster elevation transfers through the heightfield node's loader: the
// catalog, then the domain, layout and cell modules it names. One input holds
// the four files one after another, each ended by kSeparator (the last may
// lack it); they are stored beside one another as CATD.DDF, DDOM.DDF,
// LDEF.DDF and CEL0.DDF, and a file the input does not hold is absent.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FBitmapHeight.h"
#include "FuzzSupport.h"
#include "SdtsFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::InstallQuietUI();
  if (chdir(fuzz::ScratchDir().c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view rest(reinterpret_cast<const char *>(data), size);
  for (const char *name : fuzz::kSdtsModuleNames) {
    const std::string path = fuzz::ScratchDir() + "/" + name;
    if (rest.data() == nullptr) {
      std::remove(path.c_str());
      continue;
    }
    const size_t end = rest.find(fuzz::kSdtsSeparator);
    const std::string_view part = rest.substr(0, end);
    fuzz::WriteScratchFile(name, reinterpret_cast<const uint8_t *>(part.data()), part.size());
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + fuzz::kSdtsSeparator.size());
  }
  std::string catalog = fuzz::ScratchDir() + "/" + fuzz::kSdtsModuleNames[0];
  FBitmapHeight node;
  node.LoadSTDSDEMFile(catalog);
  const double *h = node.Heights();
  if (h) {
    double sum = 0;
    for (size_t i = 0, n = size_t(node.GridWidth()) * size_t(node.GridHeight()); i < n; ++i) sum += h[i];
    volatile double keep = sum;
    (void)keep;
  }
  return 0;
}
