/*
 * Keeps object factories in one list, filled from shared modules and by direct registration, and
 * makes objects by finding a factory through its id. LoadDirectory hands each path in turn to
 * LoadModule, which opens the module, asks it for its factories by index and appends those whose
 * id is new. Failures are kept as text and echoed to stderr, and loading goes on with the next
 * module.
 */
#include "Electrician.h"

#include <dirent.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

#include "Plugged.h"

Electrician::~Electrician() {
  // Factories' code lives in the modules: free them first.
  for (Plugin *f : factories_) delete f;
  factories_.clear();
  for (Module &m : modules_) dlclose(m.handle);
}

void Electrician::Report(const std::string &text) {
  problems_.push_back(text);
  std::fprintf(stderr, "rovel: %s\n", text.c_str());
}

void Electrician::Register(Plugin *factory) {
  // No id check here: of two registered factories with one id, lookups find the earlier.
  if (factory) factories_.push_back(factory);
}

std::unique_ptr<Plugin> Electrician::Withdraw(uint32_t id) {
  auto it = std::find_if(factories_.begin(), factories_.end(), [id](Plugin *f) { return f->UniqueID() == id; });
  if (it == factories_.end()) return nullptr;
  std::unique_ptr<Plugin> factory(*it);
  // Later factories move down one place, so indices for GetByIndex shift.
  factories_.erase(it);
  return factory;
}

bool Electrician::LoadModule(const std::string &path) {
  // An open path counts as success and adds no factory twice. Paths are compared as text.
  for (const Module &m : modules_)
    if (m.path == path) return true;
  // RTLD_NOW makes unresolved functions fail here, not at their first call; RTLD_LOCAL keeps one
  // module's symbols from serving another's lookups.
  void *h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char *e = dlerror();
    Report("cannot open plug-in " + path + ": " + (e ? e : "unknown error"));
    return false;
  }
  NumPlugsFn numPlugs = reinterpret_cast<NumPlugsFn>(dlsym(h, "NumPlugs"));
  PluginFn plugin = reinterpret_cast<PluginFn>(dlsym(h, "Plugin"));
  if (!numPlugs || !plugin) {
    Report("plug-in " + path + " lacks NumPlugs or Plugin; skipped");
    dlclose(h);
    return false;
  }
  // Recorded even if no factory is accepted below, so the destructor closes it.
  modules_.push_back(Module{path, h});
  int n = numPlugs();
  for (int i = 0; i < n; ++i) {
    Plugin *f = plugin(i);
    if (!f) {
      Report("plug-in " + path + " gave no factory for index " + std::to_string(i));
      continue;
    }
    if (GetByID(f->UniqueID())) {
      char id[16];
      std::snprintf(id, sizeof id, "0x%X", f->UniqueID());
      Report("plug-in " + path + ": unique id " + id + " is taken; the later factory is ignored");
      delete f;
      continue;
    }
    factories_.push_back(f);
  }
  return true;
}

int Electrician::LoadDirectory(const std::string &dir) {
  DIR *d = opendir(dir.c_str());
  if (!d) {
    Report("no plug-in directory " + dir);
    return 0;
  }
  std::vector<std::string> names;
  while (dirent *e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 3 && n.compare(n.size() - 3, 3, ".so") == 0) names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());  // the same order on every run
  int taken = 0;
  for (const std::string &n : names) taken += LoadModule(dir + "/" + n) ? 1 : 0;
  return taken;
}

Plugin *Electrician::GetByID(uint32_t id) const {
  for (Plugin *f : factories_)
    if (f->UniqueID() == id) return f;
  return nullptr;
}

Plugin *Electrician::GetByIndex(int i) const {
  return i >= 0 && i < NumPlugins() ? factories_[static_cast<size_t>(i)] : nullptr;
}

Plugged *Electrician::Create(uint32_t id) const {
  Plugin *f = GetByID(id);
  return f ? f->Create() : nullptr;
}
