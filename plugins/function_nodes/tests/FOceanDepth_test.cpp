// The ocean depth node against a planet whose sea and terrain the tests set.
#include "FOceanDepth.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Core.h"
#include "DoubleForms.h"
#include "Electrician.h"
#include "NodeBoundCheck.h"
#include "Planet.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

namespace {

// This is the core's shared default context, for calls where the sample's own position and spacing
// do not matter.
FunContext *Ctx() { return &globalCore->defaultContext; }

// Sea level 0.5 on a planet of radius 1000; the core's planet is put back afterwards.
class FOceanDepthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The planet's values are saved before SetSimplePlanet overwrites them.
    radius_ = globalCore->PlanetRadius();
    sea_ = globalCore->SeaLevel();
    hasSea_ = globalCore->HasSea();
    globalCore->SetSimplePlanet(1000.0, 0.5);
  }
  void TearDown() override {
    // The function set by a test may capture the fixture or the test's locals, so the core must
    // drop it before they are gone.
    globalCore->SetPlanetHeightFunction(nullptr);
    globalCore->SetSimpleTerrainHeight(0.0);
    globalCore->SetSimplePlanet(radius_, sea_, hasSea_);
  }

  // Terrain 1000 + x / 100 at (x, y, z), noting every query.
  struct Query {
    Vec3d point;
    double spacing;
  };
  // One entry is added per question to the terrain, in the order asked, so a test can check how
  // many samples were looked up and where.
  std::vector<Query> queries;
  // The function returns a distance from the planet's centre, not an altitude: x = -30 gives
  // 999.7, which is 0.3 below the radius.
  void UseSlopedTerrain() {
    globalCore->SetPlanetHeightFunction([this](const Vec3d &p, double spacing) {
      queries.push_back({p, spacing});
      return 1000.0 + p.x / 100.0;
    });
  }

 private:
  double radius_ = 0, sea_ = 0;
  int hasSea_ = 1;
};

TEST_F(FOceanDepthTest, SeaLevelLessTheTerrainsAltitude) {
  struct Case {
    double terrainAboveRadius;
    double expected;
  };
  // Depth is the sea level of 0.5 less the terrain's altitude above the radius: altitude 0.2 gives
  // 0.3, and -2 gives 2.5. Land above the sea comes out negative, as with altitude 1 and depth
  // -0.5; it is not cut off at zero.
  const Case cases[] = {{0.2, 0.3}, {1.0, -0.5}, {0.5, 0.0}, {-2.0, 2.5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.terrainAboveRadius);
    globalCore->SetSimpleTerrainHeight(c.terrainAboveRadius);
    FOceanDepth node;
    double v = 0;
    node.Eval(v, Ctx());
    EXPECT_NEAR(v, c.expected, 1e-9);
    FunContext ctx[4];
    double block[4];
    node.SIMDEval(block, ctx, 2, 2);
    for (double b : block) EXPECT_NEAR(b, c.expected, 1e-9);
  }
}

TEST_F(FOceanDepthTest, TerrainIsAskedAtThePositionInputWithTheSamplesSpacing) {
  UseSlopedTerrain();
  FOceanDepth node;
  node.params[0]->Set(Vec3d(-30, 4, 5), Ctx());
  FunContext ctx;
  ctx.point = Vec3d(1, 2, 3);  // not the position the node is given
  ctx.dP = 0.125;
  double v = 0;
  node.Eval(v, &ctx);
  // One evaluation must ask the terrain exactly once.
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].point, Vec3d(-30, 4, 5));
  EXPECT_EQ(queries[0].spacing, 0.125);
  EXPECT_NEAR(v, 0.5 - (1000.0 - 0.3 - 1000.0), 1e-9);  // 0.8 under the sea
}

TEST_F(FOceanDepthTest, BlockGivesUnmarkedSamplesZeroAndAsksOnlyForTheOthers) {
  UseSlopedTerrain();
  FOceanDepth node;
  RampSource position(0.0);  // Vec3d value: (x, y, 0)
  node.params[0]->SetFunction(&position);
  std::vector<FunContext> ctx = ContextsAt({Vec3d(20, 1, 0), Vec3d(-40, 2, 0), Vec3d(80, 3, 0)});
  ctx[0].dP = 0.5;
  ctx[1].dP = 0.25;
  ctx[2].dP = 0.75;
  // The middle sample is unmarked, so its neighbours show that the skip neither stops the loop nor
  // shifts later results.
  ctx[1].active = 0;
  // The 9s make sure that the zero of the unmarked sample is really written, not left over.
  double out[3] = {9, 9, 9};
  const int depth = globalCore->memStack.Depth();
  node.SIMDEval(out, ctx.data(), 3, 1);
  EXPECT_EQ(globalCore->memStack.Depth(), depth);
  EXPECT_EQ(position.blockEvals, 1);
  // Positions are read in one block call with a single array on the stack, which is gone again
  // after the call.
  EXPECT_EQ(position.depthInBlock, depth + 1);
  EXPECT_NEAR(out[0], 0.5 - 0.2, 1e-9);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_NEAR(out[2], 0.5 - 0.8, 1e-9);
  // Three samples but two questions, each with the position and spacing of its own sample.
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_EQ(queries[0].point, Vec3d(20, 1, 0));
  EXPECT_EQ(queries[0].spacing, 0.5);
  EXPECT_EQ(queries[1].point, Vec3d(80, 3, 0));
  EXPECT_EQ(queries[1].spacing, 0.75);

  // The single-sample form always computes, marked or not.
  queries.clear();
  double single = 0;
  node.Eval(single, &ctx[1]);
  EXPECT_EQ(queries.size(), 1u);
  EXPECT_NEAR(single, 0.5 + 0.4, 1e-9);
  node.params[0]->SetFunction(nullptr);
}

