// Every class the program can make, as the registry offers it once the
// plug-in modules are loaded: stored planets name the classes by id and the
// interface lists their descriptions in this order, hidden ones left out.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Core.h"
#include "Electrician.h"
#include "Plugged.h"
#include "Plugin.h"

namespace {

// Pins down the whole list of registered classes: the table gives id, type, description and hidden
// flag for each place, and the first test compares the registry with it row by row. The second
// test walks the registry itself and has each factory make two objects, which must report the
// factory's id and type. Both use the process's core, initialized once for the suite before the
// first of them runs. Order counts as much as content, so adding, removing or moving a class means
// changing the table at the same place.
struct Row {
  // Ids do not rise within a block: 0x60006 stands before 0x60004, and the table keeps the order
  // of registration. The id is what tells rows apart, as a description can occur twice.
  uint32_t id;
  // A module is not bound to one type; the atmospheres block mixes atmospheres, backdrops and a
  // cloud layer.
  OTYPE type;
  // Compared as text with what the factory answers, so case, spaces and a leading underscore
  // count. "Sine" names both a function and a noise.
  const char *description;
  // 1 for a class kept out of the interface's list. It is registered and can be created all the
  // same, so it still takes up a place in the order.
  int hidden;
};

// The engine's own classes first, then the modules in the order of their file names.
const Row kRegistry[] = {
    // the engine's own classes
    {0xA0000, OTYPE_IMAGEFILEHANDLER, "Still image files", 0},
    {0xA0001, OTYPE_IMAGEFILEHANDLER, "Cube panorama files", 0},
    {0x20002, OTYPE_CAMERA, "Camera", 0},
    {0x20004, OTYPE_LIGHT, "Sun", 0},
    {0x20003, OTYPE_SATELLITE, "Moon", 0},
    {0x20001, OTYPE_PREVIEWOBJECT, "Planet", 0},
    {0x30002, OTYPE_RENDERER, "Renderer", 0},
    {0x20030, OTYPE_FUNCTION, "Sample Position", 0},
    {0x20031, OTYPE_FUNCTION, "Altitude", 0},
    {0x20032, OTYPE_FUNCTION, "Latitude", 0},
    {0x20033, OTYPE_FUNCTION, "Slope", 0},
    {0x20034, OTYPE_FUNCTION, "Surface Normal", 0},
    // atmospheres
    {0x50001, OTYPE_ATMOSPHERE, "Basic Fog", 0},
    {0x50002, OTYPE_BACKDROP, "Simple Sky", 0},
    {0x50003, OTYPE_BACKDROP, "Sky with Rings", 1},
    {0x50004, OTYPE_ATMOSPHERE, "Radial Fog", 1},
    {0x50005, OTYPE_ATMOSPHERE, "_Mutant Test Fog", 1},
    {0x5000E, OTYPE_ATMOSPHERE, "_Radial Fog 2", 1},
    {0x5000F, OTYPE_ATMOSPHERE, "Cloudy Atmosphere", 0},
    {0x50010, OTYPE_CLOUDLAYER, "Cloud Layer", 0},
    {0x50011, OTYPE_ATMOSPHERE, "Simulated Atmosphere", 1},
    // domain_fractals
    {0x180001, OTYPE_FUNCTION, "Monofractal", 0},
    {0x180005, OTYPE_FUNCTION, "Heterofractal", 0},
    {0x180009, OTYPE_FUNCTION, "Multifractal", 0},
    {0x18001F, OTYPE_FUNCTION, "Mountain Fractal", 0},
    {0x18001E, OTYPE_FUNCTION, "New Multifractal", 0},
    // fractals
    {0x81001, OTYPE_FUNCTION, "Distorted Monofractal 1D", 0},
    {0x81002, OTYPE_FUNCTION, "Distorted Monofractal 2D", 0},
    {0x81003, OTYPE_FUNCTION, "Distorted Monofractal 3D", 0},
    {0x81004, OTYPE_FUNCTION, "Distorted Monofractal 4D", 0},
    {0x81005, OTYPE_FUNCTION, "Distorted Heterofractal 1D", 0},
    {0x81006, OTYPE_FUNCTION, "Distorted Heterofractal 2D", 0},
    {0x81007, OTYPE_FUNCTION, "Distorted Heterofractal 3D", 0},
    {0x81008, OTYPE_FUNCTION, "Distorted Heterofractal 4D", 0},
    {0x81009, OTYPE_FUNCTION, "Distorted Multifractal 1D", 0},
    {0x8100A, OTYPE_FUNCTION, "Distorted Multifractal 2D", 0},
    {0x8100B, OTYPE_FUNCTION, "Distorted Multifractal 3D", 0},
    {0x8100C, OTYPE_FUNCTION, "Distorted Multifractal 4D", 0},
    {0x90001, OTYPE_FUNCTION, "Function Monofractal", 0},
    {0x90002, OTYPE_FUNCTION, "Function Heterofractal", 0},
    {0x90003, OTYPE_FUNCTION, "Function Multifractal", 0},
    {0x80003, OTYPE_FUNCTION, "Monofractal 3D", 1},
    {0x80004, OTYPE_FUNCTION, "Monofractal 4D", 1},
    // function_nodes
    {0x10001, OTYPE_FUNCTION, "Angle", 0},
    {0x10002, OTYPE_FUNCTION, "Absolute Value", 0},
    {0x10003, OTYPE_FUNCTION, "Add", 0},
    {0x10004, OTYPE_FUNCTION, "Subtract", 0},
    {0x10005, OTYPE_FUNCTION, "Multiply", 0},
    {0x10006, OTYPE_FUNCTION, "Divide", 0},
    {0x10007, OTYPE_FUNCTION, "Crater", 0},
    {0x10008, OTYPE_FUNCTION, "Modulo", 0},
    {0x10009, OTYPE_FUNCTION, "Min", 0},
    {0x1000A, OTYPE_FUNCTION, "Max", 0},
    {0x1000B, OTYPE_FUNCTION, "Curve", 0},
    {0x1000C, OTYPE_FUNCTION, "Bitmap", 0},
    {0x1000E, OTYPE_FUNCTION, "Set Vector Length", 0},
    {0x1000F, OTYPE_FUNCTION, "Tangent", 0},
    {0x10011, OTYPE_FUNCTION, "Sine", 0},
    {0x10012, OTYPE_FUNCTION, "Cosine", 0},
    {0x10013, OTYPE_FUNCTION, "Rgb to Hsl", 0},
    {0x10014, OTYPE_FUNCTION, "Hsl to Rgb", 0},
    {0x10015, OTYPE_FUNCTION, "Power", 0},
    {0x10016, OTYPE_FUNCTION, "Square", 0},
    {0x10017, OTYPE_FUNCTION, "Square Root", 0},
    {0x10018, OTYPE_FUNCTION, "Bitmap Heightfield", 0},
    {0x10019, OTYPE_FUNCTION, "Ocean Depth", 0},
    {0x1001A, OTYPE_FUNCTION, "Vector Combine", 0},
    {0x1001B, OTYPE_FUNCTION, "Vector element", 0},
    {0x1001C, OTYPE_FUNCTION, "Marker Location", 0},
    // noise_bases
    {0x60001, OTYPE_NOISE, "Checkerboard", 0},
    {0x60006, OTYPE_NOISE, "Sine", 0},
    {0x60007, OTYPE_NOISE, "Steps", 0},
    {0x60004, OTYPE_NOISE, "Linear", 0},
    {0x60005, OTYPE_NOISE, "Value Perlin", 0},
    {0x60002, OTYPE_NOISE, "Gradient Perlin", 0},
    {0x60003, OTYPE_NOISE, "Value/Gradient Perlin", 0},
    {0x60008, OTYPE_NOISE, "Variable Value/Gradient Perlin", 0},
    {0x60009, OTYPE_NOISE, "Voronoi", 0},
    {0x6000A, OTYPE_NOISE, "Sparse Convolution", 0},
    {0x6000B, OTYPE_NOISE, "Ridged Value", 0},
    {0x6000C, OTYPE_NOISE, "Ridged Gradient", 0},
    {0x6000D, OTYPE_NOISE, "Ridged Value Gradient", 0},
    {0x6000E, OTYPE_NOISE, "Ridged Variable Value Gradient", 0},
    {0x6000F, OTYPE_NOISE, "Steep Steps", 0},
    // rivers
    {0x72401, OTYPE_HELPEROBJECT, "River/Terrain Generator", 0},
    {0x72403, OTYPE_FUNCTION, "PX Terrain", 0},
    {0x72402, OTYPE_FUNCTION, "PX Rivers", 0},
    {0x72404, OTYPE_FUNCTION, "PX Texture", 0},
};
// Taken from the table itself, so a new row raises the expected number of classes without a second
// edit.
constexpr int kRows = sizeof kRegistry / sizeof kRegistry[0];

// Gives both tests the process's registry; they read it and make objects from it, but register
// nothing themselves.
class PluginRegistry : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, and not before each test, so both see the same
  // filled registry and the classes are not set up twice.
  static void SetUpTestSuite() { globalCore->Initialize(nullptr); }
  // A reference to the core's registry, not a copy. It is bound when a test object is made, which
  // is after the suite's set-up.
  Electrician &reg = globalCore->GetElectrician();
};

