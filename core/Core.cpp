#include "Core.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "ImageFileHandler.h"

#include "Camera.h"
#include "FSamplePosition.h"
#include "Moon.h"
#include "Sun.h"

#ifndef VASK_DEFAULT_PLUGIN_DIR
#define VASK_DEFAULT_PLUGIN_DIR "plugins"
#endif

Core *globalCore = new Core();  // plug-ins may be used before VaskInitialize

Core::Core() {
  RegisterImageHandlers(electrician_);
  electrician_.Register(new CameraPlug);
  electrician_.Register(new SunPlug);
  electrician_.Register(new MoonPlug);
}

Core::~Core() = default;

void VaskInitialize() {
  if (!globalCore) globalCore = new Core();
}

void VaskUninitialize(Core *&core) {
  // core is usually globalCore itself: take the pointer before clearing either.
  Core *doomed = core;
  if (doomed == globalCore) globalCore = nullptr;
  core = nullptr;
  delete doomed;
}

std::string Core::GetApplicationPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string p(buf, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "./" : p.substr(0, slash + 1);
}

std::string Core::PluginDirectory() {
  if (const char *env = std::getenv("VASK_PLUGIN_DIR"))
    if (*env) return env;
  std::string beside = GetApplicationPath() + "plugins";
  if (access(beside.c_str(), R_OK | X_OK) == 0) return beside;
  return VASK_DEFAULT_PLUGIN_DIR;
}

int Core::Initialize(CoreCallback *callback) {
  // Built-ins first, so their ids stay theirs.
  if (!electrician_.GetByID(FSamplePosition::kUniqueID)) electrician_.Register(new FSamplePositionPlug);
  std::string dir = PluginDirectory();
  if (callback) callback->Message("Loading plug-ins from " + dir);
  electrician_.LoadDirectory(dir);
  if (callback) callback->Message("Plug-ins loaded");
  if (!ownedCamera_) {
    ownedCamera_.reset(new Camera);
    // Above the north pole, looking down on the whole planet.
    ownedCamera_->SetPosition(Vec3d(0, 0, 3.0 * PlanetRadius()), &defaultContext);
  }
  if (!camera) camera = ownedCamera_.get();
  if (!defaultContext.camera) defaultContext.camera = camera;
  return 1;
}

void Core::AddErrorMessage(const std::string &caption, const std::string &message) {
  messages_.emplace_back(caption, message);
}

bool Core::GetQueuedMessage(std::string &caption, std::string &message) {
  if (messages_.empty()) return false;
  caption = messages_.front().first;
  message = messages_.front().second;
  messages_.pop_front();
  return true;
}

double Core::PlanetHeight(const Vec3d &point, double spacing) {
  if (heightFunction_) return heightFunction_(point, spacing);
  return planetRadius_ + terrainHeight_;
}

ImageFileHandler *Core::GetImageHandler(const std::string &extension) {
  for (const auto &h : imageHandlers_)
    if (h->Extension() == extension) return h.get();
  for (int i = 0; i < electrician_.NumPlugins(); ++i) {
    Plugin *factory = electrician_.GetByIndex(i);
    if (!factory || factory->Type() != OTYPE_IMAGEFILEHANDLER) continue;
    std::unique_ptr<Plugged> object(factory->Create());
    auto *handler = dynamic_cast<ImageFileHandler *>(object.get());
    if (!handler || !handler->SelectExtension(extension)) continue;
    object.release();
    imageHandlers_.emplace_back(handler);
    return handler;
  }
  return nullptr;
}
