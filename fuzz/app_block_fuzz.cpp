// One input: a planet file, that is the core's planet data followed by the
// program's application block (time, scene settings, travel log, camera
// movie, render queue). Read as the program reads a file it opens, without a
// window; every box is answered at once. What was read is saved again and
// must read back.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Core.h"
#include "FuzzSupport.h"
#include "VaskApp.h"
#include "VaskEntryObjects.h"
#include "VaskStream.h"
#include "VaskUplinkEntry.h"

#include <wx/image.h>

namespace {

VaskApp *TheApp() {
  static VaskApp *app = [] {
    VaskInitialize();
    fuzz::InstallQuietUI();
    return new VaskApp;
  }();
  return app;
}

void Touch(VaskApp &app) {
  // Every record read whole, thumbnails to their last byte.
  volatile unsigned sum = 0;
  for (VaskLogEntry *e : app.GetLogEntries())
    if (const wxImage *t = e->GetThumbnail()) sum += t->GetData()[t->GetWidth() * t->GetHeight() * 3 - 1];
  for (VaskUplinkEntry *e : app.GetQueueEntries()) {
    if (const wxImage *t = e->GetThumbnail()) sum += t->GetData()[t->GetWidth() * t->GetHeight() * 3 - 1];
    sum += unsigned(e->m_endFrame) + e->m_snapshot.size();
  }
  for (VaskSettingsEntry *e : app.GetSettingsEntries())
    for (const SceneState &s : e->m_states) sum += s.name.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  VaskApp &app = *TheApp();
  std::istringstream s(std::string(reinterpret_cast<const char *>(data), size), std::ios::in | std::ios::binary);
  VaskInputStream in(s);
  globalCore->loading = 1;
  const bool planet = globalCore->LoadTheFile(in) != 0;
  const bool block = planet && app.LoadLocalAppData(in);
  globalCore->loading = 0;
  Touch(app);
  if (block) {
    std::ostringstream o(std::ios::out | std::ios::binary);
    VaskOutputStream out(o);
    app.SaveLocalAppData(out);
    std::istringstream again(o.str(), std::ios::in | std::ios::binary);
    VaskInputStream in2(again);
    globalCore->loading = 1;
    const bool reread = app.LoadLocalAppData(in2);
    globalCore->loading = 0;
    if (!reread) std::abort();
  }
  app.PreLoadClean();
  fuzz::DrainCoreMessages();
  return 0;
}
