#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Core.h"
#include "UIServices.h"
#include "VaskOhNo.h"

namespace fuzz {

namespace {

class QuietUIServices : public UIServices {
 public:
  void StartIdleProcessing() override {}
  void StopIdleProcessing() override {}
  int ShowDialog(std::string, std::string, int, int, int) override { return 0; }
  void SafeStartIdleProcessing() override {}
  void SafeStopIdleProcessing() override {}
  int SafeShowDialog(std::string, std::string, int, int, int) override { return 0; }
  void DisplayCursor(int) override {}
  int GetCurrentCursor() override { return 0; }
};

std::string *scratch = nullptr;

void RemoveScratch() {
  std::error_code ec;
  if (scratch) std::filesystem::remove_all(*scratch, ec);
}

}  // namespace

const std::string &ScratchDir() {
  if (!scratch) {
    std::string base = std::filesystem::temp_directory_path().string() + "/vask-fuzz-XXXXXX";
    if (!mkdtemp(base.data())) {
      std::perror("fuzz scratch directory");
      std::abort();
    }
    scratch = new std::string(base);
    std::atexit(RemoveScratch);
  }
  return *scratch;
}

std::string WriteScratchFile(const std::string &name, const uint8_t *data, size_t size) {
  const std::string path = ScratchDir() + "/" + name;
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (!out || (size && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

void InstallQuietUI() {
  static QuietUIServices quiet;
  GlobalUIServicesObject = &quiet;
}

void DrainCoreMessages() {
  std::string caption, message;
  while (globalCore && globalCore->GetQueuedMessage(caption, message)) {
  }
}

}  // namespace fuzz

// The user cancels every "Find Bitmap" dialog: an image a stream names that
// cannot be read is left unloaded, and no window is opened. Programs that
// link this are built with their symbols exported, so plug-in modules call
// this one rather than the error library's.
bool FindBitmap(const std::string &, std::string &) { return false; }