TEST_F(FOceanDepthTest, EveryTypeDerivesFromTheDepthAndUnmarkedSamplesAreZero) {
  globalCore->SetSimpleTerrainHeight(0.2);
  FOceanDepth node;
  double v;
  node.Eval(v, Ctx());
  for (PTYPE t : kAllTypes) {
    SCOPED_TRACE("type " + std::to_string(t));
    WithType(t, [&](auto tag) {
      using T = typename decltype(tag)::type;
      T expected, zero;
      // The double result is the reference, and each type must equal the form FormOf derives from
      // it. The expected value of an unmarked sample is likewise the form of 0.0, not merely an
      // empty T.
      FormOf(v, expected);
      FormOf(0.0, zero);
      T single{};
      node.Eval(single, Ctx());
      EXPECT_TRUE(SameValue(single, expected)) << Show(single);
      std::vector<FunContext> ctx(6);
      // Index 4 lies in the second row of the 3 by 2 block, so the mark has to be looked up across
      // rows.
      ctx[4].active = 0;
      T block[6];
      const int depth = globalCore->memStack.Depth();
      node.SIMDEval(block, ctx.data(), 3, 2);
      EXPECT_EQ(globalCore->memStack.Depth(), depth);
      for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(SameValue(block[i], i == 4 ? zero : expected)) << i << ": " << Show(block[i]);
    });
  }
  ColorA c;
  node.Eval(c, Ctx());
  EXPECT_NEAR(c.r, 0.3, 1e-9);
  EXPECT_EQ(c.g, c.r);
  EXPECT_EQ(c.b, c.r);
  EXPECT_EQ(c.a, 1.0);
  // The 7 shows that the int is written: a depth of 0.3 loses its fraction and gives 0.
  int i = 7;
  node.Eval(i, Ctx());
  EXPECT_EQ(i, 0);
}

// The node must ask the core anew each time instead of keeping the radius, sea or terrain. Raising
// the sea from 0.5 to 2.0 adds 1.5. On the slope x = 100 lies 1 above the radius, which leaves 2 -
// 1 = 1.
TEST_F(FOceanDepthTest, AChangedPlanetShowsAtTheNextEvaluation) {
  FOceanDepth node;
  double before, after;
  node.Eval(before, Ctx());
  globalCore->SetSimplePlanet(1000.0, 2.0);
  node.Eval(after, Ctx());
  EXPECT_NEAR(after - before, 1.5, 1e-9);
  UseSlopedTerrain();
  node.params[0]->Set(Vec3d(100, 0, 0), Ctx());
  node.Eval(after, Ctx());
  EXPECT_NEAR(after, 1.0, 1e-9);
}

TEST_F(FOceanDepthTest, InThePlanetsTerrainGraphTheInnerQuestionGetsTheRadius) {
  // The node asks for the terrain it is part of; the core does not recurse.
  auto *node = new FOceanDepth;
  node->params[0]->Set(Vec3d(0, 0, 7), Ctx());
  Param *terrain = globalCore->planet->params[Planet::kTerrainHeight];
  ASSERT_TRUE(terrain->SetFunction(node));
  // The outer question evaluates the node, whose own question is answered with the radius of 1000.
  // That is altitude 0 and depth 0.5, which the outer question adds to the radius: 1000.5.
  EXPECT_NEAR(globalCore->PlanetHeight(Vec3d(0, 0, 7), 1.0), 1000.0 + 0.5, 1e-9);
  // The planet outlives this test, so it must let go of the node before the node is deleted.
  terrain->SetFunction(nullptr);
  delete node;
}

TEST_F(FOceanDepthTest, IntOfAnEndlessOrNaNDepthIsDefined) {
  // Whatever the core answers is passed on; as int it never overflows.
  struct Case {
    double height;
    int expected;
  };
  // The sign turns round because the height is subtracted: a height of -1e300 gives a huge
  // positive depth and INT_MAX, while 1e300 and infinity end at INT_MIN. NaN becomes 0.
  const Case cases[] = {{std::nan(""), 0}, {-1e300, INT_MAX}, {1e300, INT_MIN}, {HUGE_VAL, INT_MIN}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.height);
    globalCore->SetPlanetHeightFunction([&](const Vec3d &, double) { return c.height; });
    FOceanDepth node;
    int single = 7;
    node.Eval(single, Ctx());
    EXPECT_EQ(single, c.expected);
    FunContext ctx[2];
    int block[2] = {7, 7};
    node.SIMDEval(block, ctx, 2, 1);
    EXPECT_EQ(block[0], c.expected);
    EXPECT_EQ(block[1], c.expected);
  }
}

