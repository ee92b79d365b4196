#include "Core.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#ifndef VASK_DEFAULT_PLUGIN_DIR
#define VASK_DEFAULT_PLUGIN_DIR "plugins"
#endif

Core *globalCore = new Core();  // plug-ins may be used before VaskInitialize

Core::Core() = default;

Core::~Core() = default;

void VaskInitialize() {
  if (!globalCore) globalCore = new Core();
}

void VaskUninitialize(Core *&core) {
  if (core == globalCore) globalCore = nullptr;
  delete core;
  core = nullptr;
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
  std::string dir = PluginDirectory();
  if (callback) callback->Message("Loading plug-ins from " + dir);
  electrician_.LoadDirectory(dir);
  if (callback) callback->Message("Plug-ins loaded");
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

double Core::PlanetHeight(const Vec3d &, double) { return planetRadius_ + terrainHeight_; }
