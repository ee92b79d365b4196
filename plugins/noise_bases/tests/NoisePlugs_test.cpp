/*
 * Tests the noise plugin module from two sides: through Electrician, which loads it and creates
 * objects by id, and through dlopen, which reaches the two bare entry points. The shared kTable
 * holds the expected ids and names, and a row's position in it is the plugin index. The tests load
 * the module for themselves, so they can run in any order.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Electrician.h"
#include "Noise.h"
#include "Plugin.h"

namespace {

std::string ModulePath() {
  // The environment variable wins over the directory compiled in. A variable that is set but empty
  // still counts, giving "/noise_bases.so".
  const char *dir = std::getenv("VASK_PLUGIN_DIR");
  return std::string(dir ? dir : NOISE_BASES_MODULE_DIR) + "/noise_bases.so";
}

struct Expected {
  uint32_t id;
  const char *name;
};
// Row order is index order, not id order: index 1 is 0x60006.
const Expected kTable[15] = {
    {0x60001, "Checkerboard"},
    {0x60006, "Sine"},
    {0x60007, "Steps"},
    {0x60004, "Linear"},
    {0x60005, "Value Perlin"},
    {0x60002, "Gradient Perlin"},
    {0x60003, "Value/Gradient Perlin"},
    {0x60008, "Variable Value/Gradient Perlin"},
    {0x60009, "Voronoi"},
    {0x6000A, "Sparse Convolution"},
    {0x6000B, "Ridged Value"},
    {0x6000C, "Ridged Gradient"},
    {0x6000D, "Ridged Value Gradient"},
    {0x6000E, "Ridged Variable Value Gradient"},
    {0x6000F, "Steep Steps"},
};

TEST(NoisePlugs, TheModuleOffersFifteenBasesInOrder) {
  Electrician e;
  ASSERT_TRUE(e.LoadModule(ModulePath())) << ModulePath();
  EXPECT_TRUE(e.Problems().empty());
  ASSERT_EQ(e.NumPlugins(), 15);
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(kTable[i].name);
    Plugin *f = e.GetByIndex(i);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->UniqueID(), kTable[i].id);
    EXPECT_EQ(f->Type(), OTYPE_NOISE);
    EXPECT_EQ(f->Description(), kTable[i].name);
    EXPECT_EQ(f->Hidden(), 0);
    std::unique_ptr<Plugged> o(e.Create(kTable[i].id));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->UniqueID(), kTable[i].id);
    EXPECT_EQ(o->ObjectType(), OTYPE_NOISE);
    EXPECT_EQ(o->ClassName(), kTable[i].name);
    EXPECT_EQ(o->Name(), kTable[i].name);
    EXPECT_NE(dynamic_cast<Noise *>(o.get()), nullptr);
  }
}

TEST(NoisePlugs, EntryPointsAnswerOnlyForTheirIndices) {
  void *h = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  auto numPlugs = reinterpret_cast<NumPlugsFn>(dlsym(h, "NumPlugs"));
  auto plugin = reinterpret_cast<PluginFn>(dlsym(h, "Plugin"));
  ASSERT_NE(numPlugs, nullptr);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(numPlugs(), 15);
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int, and the
  // list needs a single element type.
  for (int bad : {15, -1, 1000, -2147483647 - 1, 2147483647}) EXPECT_EQ(plugin(bad), nullptr) << bad;
  std::unique_ptr<Plugin> first(plugin(0)), last(plugin(14));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(first->Description(), "Checkerboard");
  EXPECT_EQ(last->Description(), "Steep Steps");
  std::unique_ptr<Plugin> a(plugin(3)), b(plugin(3));
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->UniqueID(), b->UniqueID());
  EXPECT_EQ(a->Description(), b->Description());
  EXPECT_EQ(a->Type(), b->Type());
  // The plugins' destructors are code inside the module, so they must run before dlclose unmaps
  // it.
  first.reset();
  last.reset();
  a.reset();
  b.reset();
  dlclose(h);
}

TEST(NoisePlugs, OnlyTheThreeRidgedProfilesHaveALevelAndCorrection) {
  Electrician e;
  ASSERT_TRUE(e.LoadModule(ModulePath()));
  for (const Expected &x : kTable) {
    std::unique_ptr<Plugged> o(e.Create(x.id));
    Noise *n = dynamic_cast<Noise *>(o.get());
    ASSERT_NE(n, nullptr);
    // The range stops before 0x6000E, which is named ridged too but is expected to give zero for
    // both values.
    bool ridged = x.id >= 0x6000B && x.id <= 0x6000D;
    EXPECT_EQ(n->DCValue() != 0.0, ridged) << x.name;
    EXPECT_EQ(n->OctaveCorrect(), ridged ? 1.0 : 0.0) << x.name;
  }
}

}  // namespace
