// One input: an interface settings file (Vaskglobe.ini), which a user may
// replace or damage. Read by the application object; every stored preset
// must come out within its parameters' ranges, and what it writes back must
// read again to the same presets and mode.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "VaskApp.h"
#include "VaskRenderObj.h"

namespace {

VaskApp &App() {
  static VaskApp *app = [] {
    fuzz::InstallQuietUI();
    auto *a = new VaskApp;
    a->CreateBuiltInPresets();
    return a;
  }();
  return *app;
}

void CheckPresets(VaskApp &app) {
  int id = int(app.GetBuiltInPresets().size()) + 2;
  for (VaskRenderEntry *e : app.GetStoredPresets()) {
    if (e->GetID() != id++) std::abort();
    if (e->GetWidth() < 1 || e->GetHeight() < 1 || e->GetSubPixel() < 1 || e->GetSubPixel() > 6) std::abort();
    if (!std::isfinite(e->GetDiceScale()) || !std::isfinite(e->GetDiceThreshold())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  VaskApp &app = App();
  app.SetInterfaceMode(1);
  app.SetSettingsPath(fuzz::WriteScratchFile("Vaskglobe.ini", data, size));
  app.LoadUISettings();
  CheckPresets(app);
  const int mode = app.GetInterfaceMode();
  if (mode != 1 && mode != 2 && mode != 4) std::abort();
  const size_t count = app.GetStoredPresets().size();
  app.SetSettingsPath(fuzz::ScratchDir() + "/written.ini");
  if (!app.SaveUISettings()) std::abort();
  app.SetInterfaceMode(1);
  if (!app.LoadUISettings()) std::abort();
  if (app.GetStoredPresets().size() != count || app.GetInterfaceMode() != mode) std::abort();
  CheckPresets(app);
  return 0;
}
