// The module's entry points and its five factories, through the built module.
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "Electrician.h"
#include "Function.h"
#include "Plugged.h"

namespace {

// Without the environment variable the module is looked for in the working directory. The path
// contains a slash in either case, so dlopen takes it as it is and does not search the library
// directories.
std::string ModulePath() {
  const char *dir = std::getenv("VASK_PLUGIN_DIR");
  return std::string(dir ? dir : ".") + "/domain_fractals.so";
}

struct Row {
  // The position at which the module hands out the factory. It does not follow the ids: 3 is
  // 0x18001f and 4 is 0x18001e.
  int index;
  uint32_t id;
  const char *description;
  const char *className;
  int numParams;
};
const Row kRows[] = {
    {0, 0x180001, "Monofractal", "MonoFractal", 10},
    {1, 0x180005, "Heterofractal", "HeteroFractal", 11},
    {2, 0x180009, "Multifractal", "MultiFractal", 13},
    {3, 0x18001f, "Mountain Fractal", "Mountain Fractal", 12},
    {4, 0x18001e, "New Multifractal", "New MultiFractal", 11},
};

TEST(NewFractalPlugs, EntryPointsAnswerFiveFactoriesAndNullOutside) {
  // RTLD_NOW resolves the module's symbols at once, so an undefined function fails here and not at
  // its first call.
  void *h = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  auto numPlugs = reinterpret_cast<NumPlugsFn>(dlsym(h, "NumPlugs"));
  auto plugin = reinterpret_cast<PluginFn>(dlsym(h, "Plugin"));
  ASSERT_NE(numPlugs, nullptr);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(numPlugs(), 5);
  EXPECT_EQ(plugin(-1), nullptr);
  EXPECT_EQ(plugin(5), nullptr);
  EXPECT_EQ(plugin(INT_MIN), nullptr);
  std::unique_ptr<class Plugin> a(plugin(3)), b(plugin(3));
  ASSERT_TRUE(a && b);
  // Each call makes a new factory that the caller owns, hence the unique_ptr around every result.
  EXPECT_NE(a.get(), b.get());
  for (const Row &r : kRows) {
    std::unique_ptr<class Plugin> p(plugin(r.index));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->UniqueID(), r.id);
  }
  // The factories' destructors are code inside the module, so they must run before dlclose. Left
  // to the end of the scope, they would run after it.
  a.reset();
  b.reset();
  dlclose(h);
}

TEST(NewFractalPlugs, RegistryCreatesEachClassByItsId) {
  Electrician reg;
  ASSERT_TRUE(reg.LoadModule(ModulePath()));
  ASSERT_EQ(reg.NumPlugins(), 5);
  for (const Row &r : kRows) {
    SCOPED_TRACE(r.description);
    ::Plugin *p = reg.GetByIndex(r.index);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->UniqueID(), r.id);
    EXPECT_EQ(p->Type(), OTYPE_FUNCTION);
    EXPECT_EQ(p->Description(), r.description);
    EXPECT_EQ(p->Hidden(), 0);
    // The object belongs to the test and is destroyed at the end of each pass, before the
    // registry.
    std::unique_ptr<Plugged> o(reg.Create(r.id));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->UniqueID(), p->UniqueID());
    EXPECT_EQ(o->ObjectType(), p->Type());
    EXPECT_EQ(o->ClassName(), r.className);
    Function *f = dynamic_cast<Function *>(o.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->numParams, r.numParams);
    // A new object starts out with its class name, not the factory's description: "MonoFractal",
    // not "Monofractal".
    EXPECT_EQ(f->name, r.className);
  }
}

}  // namespace
