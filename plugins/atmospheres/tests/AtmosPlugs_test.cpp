// The module's entry and its nine factories, through the built module.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "Atmosphere.h"
#include "Electrician.h"
#include "Plugin.h"

namespace {

// The directory comes from the environment when the variable is set. Otherwise the path is
// relative to the working directory, so the tests then depend on where they are started.
std::string ModulePath() {
  const char *dir = std::getenv("VASK_PLUGIN_DIR");
  return std::string(dir ? dir : "plugins") + "/atmospheres.so";
}

// The description belongs to the factory and className to the object it makes. They are kept apart
// because they can differ, as in "Cloudy Atmosphere" against "Cloudy Fog".
struct Row {
  uint32_t id;
  OTYPE type;
  const char *description;
  int hidden;
  const char *className;
};
// Index order is the row order.
const Row kTable[] = {
    {0x50001, OTYPE_ATMOSPHERE, "Basic Fog", 0, "Basic Fog"},
    {0x50002, OTYPE_BACKDROP, "Simple Sky", 0, "Simple Sky"},
    {0x50003, OTYPE_BACKDROP, "Sky with Rings", 1, "Sky With Rings"},
    {0x50004, OTYPE_ATMOSPHERE, "Radial Fog", 1, "Radial Fog"},
    {0x50005, OTYPE_ATMOSPHERE, "_Mutant Test Fog", 1, "_Mutant Test Fog"},
    {0x5000E, OTYPE_ATMOSPHERE, "_Radial Fog 2", 1, "_Radial Fog 2"},
    {0x5000F, OTYPE_ATMOSPHERE, "Cloudy Atmosphere", 0, "Cloudy Fog"},
    {0x50010, OTYPE_CLOUDLAYER, "Cloud Layer", 0, "Cloud Layer"},
    {0x50011, OTYPE_ATMOSPHERE, "Simulated Atmosphere", 1, "Simulated Atmosphere"},
};
// Follows the table, while the literal 9 factories and 5 hidden ones in the tests do not. A new
// row means changing those by hand.
constexpr int kRows = sizeof kTable / sizeof kTable[0];

// Checks the C++ class behind a type tag, since a matching tag alone would not prove that a cast
// to the interface works. A type without a case here answers false and fails its row.
bool HasInterface(Plugged *o, OTYPE type) {
  switch (type) {
    case OTYPE_ATMOSPHERE:
      return dynamic_cast<Atmosphere *>(o) != nullptr;
    case OTYPE_BACKDROP:
      return dynamic_cast<Backdrop *>(o) != nullptr;
    case OTYPE_CLOUDLAYER:
      return dynamic_cast<CloudLayer *>(o) != nullptr;
    default:
      return false;
  }
}

TEST(AtmosPlugs, EntryPointsAnswerNineFactoriesAndNullOutside) {
  void *h = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  auto numPlugs = reinterpret_cast<NumPlugsFn>(dlsym(h, "NumPlugs"));
  auto plugin = reinterpret_cast<PluginFn>(dlsym(h, "Plugin"));
  ASSERT_NE(numPlugs, nullptr);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(numPlugs(), 9);
  // 9 is the first index past the last factory; the two integer extremes would expose a bounds
  // check that relies on arithmetic on the index.
  for (int outside : {9, -1, 1000, INT_MIN, INT_MAX}) EXPECT_EQ(plugin(outside), nullptr) << outside;
  std::unique_ptr<class Plugin> a(plugin(8)), b(plugin(8));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());  // a new factory for every call, owned by the caller
  for (int i = 0; i < kRows; ++i) {
    std::unique_ptr<class Plugin> p(plugin(i));
    ASSERT_TRUE(p) << i;
    EXPECT_EQ(p->UniqueID(), kTable[i].id) << i;
  }
  // The factories' code lives in the module, so they must be destroyed before dlclose unloads it.
  a.reset();
  b.reset();
  dlclose(h);
}

TEST(AtmosPlugs, RegistryMakesEveryClassByItsId) {
  Electrician reg;
  ASSERT_TRUE(reg.LoadModule(ModulePath()));
  ASSERT_EQ(reg.NumPlugins(), kRows);
  int hidden = 0;
  for (int i = 0; i < kRows; ++i) {
    const Row &r = kTable[i];
    SCOPED_TRACE(r.description);
    ::Plugin *p = reg.GetByIndex(i);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->UniqueID(), r.id);
    EXPECT_EQ(p->Type(), r.type);
    EXPECT_EQ(p->Description(), r.description);
    EXPECT_EQ(p->Hidden(), r.hidden);
    hidden += p->Hidden();
    // Hidden types are still made by id, so stored planets load.
    std::unique_ptr<Plugged> o(reg.Create(r.id));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->UniqueID(), p->UniqueID());
    EXPECT_EQ(o->ObjectType(), p->Type());
    EXPECT_EQ(o->ClassName(), r.className);
    EXPECT_TRUE(HasInterface(o.get(), r.type));
    // The same class made directly by its factory, without the lookup by id.
    std::unique_ptr<Plugged> made(p->Create());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->UniqueID(), r.id);
  }
  EXPECT_EQ(hidden, 5);
}

}  // namespace
