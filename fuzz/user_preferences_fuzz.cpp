// One input: a preferences file as a user may edit it by hand, parsed line by
// line by the application object. Whatever it holds, the four preferences
// stay well-defined: a temporary planet name is one lower-case word.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "VaskApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static VaskApp *app = [] {
    fuzz::InstallQuietUI();
    return new VaskApp;
  }();
  app->ParseUserPreferences(std::string(reinterpret_cast<const char *>(data), size));
  for (char c : app->GetTempFileName()) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') std::abort();
    if (c >= 'A' && c <= 'Z') std::abort();
  }
  // Read again: the same text gives the same values.
  const bool tips = app->GetToolTipsEnabled(), temp = app->GetTempFileEnabled();
  const int delay = app->GetToolTipDelay();
  const std::string name = app->GetTempFileName();
  app->ParseUserPreferences(std::string(reinterpret_cast<const char *>(data), size));
  if (tips != app->GetToolTipsEnabled() || temp != app->GetTempFileEnabled() || delay != app->GetToolTipDelay() ||
      name != app->GetTempFileName())
    std::abort();
  return 0;
}