TEST_F(PluginRegistry, EveryClassKeepsItsIdTypeDescriptionAndHiddenFlagInOrder) {
  // The first problem is read just when the check fails, as the message is not evaluated
  // otherwise; front() is therefore not called on an empty list.
  EXPECT_TRUE(reg.Problems().empty()) << reg.Problems().front();
  // Fatal, because one class too many or too few would shift the rows after it and bury the cause
  // under follow-up failures.
  ASSERT_EQ(reg.NumPlugins(), kRows);
  for (int i = 0; i < kRows; ++i) {
    // Row i is compared with factory i, so two classes that swapped places fail even though both
    // are still there.
    const Row &r = kRegistry[i];
    Plugin *p = reg.GetByIndex(i);
    ASSERT_NE(p, nullptr) << i;
    SCOPED_TRACE(r.description);
    EXPECT_EQ(p->UniqueID(), r.id);
    EXPECT_EQ(p->Type(), r.type);
    EXPECT_EQ(p->Description(), r.description);
    EXPECT_EQ(p->Hidden(), r.hidden);
  }
}

TEST_F(PluginRegistry, EveryFactoryMakesANewObjectOfItsOwnIdAndType) {
  // Runs over the registry's own count and not the table's, so a class without a row is tried as
  // well, and hidden ones are included.
  for (int i = 0; i < reg.NumPlugins(); ++i) {
    Plugin *p = reg.GetByIndex(i);
    SCOPED_TRACE(p->Description());
    // Two objects from one factory, both destroyed at the end of the turn.
    std::unique_ptr<Plugged> a(p->Create()), b(p->Create());
    ASSERT_TRUE(a && b);
    // A factory that handed out one shared object would fail here, and the two owners would then
    // delete it twice.
    EXPECT_NE(a.get(), b.get());
    // The object and its factory must agree on the id, because a stored object is made again by
    // looking up its id in the registry.
    EXPECT_EQ(a->UniqueID(), p->UniqueID());
    EXPECT_EQ(a->ObjectType(), p->Type());
  }
}

}  // namespace
