// The factory table and the node identities, through the built module.
#include "MoreFuncPlugs.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <memory>
#include <string>

#include "CurveHolder.h"
#include "Electrician.h"
#include "Function.h"
#include "SParam.h"
#include "TypedValues.h"

namespace {

// Loads the built plugin module from the directory named in VASK_PLUGIN_DIR, or from plugins when
// that is unset, and compares what its factories and nodes report with tables of expected values.
// The suite opens the module twice: a registry loads it and hands out factories and nodes, while a
// plain dlopen handle gives the two entry points for direct calls. The tables are joined by node
// id, so adding a slot to a node means a new count in one table and a new row in another. Tests
// share the registry and the handle, but own the nodes they create.
std::string ModulePath() {
  const char *dir = std::getenv("VASK_PLUGIN_DIR");
  return std::string(dir ? dir : "plugins") + "/function_nodes.so";
}

// className is what the node reports, both as its class and as its initial name; description is
// what its factory reports. The ids skip 0x1000D and 0x10010, so an index can't be worked out from
// an id: index 11 is 0x1000C but index 12 is 0x1000E.
struct Row {
  uint32_t id;
  const char *className;
  const char *description;
  const char *category;
};
// Index order is the row order.
const Row kTable[] = {
    {0x10001, "Angle", "Angle", "Math Nodes"},
    {0x10002, "Absolute Value", "Absolute Value", "Math Nodes"},
    {0x10003, "Add", "Add", "Math Nodes"},
    {0x10004, "Subtract", "Subtract", "Math Nodes"},
    {0x10005, "Multiply", "Multiply", "Math Nodes"},
    {0x10006, "Divide", "Divide", "Math Nodes"},
    {0x10007, "Crater", "Crater", "Utilities"},
    {0x10008, "Modulo", "Modulo", "Math Nodes"},
    {0x10009, "Min", "Min", "Math Nodes"},
    {0x1000A, "Max", "Max", "Math Nodes"},
    {0x1000B, "Curve", "Curve", "Utilities"},
    {0x1000C, "Bitmap Node", "Bitmap", "Utilities"},
    {0x1000E, "Set Vec Length", "Set Vector Length", "Utilities"},
    {0x1000F, "Tangent", "Tangent", "Math Nodes"},
    {0x10011, "Sine", "Sine", "Math Nodes"},
    {0x10012, "Cosine", "Cosine", "Math Nodes"},
    {0x10013, "Rgb to Hsl", "Rgb to Hsl", "Utilities"},
    {0x10014, "Hsl to Rgb", "Hsl to Rgb", "Utilities"},
    {0x10015, "Power", "Power", "Math Nodes"},
    {0x10016, "Square", "Square", "Math Nodes"},
    {0x10017, "Square Root", "Square Root", "Math Nodes"},
    {0x10018, "Bitmap Heightfield", "Bitmap Heightfield", "Utilities"},
    {0x10019, "Ocean Depth", "Ocean Depth", "Utilities"},
    {0x1001A, "Vector combine", "Vector Combine", "Utilities"},
    {0x1001B, "Vector element", "Vector element", "Utilities"},
    {0x1001C, "Marker Location", "Marker Location", "Leaf Nodes"},
};

// The module is loaded once for the whole suite, so the registry and handle are static, and a test
// that altered them would affect those that run after it.
class ModuleTest : public ::testing::Test {
 protected:
  // A failed load is stored rather than asserted here. Tests that go through the registry check
  // loaded_ first, so each reports the failure itself.
  static void SetUpTestSuite() {
    registry_ = new Electrician;
    loaded_ = registry_->LoadModule(ModulePath());
    // The same module, for its entry points themselves.
    handle_ = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  static void TearDownTestSuite() {
    if (handle_) dlclose(handle_);
    delete registry_;
  }
  static Electrician *registry_;
  static bool loaded_;
  static void *handle_;
  // Looked up afresh at each call by its plain, unmangled name, so the module must export it with
  // C linkage. A missing symbol gives null.
  NumPlugsFn NumPlugsEntry() { return reinterpret_cast<NumPlugsFn>(dlsym(handle_, "NumPlugs")); }
  PluginFn PluginEntry() { return reinterpret_cast<PluginFn>(dlsym(handle_, "Plugin")); }
};
Electrician *ModuleTest::registry_ = nullptr;
bool ModuleTest::loaded_ = false;
void *ModuleTest::handle_ = nullptr;

TEST_F(ModuleTest, LoadsWithBothEntryPoints) {
  ASSERT_TRUE(loaded_) << (registry_->Problems().empty() ? "" : registry_->Problems().back());
  EXPECT_TRUE(registry_->Problems().empty());
  // Checked before the lookups, because on Linux dlsym takes a null handle as RTLD_DEFAULT and
  // would search the global scope instead of this module.
  ASSERT_NE(handle_, nullptr);
  ASSERT_NE(NumPlugsEntry(), nullptr);
  ASSERT_NE(PluginEntry(), nullptr);
  EXPECT_EQ(NumPlugsEntry()(), 26);
  // Asked twice, so a count that grows when the table is set up again would show.
  EXPECT_EQ(NumPlugsEntry()(), 26);
}

TEST_F(ModuleTest, EveryRowOfTheNodeTable) {
  ASSERT_TRUE(loaded_);
  ASSERT_EQ(registry_->NumPlugins(), 26);
  for (int i = 0; i < 26; ++i) {
    const Row &row = kTable[i];
    SCOPED_TRACE("index " + std::to_string(i) + " " + row.className);
    // The factory stays with the registry and is not deleted here, unlike the nodes made below,
    // which the test owns.
    Plugin *f = registry_->GetByIndex(i);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->UniqueID(), row.id);
    EXPECT_EQ(f->Type(), OTYPE_FUNCTION);
    EXPECT_EQ(f->Description(), row.description);
    EXPECT_EQ(f->Hidden(), 0);
    std::unique_ptr<Plugged> made(f->Create());
    Function *node = dynamic_cast<Function *>(made.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->UniqueID(), f->UniqueID());
    EXPECT_EQ(node->ObjectType(), f->Type());
    EXPECT_EQ(node->ClassName(), row.className);
    EXPECT_EQ(node->Name(), row.className);
    EXPECT_EQ(node->Category(), row.category);
    EXPECT_EQ(node->IsActive(), 1);
    // Through the registry by id as well.
    std::unique_ptr<Plugged> byId(registry_->Create(row.id));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->ClassName(), row.className);
  }
}

