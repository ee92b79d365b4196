// Planet files with every plug-in loaded: Core::LoadTheFile into the core,
// then, when it loaded, the planet's terrain and colour evaluated once as
// the view would, the planet saved again and copied for a worker. Every
// input starts from the same default planet.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "Core.h"
#include "FuzzSupport.h"
#include "Planet.h"
#include "Vectors.h"

namespace {

std::string &DefaultPlanet() {
  static std::string bytes;
  return bytes;
}

int Load(const std::string &bytes) {
  std::istringstream s(bytes);
  VaskInputStream in(s);
  return globalCore->LoadTheFile(in);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::InstallQuietUI();
  if (chdir(fuzz::ScratchDir().c_str()) != 0) std::abort();
  globalCore->Initialize(nullptr);
  if (globalCore->GetElectrician().NumPlugins() < 2) std::abort();  // no plug-ins found: VASK_PLUGIN_DIR
  std::ostringstream s;
  VaskOutputStream out(s);
  if (!globalCore->SaveTheFile(out)) std::abort();
  DefaultPlanet() = s.str();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!Load(DefaultPlanet())) std::abort();
  const std::string input(reinterpret_cast<const char *>(data), size);
  if (Load(input)) {
    Planet *planet = globalCore->planet;
    if (!planet) std::abort();  // a loaded planet file always has one
    FunContext ctx = globalCore->defaultContext;
    ctx.point = Vec3d(0.6, -0.3, 0.74) * planet->Radius();
    ctx.dP = 0.001;
    ctx.active = 1;
    ctx.StartSample();
    (void)globalCore->PlanetHeight(Vec3d(0.6, -0.3, 0.74), 0.001);
    if (Param *colour = planet->GetParam(Planet::kSurfaceColor)) (void)colour->GetColor(&ctx);
    std::ostringstream s;
    VaskOutputStream out(s);
    if (!globalCore->SaveTheFile(out)) std::abort();
    std::unique_ptr<Scene> copy(globalCore->CopyScene());
  }
  fuzz::DrainCoreMessages();
  return 0;
}
