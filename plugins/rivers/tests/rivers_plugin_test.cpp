// The module's entry points and its four factories, through the built module.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "Core.h"
#include "Electrician.h"
#include "ParamObj.h"
#include "Plugged.h"
#include "RiversTestSupport.h"

namespace {

// Opens the built rivers module, first directly through its two entry points and then through a
// registry, and checks the factories it offers. Both tests walk the same table, whose index is the
// factory's place in the module. The registry test runs on a core of its own and makes each object
// with the loading flag up; it then makes one river function with the flag down, to see it fetch
// the module's helper through globalCore. The module is looked for in the folder named by the
// environment, or else in the current one.
std::string ModulePath() {
  const char *dir = std::getenv("VASK_PLUGIN_DIR");
  return std::string(dir ? dir : ".") + "/rivers.so";
}

struct Row {
  int index;
  uint32_t id;
  OTYPE type;
  const char *description;
};
// The order is the module's and not that of the ids: index 1 is 0x72403 and index 2 is 0x72402.
const Row kRows[] = {
    {0, 0x72401, OTYPE_HELPEROBJECT, "River/Terrain Generator"},
    {1, 0x72403, OTYPE_FUNCTION, "PX Terrain"},
    {2, 0x72402, OTYPE_FUNCTION, "PX Rivers"},
    {3, 0x72404, OTYPE_FUNCTION, "PX Texture"},
};

TEST(RiversPlugin, EntryPointsAnswerFourFactoriesAndNullOutside) {
  // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps the
  // module's symbols from serving other libraries.
  void *h = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  auto numPlugs = reinterpret_cast<NumPlugsFn>(dlsym(h, "NumPlugs"));
  auto plugin = reinterpret_cast<PluginFn>(dlsym(h, "Plugin"));
  ASSERT_NE(numPlugs, nullptr);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(numPlugs(), 4);
  // With four factories the last valid index is 3, so 4 is the first one outside.
  for (int outside : {-1, 4, INT_MIN, INT_MAX}) EXPECT_EQ(plugin(outside), nullptr) << outside;
  for (const Row &r : kRows) {
    // Both factories die at the end of each turn, before dlclose can unmap the code of their
    // destructors.
    std::unique_ptr<class Plugin> a(plugin(r.index)), b(plugin(r.index));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->UniqueID(), r.id);
    EXPECT_EQ(b->UniqueID(), r.id);
    EXPECT_EQ(a->Description(), b->Description());
  }
  dlclose(h);
}

TEST(RiversPlugin, RegistryCreatesEachClassByItsId) {
  // A core of its own, so that the test's own copies of the classes stay out.
  Core core;
  CoreSwap swap(core);
  Electrician &reg = core.GetElectrician();
  // The module's factories are appended after those already present, so its index r stands at
  // before + r.
  const int before = reg.NumPlugins();
  ASSERT_TRUE(reg.LoadModule(ModulePath()));
  ASSERT_EQ(reg.NumPlugins(), before + 4);
  for (const Row &r : kRows) {
    SCOPED_TRACE(r.description);
    ::Plugin *p = reg.GetByIndex(before + r.index);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->UniqueID(), r.id);
    EXPECT_EQ(p->Type(), r.type);
    EXPECT_EQ(p->Description(), r.description);
    EXPECT_EQ(p->Hidden(), 0);
    globalCore->loading = 1;  // no helper of the river function's own
    std::unique_ptr<Plugged> o(reg.Create(r.id));
    globalCore->loading = 0;
    ASSERT_TRUE(o);
    EXPECT_EQ(o->UniqueID(), p->UniqueID());
    EXPECT_EQ(o->ObjectType(), p->Type());
    EXPECT_EQ(o->ClassName(), p->Description());
  }
  // The module's river function finds the module's helper through the core.
  std::unique_ptr<Plugged> rivers(reg.Create(0x72402));
  auto *f = dynamic_cast<ParamObj *>(rivers.get());
  ASSERT_NE(f, nullptr);
  // The test owns the helper from here on, while the function's slot still points to it.
  std::unique_ptr<ParamObj> helper(f->GetSubPlug(0));
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->UniqueID(), 0x72401u);
  EXPECT_EQ(helper->ObjectType(), OTYPE_HELPEROBJECT);
  // The helper, declared later, is destroyed before the function, so the slot must be empty by
  // then.
  f->SetSubPlug(0, nullptr);
}

}  // namespace
