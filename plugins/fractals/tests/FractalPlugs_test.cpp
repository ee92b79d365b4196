// The module's factory table, through the built module.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "Electrician.h"
#include "Function.h"
#include "ObjectStream.h"
#include "Plugin.h"

namespace {

// The directory comes from VASK_PLUGIN_DIR. When the variable is unset, the path is the relative
// "plugins/fractals.so", which dlopen resolves against the working directory of the test run.
std::string ModulePath() {
  const char *dir = std::getenv("VASK_PLUGIN_DIR");
  return std::string(dir ? dir : "plugins") + "/fractals.so";
}

// One expected factory. The id, description and hidden value are compared with the factory itself,
// while the category is compared with an object that the factory created.
struct Row {
  uint32_t id;
  const char *description;
  int hidden;
  const char *category;
};
// Index order is the row order.
const Row kTable[] = {
    {0x81001, "Distorted Monofractal 1D", 0, "Distortion Fractals"},
    {0x81002, "Distorted Monofractal 2D", 0, "Distortion Fractals"},
    {0x81003, "Distorted Monofractal 3D", 0, "Distortion Fractals"},
    {0x81004, "Distorted Monofractal 4D", 0, "Distortion Fractals"},
    {0x81005, "Distorted Heterofractal 1D", 0, "Distortion Fractals"},
    {0x81006, "Distorted Heterofractal 2D", 0, "Distortion Fractals"},
    {0x81007, "Distorted Heterofractal 3D", 0, "Distortion Fractals"},
    {0x81008, "Distorted Heterofractal 4D", 0, "Distortion Fractals"},
    {0x81009, "Distorted Multifractal 1D", 0, "Distortion Fractals"},
    {0x8100a, "Distorted Multifractal 2D", 0, "Distortion Fractals"},
    {0x8100b, "Distorted Multifractal 3D", 0, "Distortion Fractals"},
    {0x8100c, "Distorted Multifractal 4D", 0, "Distortion Fractals"},
    {0x90001, "Function Monofractal", 0, "Fractals"},
    {0x90002, "Function Heterofractal", 0, "Fractals"},
    {0x90003, "Function Multifractal", 0, "Fractals"},
    {0x80003, "Monofractal 3D", 1, "Fractals"},
    {0x80004, "Monofractal 4D", 1, "Fractals"},
};
// An int, so that it compares with NumPlugins() and the loop indices without a sign mismatch.
// EntryPoints spells out 17 and 16 as literals, so adding a row to the table means changing those
// too.
constexpr int kRows = sizeof kTable / sizeof kTable[0];

class FractalModule : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The module is opened twice on purpose of coverage: through the
  // registry, and directly with dlopen, so that the raw entry points can be called as well.
  static void SetUpTestSuite() {
    registry_ = new Electrician;
    loaded_ = registry_->LoadModule(ModulePath());
    handle_ = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  // dlopen counts references, so the dlclose here gives back just the reference that
  // SetUpTestSuite took for handle_.
  static void TearDownTestSuite() {
    if (handle_) dlclose(handle_);
    delete registry_;
    registry_ = nullptr;
  }
  // Static because gtest builds a new fixture object for each test, while the module is loaded
  // once and shared.
  static Electrician *registry_;
  static bool loaded_;
  static void *handle_;
  // dlsym returns an untyped pointer, or null when the symbol is absent, so the tests assert the
  // result before calling through it.
  NumPlugsFn NumPlugsEntry() { return reinterpret_cast<NumPlugsFn>(dlsym(handle_, "NumPlugs")); }
  PluginFn PluginEntry() { return reinterpret_cast<PluginFn>(dlsym(handle_, "Plugin")); }
};
Electrician *FractalModule::registry_ = nullptr;
bool FractalModule::loaded_ = false;
void *FractalModule::handle_ = nullptr;

TEST_F(FractalModule, LoadsThroughTheRegistry) {
  ASSERT_TRUE(loaded_) << ModulePath();
  EXPECT_TRUE(registry_->Problems().empty());
  EXPECT_EQ(registry_->NumPlugins(), kRows);
}

TEST_F(FractalModule, EntryPoints) {
  ASSERT_NE(handle_, nullptr) << dlerror();
  NumPlugsFn numPlugs = NumPlugsEntry();
  PluginFn plugin = PluginEntry();
  ASSERT_NE(numPlugs, nullptr);
  ASSERT_NE(plugin, nullptr);
  // Asked twice, so that a count which grows with each call would fail.
  EXPECT_EQ(numPlugs(), 17);
  EXPECT_EQ(numPlugs(), 17);
  // Covers the first index past the end, its neighbour, negative values and a very large one. Each
  // must give null rather than read outside the table.
  for (int outside : {17, 18, -1, -17, 1 << 30}) EXPECT_EQ(plugin(outside), nullptr) << outside;
  std::unique_ptr<Plugin> first(plugin(0)), last(plugin(16));
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->UniqueID(), 0x81001u);
  EXPECT_EQ(last->UniqueID(), 0x80004u);
  // Every call makes a new factory with the same answers.
  for (int i = 0; i < kRows; ++i) {
    // Both factories are alive at the same time, so different addresses prove two objects. Had the
    // first been freed, its address could have been reused.
    std::unique_ptr<Plugin> a(plugin(i)), b(plugin(i));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->UniqueID(), b->UniqueID());
    EXPECT_EQ(a->Description(), b->Description());
  }
}