TEST_F(ModuleTest, ThreeDescriptionsDifferFromTheClassName) {
  int differing = 0;
  // The std::string makes the comparison one of contents; two const char pointers would compare
  // addresses. The bool adds 0 or 1: indices 11, 12 and 23 differ, the last of them just in the
  // case of one letter.
  for (const Row &row : kTable) differing += std::string(row.className) != row.description;
  EXPECT_EQ(differing, 3);
  PluginFn plugin = PluginEntry();
  ASSERT_NE(plugin, nullptr);
  struct Case {
    int index;
    const char *description, *className;
  };
  for (const Case &c : {Case{11, "Bitmap", "Bitmap Node"}, Case{12, "Set Vector Length", "Set Vec Length"},
                        Case{23, "Vector Combine", "Vector combine"}}) {
    std::unique_ptr<Plugin> f(plugin(c.index));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Description(), c.description);
    std::unique_ptr<Plugged> node(f->Create());
    EXPECT_EQ(node->ClassName(), c.className);
  }
}

TEST_F(ModuleTest, IndicesOutsideTheTableGiveNoFactory) {
  PluginFn plugin = PluginEntry();
  ASSERT_NE(plugin, nullptr);
  // 26 is the first index past the end. The negative ones would pass a check made against the
  // upper bound alone, and -26 would reach row 0 if the count were added to it.
  for (int index : {26, 27, 1000, -1, -26, INT32_MIN, INT32_MAX}) EXPECT_EQ(plugin(index), nullptr) << index;
}

TEST_F(ModuleTest, EveryCallGivesANewFactory) {
  PluginFn plugin = PluginEntry();
  ASSERT_NE(plugin, nullptr);
  // Index 2 is Add. If the module handed out one shared factory, these two owners would delete it
  // twice.
  std::unique_ptr<Plugin> a(plugin(2)), b(plugin(2));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a.get(), b.get());
  for (Plugin *f : {a.get(), b.get()}) {
    EXPECT_EQ(f->UniqueID(), 0x10003u);
    EXPECT_EQ(f->Type(), OTYPE_FUNCTION);
    EXPECT_EQ(f->Description(), "Add");
  }
  // Two creations are two independent nodes.
  std::unique_ptr<Plugged> n1(a->Create()), n2(a->Create());
  EXPECT_NE(n1.get(), n2.get());
}

