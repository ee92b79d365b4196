// Planet descriptions with every plug-in loaded: PlanetDescription::Build
// reads the text into a scene of its own and writes its planet file; a
// description that builds must give a planet file the core loads, and the
// same bytes again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Core.h"
#include "FuzzSupport.h"
#include "PlanetDescription.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::InstallQuietUI();
  if (chdir(fuzz::ScratchDir().c_str()) != 0) std::abort();
  globalCore->Initialize(nullptr);
  if (globalCore->GetElectrician().NumPlugins() < 2) std::abort();  // no plug-ins found: VASK_PLUGIN_DIR
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::string bytes, error;
  if (!PlanetDescription::Build(text, "input.vkd", *globalCore, bytes, error)) {
    if (error.compare(0, 10, "input.vkd:") != 0) std::abort();  // every error names the file
    return 0;
  }
  std::string again;
  if (!PlanetDescription::Build(text, "input.vkd", *globalCore, again, error) || again != bytes) std::abort();
  std::istringstream s(bytes);
  VaskInputStream in(s);
  if (!globalCore->LoadTheFile(in)) std::abort();
  while (globalCore->QueuedMessageCount() > 0) {
    std::string caption, message;
    globalCore->GetQueuedMessage(caption, message);
  }
  return 0;
}