TEST_F(FractalModule, FactoryTableInIndexOrder) {
  PluginFn plugin = PluginEntry();
  ASSERT_NE(plugin, nullptr);
  for (int i = 0; i < kRows; ++i) {
    const Row &row = kTable[i];
    SCOPED_TRACE(row.description);
    // The factory from the entry point belongs to the test and is freed here, unlike the one from
    // GetByID below, which is not deleted.
    std::unique_ptr<Plugin> p(plugin(i));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->UniqueID(), row.id);
    EXPECT_EQ(p->Type(), OTYPE_FUNCTION);
    EXPECT_EQ(p->Description(), row.description);
    EXPECT_EQ(p->Hidden(), row.hidden);
    // The registry keeps the same factories, hidden ones included.
    Plugin *kept = registry_->GetByID(row.id);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Description(), row.description);
    EXPECT_EQ(kept->Hidden(), row.hidden);
  }
}

TEST_F(FractalModule, CreatedObjectsMatchTheirFactories) {
  for (const Row &row : kTable) {
    SCOPED_TRACE(row.description);
    std::unique_ptr<Plugged> a(registry_->Create(row.id)), b(registry_->Create(row.id));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->UniqueID(), row.id);
    EXPECT_EQ(a->ObjectType(), OTYPE_FUNCTION);
    EXPECT_EQ(a->ClassName(), row.description);
    auto *fa = dynamic_cast<Function *>(a.get());
    auto *fb = dynamic_cast<Function *>(b.get());
    ASSERT_TRUE(fa && fb);
    EXPECT_EQ(fa->Category(), row.category);
    EXPECT_EQ(fa->name, row.description);
    // Two objects of one factory share nothing.
    ASSERT_GT(fa->numParams, 0);
    // Different arrays are not enough, because a shallow copy could still hold the same Param
    // pointers. The next line therefore compares the first elements too.
    EXPECT_NE(fa->params, fb->params);
    EXPECT_NE(fa->params[0], fb->params[0]);
    // Objects without slots may hold equal pointers, such as null, so the arrays are compared only
    // when there are slots.
    if (fa->numSubPlugs > 0) {
      EXPECT_NE(fa->subPlugs, fb->subPlugs);
    }
  }
  // The ids directly below and above the run 0x81001 to 0x8100c, which no row uses.
  EXPECT_EQ(registry_->Create(0x81000), nullptr);
  EXPECT_EQ(registry_->Create(0x8100d), nullptr);
}

// Objects made by the module store and load through the module's registry.
TEST_F(FractalModule, StoredObjectsRoundTrip) {
  std::unique_ptr<Plugged> made(registry_->Create(0x81007));
  auto *f = dynamic_cast<Function *>(made.get());
  ASSERT_NE(f, nullptr);
  // One vector and one double parameter are set, so both kinds of value pass through the stream.
  f->params[0]->Set(Vec3d(1, 2, 3), nullptr);
  f->params[7]->Set(0.2, nullptr);
  std::ostringstream os;
  VaskOutputStream out(os);
  ASSERT_TRUE(ObjectStream::Save(out, {made.get()}));
  std::istringstream is(os.str());
  VaskInputStream in(is);
  FunContext ctx;
  ObjectStream::Result r = ObjectStream::Load(in, *registry_, &ctx);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.objects.size(), 1u);
  // The test deletes the loaded object, so it goes into a unique_ptr before the assertions that
  // could return early.
  std::unique_ptr<Plugged> loaded(r.objects[0]);
  auto *g = dynamic_cast<Function *>(loaded.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->UniqueID(), 0x81007u);
  ASSERT_EQ(g->numParams, f->numParams);
  for (int i = 0; i < f->numParams; ++i) EXPECT_TRUE(g->params[i]->IsIdentical(f->params[i])) << i;
}

}  // namespace
