#pragma once
// The registry of object factories: the plug-in modules of a directory and
// the engine's own built-in classes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Plugin.h"

class Plugged;

class Electrician {
 public:
  Electrician() = default;
  Electrician(const Electrician &) = delete;
  Electrician &operator=(const Electrician &) = delete;
  ~Electrician();

  // Opens every loadable module (*.so) of dir; returns how many were taken.
  // A module that fails to open or lacks the entry points is reported and skipped.
  int LoadDirectory(const std::string &dir);
  // Opens one module; false when it could not be used.
  bool LoadModule(const std::string &path);
  // Takes ownership of a built-in factory.
  void Register(Plugin *factory);
  // Takes the factory of that id out of the registry and hands it over (null
  // for an unknown id); objects made by it stay valid. A module's factory must
  // be given back with Register, or freed, before the registry goes.
  std::unique_ptr<Plugin> Withdraw(uint32_t id);

  Plugin *GetByID(uint32_t id) const;
  int NumPlugins() const { return static_cast<int>(factories_.size()); }
  Plugin *GetByIndex(int i) const;
  // A new object of the class with that id, or null for an unknown id.
  Plugged *Create(uint32_t id) const;

  const std::vector<std::string> &Problems() const { return problems_; }

 private:
  struct Module {
    std::string path;
    void *handle;
  };
  std::vector<Module> modules_;
  std::vector<Plugin *> factories_;  // freed before the modules are closed
  std::vector<std::string> problems_;
  void Report(const std::string &text);
};
