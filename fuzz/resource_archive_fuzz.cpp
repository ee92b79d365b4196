// Resource archives as the toolkit's archive loader reads them: the reading
// that answers a reason instead of stopping (Open stops on the same reasons),
// then the table of contents registered with an asset manager, and every
// entry's bytes and text read back.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ArchiveAssetLoader.h"
#include "AssetManager.h"

// Each program that links the toolkit defines the global manager.
AssetManager *g_VaskAsset = nullptr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The bytes as the archive file's stream (TryOpen reads the file this way).
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size), std::ios::binary);
  auto *loader = new ArchiveAssetLoader("VG01_1.vkm");
  std::string reason;
  if (!loader->ReadArchive(in, reason)) {
    delete loader;
    if (reason.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  AssetManager manager;
  manager.SetLanguage("English", "American");
  manager.SetPlatform("Linux");
  manager.SetAssetLoader(loader);
  if (!loader->LoadResources(manager)) std::abort();
  // Every byte of every entry is touched, so an entry outside the block shows.
  unsigned sum = 0;
  for (const auto &entry : manager.Assets()) {
    Asset *a = entry.second;
    if (!a->Open()) std::abort();
    const unsigned char *bytes = a->GetDataPtr();
    const int n = a->GetSize();
    if (n < 0 || n > loader->GetBlockSize()) std::abort();
    for (int i = 0; i < n; ++i) sum += bytes[i];
    const char *text = a->GetTextPtr();
    if (!text) std::abort();
    for (const char *c = text; *c; ++c) sum += static_cast<unsigned char>(*c);
    if (a->name != entry.first) std::abort();  // filed under its own name
    // Look-ups take C strings: a name with a NUL byte is asked for up to it.
    const std::string asked = entry.first.c_str();
    Asset *found = nullptr;
    if (manager.GetAsset(asked.c_str(), found) && found->name != asked) std::abort();
    a->Close();
  }
  volatile unsigned keep = sum;
  (void)keep;
  manager.Clear();
  return 0;
}