// ---- the parameters each node is made with ----

struct FixedParam {
  uint32_t id;
  int slot;
  const char *name;
  PTYPE type;
  const char *initial;  // as text of its type
  // The order here is that of the last three numbers in a row of kFixed. A newly built parameter
  // has 0, 0 and 14 in these words, as SParam_test.cpp checks, so a row ending in 1, 0, 14 differs
  // from that in aux9 alone.
  int aux9, aux2, aux6;
};
const FixedParam kFixed[] = {
    {0x10001, 0, "Vector 1", PTYPE_VEC3D, "0 0 0", 1, 0, 14},
    {0x10001, 1, "Vector 2", PTYPE_VEC3D, "0 0 0", 1, 0, 14},
    {0x10007, 0, "Crater position", PTYPE_VEC2D, "0 0", 1, 0, 14},
    {0x10007, 1, "Crater radius", PTYPE_DOUBLE, "1", 1, 0, 14},
    {0x10007, 2, "Crater depth", PTYPE_DOUBLE, "0.2", 1, 0, 14},
    {0x10007, 3, "Crater Rim Height", PTYPE_DOUBLE, "0.15", 1, 0, 14},
    {0x10007, 4, "Crater Centre Height", PTYPE_DOUBLE, "0.08", 1, 0, 14},
    {0x1000B, 0, "Curve position", PTYPE_DOUBLE, "0", 1, 0, 14},
    {0x1000C, 0, "Bitmap Point", PTYPE_VEC2D, "0 0", 1, 1, 14},
    {0x1000C, 1, "File Name", PTYPE_STRING, "", 0, 0, 12},
    {0x1000C, 2, "Bitmap Size", PTYPE_VEC2D, "1 1", 0, 0, 9},
    {0x1000C, 3, "Bitmap Offset", PTYPE_VEC2D, "0 0", 0, 0, 9},
    {0x1000C, 4, "Tile?", PTYPE_INT, "0", 0, 0, 3},
    {0x1000C, 5, "loaded", PTYPE_INT, "0", 0, 1, 3},
    {0x1000E, 0, "Length", PTYPE_DOUBLE, "1", 1, 0, 14},
    {0x10015, 1, "Exponent", PTYPE_DOUBLE, "2", 1, 0, 14},
    {0x10018, 0, "Bitmap Point", PTYPE_VEC2D, "0 0", 1, 1, 14},
    {0x10018, 1, "File Name", PTYPE_STRING, "", 0, 0, 12},
    {0x10018, 2, "Height Scale", PTYPE_DOUBLE, "1", 1, 0, 14},
    {0x10018, 3, "Height Offset", PTYPE_DOUBLE, "0", 1, 0, 14},
    {0x10018, 4, "Bitmap Size", PTYPE_VEC2D, "1 1", 0, 0, 9},
    {0x10018, 5, "Bitmap Offset", PTYPE_VEC2D, "0 0", 0, 0, 9},
    {0x10018, 6, "Tile?", PTYPE_INT, "0", 0, 0, 3},
    {0x10019, 0, "Position", PTYPE_VEC3D, "0 0 0", 1, 0, 14},
    {0x1001A, 0, "X component", PTYPE_DOUBLE, "0", 1, 0, 14},
    {0x1001A, 1, "Y component", PTYPE_DOUBLE, "0", 1, 0, 14},
    {0x1001A, 2, "Z component", PTYPE_DOUBLE, "0", 1, 0, 14},
    {0x1001A, 3, "W component", PTYPE_DOUBLE, "0", 1, 0, 14},
    {0x1001B, 0, "Vector", PTYPE_VEC4D, "0 0 0 0", 1, 0, 14},
    {0x1001B, 1, "Component", PTYPE_INT, "0", 1, 0, 14},
};

