#include <gtest/gtest.h>

#include "Core.h"

namespace {

TEST(Core, MessageQueueIsFirstInFirstOut) {
  Core c;
  std::string cap, msg;
  EXPECT_FALSE(c.GetQueuedMessage(cap, msg));
  c.AddErrorMessage("A", "first");
  c.AddErrorMessage("B", "second");
  EXPECT_EQ(c.QueuedMessageCount(), 2);
  ASSERT_TRUE(c.GetQueuedMessage(cap, msg));
  EXPECT_EQ(cap, "A");
  EXPECT_EQ(msg, "first");
  ASSERT_TRUE(c.GetQueuedMessage(cap, msg));
  EXPECT_EQ(msg, "second");
  EXPECT_FALSE(c.GetQueuedMessage(cap, msg));
}

TEST(Core, SimplePlanetAnswersItsQueries) {
  Core c;
  EXPECT_GT(c.fixedSampleSpacing, 0.0);
  c.SetSimplePlanet(100.0, 2.0);
  c.SetSimpleTerrainHeight(5.0);
  EXPECT_EQ(c.PlanetRadius(), 100.0);
  EXPECT_EQ(c.SeaLevel(), 2.0);
  EXPECT_EQ(c.PlanetHeight(Vec3d(1, 2, 3), 0.01), 105.0);
  EXPECT_EQ(c.GetStableState(), 1);
  c.SetStableState(0);
  EXPECT_EQ(c.GetStableState(), 0);
}

TEST(Core, UninitializeClearsThePointerAndInitializeMakesANewCore) {
  Core *saved = globalCore;
  globalCore = nullptr;
  VaskInitialize();
  ASSERT_NE(globalCore, nullptr);
  Core *made = globalCore;
  VaskInitialize();
  EXPECT_EQ(globalCore, made);  // one core at a time
  VaskUninitialize(globalCore);
  EXPECT_EQ(globalCore, nullptr);
  // Through another pointer to the same core, the global is cleared too.
  VaskInitialize();
  Core *alias = globalCore;
  VaskUninitialize(alias);
  EXPECT_EQ(alias, nullptr);
  EXPECT_EQ(globalCore, nullptr);
  globalCore = saved;
}

}  // namespace

namespace {

TEST(Core, PlanetHeightFunctionReplacesTheSimpleTerrainUntilCleared) {
  Core c;
  c.SetSimplePlanet(10.0, 1.0);
  c.SetPlanetHeightFunction([](const Vec3d &p, double spacing) { return 10.0 + p.x + spacing; });
  EXPECT_EQ(c.PlanetHeight(Vec3d(2, 0, 0), 0.5), 12.5);
  c.SetPlanetHeightFunction(nullptr);
  EXPECT_EQ(c.PlanetHeight(Vec3d(2, 0, 0), 0.5), 10.0);
}

}  // namespace