TEST_F(FOceanDepthTest, EmptyBlocksAskNothingAndLeaveTheStackAsItWas) {
  UseSlopedTerrain();
  // Zero width, zero height, both, and a negative width must each count as no samples.
  const int shapes[][2] = {{0, 5}, {5, 0}, {0, 0}, {-3, 2}};
  for (PTYPE t : kAllTypes) {
    FOceanDepth node;
    RampSource position(0.5);
    node.params[0]->SetFunction(&position);
    for (const auto &s : shapes) {
      SCOPED_TRACE("type " + std::to_string(t) + " " + std::to_string(s[0]) + "x" + std::to_string(s[1]));
      WithType(t, [&](auto tag) {
        using T = typename decltype(tag)::type;
        T sentinel = Parse<T>("7 7 7 7");
        // Texts get a sentinel of their own; the other types read theirs from the sevens.
        if constexpr (std::is_same_v<T, std::string>) sentinel = "untouched";
        T out[2] = {sentinel, sentinel};
        FunContext ctx[2];
        const int depth = globalCore->memStack.Depth();
        // The depth counts what is on the stack and the bytes measure it; both must return to
        // their earlier values.
        const size_t bytes = globalCore->memStack.BytesInUse();
        node.SIMDEval(out, ctx, s[0], s[1]);
        EXPECT_EQ(globalCore->memStack.Depth(), depth);
        EXPECT_EQ(globalCore->memStack.BytesInUse(), bytes);
        EXPECT_TRUE(SameValue(out[0], sentinel));
        EXPECT_TRUE(SameValue(out[1], sentinel));
      });
    }
    // The position generator must not be asked either, not just the terrain.
    EXPECT_EQ(position.blockEvals, 0);
    node.params[0]->SetFunction(nullptr);
  }
  EXPECT_TRUE(queries.empty());
}

TEST_F(FOceanDepthTest, NodeFromTheModuleAsksTheCore) {
  globalCore->SetSimpleTerrainHeight(1.0);
  // Declared before the node, the registry is destroyed after it, so the node goes while the
  // registry that loaded its module still exists.
  Electrician registry;
  // The environment variable read here must be set and name the folder that holds
  // function_nodes.so.
  ASSERT_TRUE(registry.LoadModule(std::string(std::getenv("VASK_PLUGIN_DIR")) + "/function_nodes.so"));
  std::unique_ptr<Function> node(dynamic_cast<Function *>(registry.Create(FOceanDepth::kUniqueID)));
  ASSERT_NE(node, nullptr);
  double v = 0;
  node->Eval(v, Ctx());
  // Terrain 1 above the radius under a sea at 0.5 gives -0.5, which proves that the node from the
  // module asks the same core this test has set up.
  EXPECT_NEAR(v, -0.5, 1e-9);
  FunContext ctx[2];
  ctx[0].active = 0;
  double block[2] = {9, 9};
  node->SIMDEval(block, ctx, 2, 1);
  EXPECT_EQ(block[0], 0.0);
  EXPECT_NEAR(block[1], -0.5, 1e-9);
}

// The terrain a graph of waves; positions sweeping over the planet's
// surface, near its centre and through it.
TEST_F(FOceanDepthTest, BoundsHoldOverBalls) {
  using W = WaveSource::Wave;
  // The source takes four waves but a position needs three, so the fourth is a flat zero.
  const W none{0, 0, {0, 0, 0}};
  WaveSource terrain({20, 10, {0.01, 0.02, 0.005}});
  Param *height = globalCore->planet->params[Planet::kTerrainHeight];
  // The height now comes from a wave in the planet's own graph, so the node's bound has to take in
  // the terrain's bound as well as that of the position.
  ASSERT_TRUE(height->SetFunction(&terrain));
  struct Case {
    const char *name;
    W x, y, z;
    nodebound::Expect expect;
  } cases[] = {
      {"over the surface",
       {600, 300, {0.002, 0, 0}},
       {-500, 200, {0, 0.003, 0}},
       {400, 100, {0, 0, 0.01}},
       nodebound::kRate},
      {"close to the centre", {40, 30, {0.01, 0, 0}}, {30, 20, {0, 0.01, 0}}, {50, 10, {0, 0, 0.01}}, nodebound::kRate},
      {"through the centre", {0, 30, {0.5, 0, 0}}, {0, 20, {0, 0.5, 0}}, {0, 10, {0, 0, 0.5}}, nodebound::kNothing},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WaveSource position(c.x, c.y, c.z, none);
    FOceanDepth node;
    nodebound::DriveSlots(node, {0}, {&position});
    nodebound::ExpectBound(node, 1, c.expect);
    node.params[0]->SetFunction(nullptr);
  }
  // The terrain wave is a local of this test while the planet lives on, so the planet must release
  // it before the test returns.
  height->SetFunction(nullptr);
}

}  // namespace