// Slots left empty by the constructor, made on demand under these names.
struct OnDemand {
  uint32_t id;
  int slot;
  const char *name;
};
// No type is listed, because the type of such an input is chosen by the caller that asks for it.
const OnDemand kOnDemand[] = {
    {0x10002, 0, "Abs point"},    {0x10003, 0, "Add 1"},         {0x10003, 1, "Add 2"},
    {0x10004, 0, "Subtract 1"},   {0x10004, 1, "Subtract 2"},    {0x10005, 0, "Mult 1"},
    {0x10005, 1, "Mult 2"},       {0x10006, 0, "Divide 1"},      {0x10006, 1, "Divide 2"},
    {0x10008, 0, "Modulo Value"}, {0x10008, 1, "Modulo Base"},   {0x10009, 0, "Min Value 1"},
    {0x10009, 1, "Min Value 2"},  {0x1000A, 0, "Max Value 1"},   {0x1000A, 1, "Max Value 2"},
    {0x1000E, 1, "Vector"},       {0x1000F, 0, "Tangent point"}, {0x10011, 0, "Sine point"},
    {0x10012, 0, "Cosine point"}, {0x10013, 0, "RGB"},           {0x10014, 0, "HSL"},
    {0x10015, 0, "Base"},         {0x10016, 0, "Value"},         {0x10017, 0, "Value"},
};

struct Shape {
  uint32_t id;
  int numParams, numSubPlugs, numCurves;
  uint32_t functionFlags;
};
// numParams counts the empty slots too, so it equals the node's rows in kFixed plus those in
// kOnDemand: 0x1000E has one of each and a count of 2.
const Shape kShapes[] = {
    {0x10001, 2, 0, 0, 0}, {0x10002, 1, 0, 0, 0}, {0x10003, 2, 0, 0, 0}, {0x10004, 2, 0, 0, 0},
    {0x10005, 2, 0, 0, 0}, {0x10006, 2, 0, 0, 0}, {0x10007, 5, 0, 0, 0}, {0x10008, 2, 0, 0, 0},
    {0x10009, 2, 0, 0, 0}, {0x1000A, 2, 0, 0, 0}, {0x1000B, 1, 0, 1, 0}, {0x1000C, 6, 0, 0, 0x104},
    {0x1000E, 2, 0, 0, 0}, {0x1000F, 1, 0, 0, 0}, {0x10011, 1, 0, 0, 0}, {0x10012, 1, 0, 0, 0},
    {0x10013, 1, 0, 0, 0}, {0x10014, 1, 0, 0, 0}, {0x10015, 2, 0, 0, 0}, {0x10016, 1, 0, 0, 0},
    {0x10017, 1, 0, 0, 0}, {0x10018, 7, 0, 0, 4}, {0x10019, 1, 0, 0, 0}, {0x1001A, 4, 0, 0, 0},
    {0x1001B, 2, 0, 0, 0}, {0x1001C, 0, 1, 0, 0},
};

// Gives null if nothing was created or if the object is not a ParamObj. The caller owns the
// result.
std::unique_ptr<ParamObj> Made(Electrician &r, uint32_t id) {
  return std::unique_ptr<ParamObj>(dynamic_cast<ParamObj *>(r.Create(id)));
}

TEST_F(ModuleTest, NodesAreMadeWithTheirSlots) {
  ASSERT_TRUE(loaded_);
  ASSERT_EQ(sizeof kShapes / sizeof kShapes[0], 26u);
  for (const Shape &s : kShapes) {
    SCOPED_TRACE(s.id);
    auto node = Made(*registry_, s.id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->numParams, s.numParams);
    EXPECT_EQ(node->numSubPlugs, s.numSubPlugs);
    EXPECT_EQ(node->numCurves, s.numCurves);
    EXPECT_EQ(dynamic_cast<Function *>(node.get())->functionFlags, s.functionFlags);
    // A slot is either fixed (listed) or made on demand (listed), never both.
    for (int i = 0; i < node->numParams; ++i) {
      bool fixed = false, onDemand = false;
      for (const FixedParam &f : kFixed) fixed |= f.id == s.id && f.slot == i;
      for (const OnDemand &d : kOnDemand) onDemand |= d.id == s.id && d.slot == i;
      // Unequal flags mean that exactly one table lists the slot, so a slot missing from both
      // fails as well as one in both.
      EXPECT_NE(fixed, onDemand) << "slot " << i;
      EXPECT_EQ(node->params[i] != nullptr, fixed) << "slot " << i;
    }
  }
}

TEST_F(ModuleTest, FixedParametersHaveTheirNamesDefaultsAndWords) {
  ASSERT_TRUE(loaded_);
  for (const FixedParam &f : kFixed) {
    SCOPED_TRACE(std::to_string(f.id) + " " + f.name);
    auto node = Made(*registry_, f.id);
    Param *p = node->GetParam(f.slot);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, f.name);
    EXPECT_EQ(p->Type(), f.type);
    EXPECT_EQ(p->owner, node.get());
    EXPECT_EQ(p->aux9, f.aux9);
    EXPECT_EQ(p->aux2, f.aux2);
    EXPECT_EQ(p->aux6, f.aux6);
    // With one key and no generator, what BaseValueOf reads below is the default that the
    // constructor stored.
    EXPECT_EQ(p->numKeys, 1);
    EXPECT_EQ(p->generator, nullptr);
    // WithType calls the lambda with a tag for the C++ type behind f.type, so one body serves them
    // all: a PTYPE_VEC2D row with 1 1 compares two Vec2d values.
    WithType(f.type, [&](auto tag) {
      using T = typename decltype(tag)::type;
      T v{}, expected = Parse<T>(f.initial);
      BaseValueOf(p, v);
      EXPECT_TRUE(SameValue(v, expected)) << Show(v);
    });
  }
}

TEST_F(ModuleTest, RangesAreTheWidestButForTheLength) {
  ASSERT_TRUE(loaded_);
  for (const FixedParam &f : kFixed) {
    if (f.type != PTYPE_DOUBLE) continue;
    auto node = Made(*registry_, f.id);
    double mn, mx;
    node->GetParam(f.slot)->GetRangeDouble(mn, mx);
    // Testing the id is enough, as 0x1000E has just one double row, its length, which runs from 0
    // to 1e50.
    const bool isLength = f.id == 0x1000E;
    EXPECT_EQ(mn, isLength ? 0.0 : -DBL_MAX) << f.name;
    EXPECT_EQ(mx, isLength ? 1e50 : DBL_MAX) << f.name;
  }
}

TEST_F(ModuleTest, OnDemandInputsAreMadeUnderTheirNames) {
  ASSERT_TRUE(loaded_);
  for (const OnDemand &d : kOnDemand) {
    SCOPED_TRACE(std::to_string(d.id) + " " + d.name);
    auto node = Made(*registry_, d.id);
    // No fixed slot is a colour, so getting one back shows that the requested type was used.
    node->CreateDefaultParameter(d.slot, PTYPE_COLOR);
    Param *p = node->GetParam(d.slot);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, d.name);
    EXPECT_EQ(p->Type(), PTYPE_COLOR);
    EXPECT_EQ(p->owner, node.get());
  }
}

TEST_F(ModuleTest, MarkerLocationTakesHelperLightSatelliteAndSceneObjects) {
  ASSERT_TRUE(loaded_);
  auto node = Made(*registry_, 0x1001C);
  EXPECT_EQ(node->subPlugNames[0], "Marker Object");
  EXPECT_EQ(node->GetSubPlug(0), nullptr);
  TList<OTYPE> types;
  node->SubPlugType(0, types);
  // Fatal, because Get is called below for indices 0 to 4. The order of the types is checked as
  // well as their presence.
  ASSERT_EQ(types.Count(), 5);
  const OTYPE expected[] = {OTYPE_PREVIEWOBJECT, OTYPE_OBJECT, OTYPE_SATELLITE, OTYPE_LIGHT, OTYPE_HELPEROBJECT};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(types.Get(i), expected[i]);
  EXPECT_EQ(node->SubPlugCreate(0), nullptr);
}

}  // namespace

namespace {
TEST_F(ModuleTest, CurveNodeHoldsOneCurveNamedCurve) {
  ASSERT_TRUE(loaded_);
  auto node = Made(*registry_, 0x1000B);
  // Fatal, so that curves[0] is not read when there is no curve.
  ASSERT_EQ(node->numCurves, 1);
  ASSERT_NE(node->curves[0], nullptr);
  EXPECT_EQ(node->curves[0]->kind, 1);
  EXPECT_EQ(node->curves[0]->name, "Curve");
}
}  // namespace
