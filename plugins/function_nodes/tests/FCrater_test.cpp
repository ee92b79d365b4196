// The crater node: its height profile, its inputs per sample and its forms.
#include "FCrater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Core.h"
#include "DoubleForms.h"
#include "Electrician.h"
#include "NodeBoundCheck.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

namespace {

// The shared default context serves the single evaluations whose inputs are constants. Tests with
// a generator in a slot build one context per sample instead, because the generator reads the
// sample's point.
FunContext *Ctx() { return &globalCore->defaultContext; }

// Stores p as the constant of slot 0 and evaluates one double. The constant stays on the node
// afterwards, so later calls start from the last position given. No generator may sit in slot 0 at
// that moment, which is why BlockAt empties the slot before it returns.
double At(FCrater &node, const Vec2d &p) {
  node.params[0]->Set(p, Ctx());
  double v = 0;
  node.Eval(v, Ctx());
  return v;
}

// The same positions in one block, each sample's position from a generator.
std::vector<double> BlockAt(FCrater &node, const std::vector<Vec2d> &positions) {
  RampSource source(0.0);  // Vec2d value: the sample's (x, y)
  node.params[0]->SetFunction(&source);
  std::vector<Vec3d> points;
  // Each position becomes the point of one context, with z unused, so sample i of the block gets
  // positions[i] through the generator.
  for (const Vec2d &p : positions) points.push_back(Vec3d(p.x, p.y, 0));
  std::vector<FunContext> ctx = ContextsAt(points);
  std::vector<double> out(positions.size());
  // The block evaluation may take scratch arrays from the shared memory stack. An equal depth
  // before and after shows that it gave all of them back.
  const int depth = globalCore->memStack.Depth();
  node.SIMDEval(out.data(), ctx.data(), static_cast<int>(out.size()), 1);
  EXPECT_EQ(globalCore->memStack.Depth(), depth);
  // The source is a local and the node belongs to the caller, so the slot is emptied while the
  // source still exists.
  node.params[0]->SetFunction(nullptr);
  return out;
}

// One point of the profile at distance d. The tolerance follows from how the expected number is
// written: 5e-8 is half a unit of the seventh decimal, for values rounded to seven decimals, 1e-15
// allows only rounding in the arithmetic, and 0.0 demands an exact match.
struct ProfileCase {
  double d;
  double expected;
  double tolerance;
};
// Radius 1, depth 0.2, rim height 0.15, centre height 0.08, position (d, 0).
const ProfileCase kProfile[] = {
    {0.0, -0.12, 1e-15},       // centre: centre height less depth
    {0.1, -0.16625, 1e-15},    // on the central peak
    {0.2, -0.2, 1e-15},        // the floor, where peak meets wall: no stop
    {0.6, -0.1828135, 5e-8},   // on the wall
    {0.9, 0.1259236, 5e-8},    // near the rim
    {1.0, 0.15, 1e-15},        // the rim
    {1.175, 0.0632812, 5e-8},  // outer slope
    {1.35, 0.0, 0.0},          // the outer test is strict
    {2.0, 0.0, 0.0},           // outside
};

TEST(FCrater, ProfileAlongARadiusSingleAndBlock) {
  FCrater node;
  std::vector<Vec2d> positions;
  for (const ProfileCase &c : kProfile) {
    EXPECT_NEAR(At(node, Vec2d(c.d, 0)), c.expected, c.tolerance) << "d = " << c.d;
    // Positions are collected in table order, so block[i] can be checked against kProfile[i]
    // below.
    positions.push_back(Vec2d(c.d, 0));
  }
  std::vector<double> block = BlockAt(node, positions);
  for (size_t i = 0; i < block.size(); ++i)
    EXPECT_NEAR(block[i], kProfile[i].expected, kProfile[i].tolerance) << "block, d = " << kProfile[i].d;
}

TEST(FCrater, DistanceIsTakenInTwoDimensions) {
  FCrater node;
  // 0.6 squared plus 0.8 squared is 1, so this point lies on the rim although neither coordinate
  // reaches the radius.
  EXPECT_NEAR(At(node, Vec2d(0.6, 0.8)), 0.15, 1e-15);
  EXPECT_NEAR(At(node, Vec2d(0, -0.1)), -0.16625, 1e-15);
  // Two directions at the same distance must agree, whatever the sign or the axis.
  EXPECT_NEAR(At(node, Vec2d(-0.6, 0)), At(node, Vec2d(0, 0.6)), 1e-15);
}

TEST(FCrater, FloorEdgeScalesWithTheRadius) {
  FCrater node;
  // With radius 2 the bands double: the floor moves from 0.2 to 0.4, the rim from 1 to 2 and the
  // outer limit from 1.35 to 2.7. The heights stay as they were, so the floor is still at -0.2 and
  // the rim at 0.15.
  node.params[1]->Set(2.0, Ctx());
  EXPECT_NEAR(At(node, Vec2d(0.4, 0)), -0.2, 1e-15);
  EXPECT_NEAR(At(node, Vec2d(2.0, 0)), 0.15, 1e-15);
  EXPECT_EQ(At(node, Vec2d(2.7, 0)), 0.0);
}

TEST(FCrater, RadiusThatIsNotPositiveOrNaNGivesZeroEverywhere) {
  const std::vector<Vec2d> positions = {Vec2d(0, 0), Vec2d(0.1, 0), Vec2d(0.5, 0.5), Vec2d(1, 0), Vec2d(-2, 3)};
  // NaN needs its own case, since every ordered comparison with it is false and a test for radius
  // <= 0 alone would let it through.
  for (double r : {0.0, -1.0, std::nan("")}) {
    SCOPED_TRACE(r);
    FCrater node;
    node.params[1]->Set(r, Ctx());
    // The list includes the centre, where distance and radius are both 0 in the first round. An
    // exact comparison also catches a NaN result, which equals nothing.
    for (const Vec2d &p : positions) EXPECT_EQ(At(node, p), 0.0) << p.x << " " << p.y;
    for (double v : BlockAt(node, positions)) EXPECT_EQ(v, 0.0);
  }
}

TEST(FCrater, PositionWithANaNComponentGivesZero) {
  FCrater node;
  const double nan = std::nan("");
  for (const Vec2d &p : {Vec2d(nan, 0), Vec2d(0, nan), Vec2d(nan, nan)}) {
    EXPECT_EQ(At(node, p), 0.0);
    for (double v : BlockAt(node, {p, p})) EXPECT_EQ(v, 0.0);
    // Starting from 7 makes sure that the 0 is written by the node and is not left over.
    int i = 7;
    node.Eval(i, Ctx());
    EXPECT_EQ(i, 0);
  }
}

TEST(FCrater, EveryTypeDerivesFromTheHeight) {
  // 0.15 at the rim, -0.16625 on the peak: int 0 for both.
  for (double d : {1.0, 0.1}) {
    FCrater node;
    node.params[0]->Set(Vec2d(d, 0), Ctx());
    double v;
    // The double result is the reference: each type below must give the form of this same height,
    // in single samples and in blocks.
    node.Eval(v, Ctx());
    for (PTYPE t : kAllTypes) {
      SCOPED_TRACE("d " + std::to_string(d) + " type " + std::to_string(t));
      // WithType calls the lambda with a tag for the C++ type that belongs to t, so the body is
      // compiled once for each type.
      WithType(t, [&](auto tag) {
        using T = typename decltype(tag)::type;
        T expected;
        FormOf(v, expected);
        T single{};
        node.Eval(single, Ctx());
        EXPECT_TRUE(SameValue(single, expected)) << Show(single);
        // The position is a constant, so the contexts need no points and all four samples of the 2
        // x 2 block must be equal.
        std::vector<FunContext> ctx(4);
        ctx[2].active = 0;  // computed all the same
        T block[4];
        const int depth = globalCore->memStack.Depth();
        node.SIMDEval(block, ctx.data(), 2, 2);
        EXPECT_EQ(globalCore->memStack.Depth(), depth);
        for (const T &b : block) EXPECT_TRUE(SameValue(b, expected)) << Show(b);
      });
    }
  }
  // The loop above takes its expectations from FormOf. These checks spell out three forms by hand:
  // an int cuts 0.15 to 0, a quaternion carries the height in w, and a colour repeats it in r, g
  // and b with alpha 1.
  FCrater node;
  node.params[0]->Set(Vec2d(1, 0), Ctx());
  int i = 9;
  node.Eval(i, Ctx());
  EXPECT_EQ(i, 0);
  Quaternion q;
  node.Eval(q, Ctx());
  EXPECT_NEAR(q.w, 0.15, 1e-15);
  EXPECT_EQ(q.x, 0.0);
  EXPECT_EQ(q.y, 0.0);
  EXPECT_EQ(q.z, 0.0);
  ColorA c;
  node.Eval(c, Ctx());
  EXPECT_NEAR(c.r, 0.15, 1e-15);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.r, c.b);
  EXPECT_EQ(c.a, 1.0);
}

// A single evaluation leaves the radius and heights it read in the node's members. Before the
// first one they hold the defaults, and slots 1 to 4 map to radius, depth, rim height and centre
// height.
TEST(FCrater, SingleSampleKeepsTheLastReadValues) {
  FCrater node;
  EXPECT_EQ(node.radius, 1.0);
  EXPECT_EQ(node.depth, 0.2);
  EXPECT_EQ(node.rimHeight, 0.15);
  EXPECT_EQ(node.centreHeight, 0.08);
  node.params[1]->Set(3.0, Ctx());
  node.params[2]->Set(0.5, Ctx());
  node.params[3]->Set(0.25, Ctx());
  node.params[4]->Set(0.125, Ctx());
  double v;
  node.Eval(v, Ctx());
  EXPECT_EQ(node.radius, 3.0);
  EXPECT_EQ(node.depth, 0.5);
  EXPECT_EQ(node.rimHeight, 0.25);
  EXPECT_EQ(node.centreHeight, 0.125);
  // The position is left at its default, the centre, so the result is 0.125 - 0.5 = -0.375.
  EXPECT_NEAR(v, 0.125 - 0.5, 1e-15);  // the centre of the new crater
}

TEST(FCrater, BlockReadsEachInputOnceInSlotOrderAndMatchesSingleSamples) {
  // Every input driven per sample; each is read into its own scratch array,
  // taken just before it is read.
  FCrater node;
  // Position (x, y), radius x + 1, depth x + 0.1, rim x + 0.05, centre x + 0.02.
  RampSource position(0.0), radius(1.0), depth(0.1), rim(0.05), centre(0.02);
  // The array is in slot order, so the index s serves as slot number here and in the checks after
  // the block.
  RampSource *sources[5] = {&position, &radius, &depth, &rim, &centre};
  for (int s = 0; s < 5; ++s) node.params[s]->SetFunction(sources[s]);
  // The radius changes with x, so the band depends on both coordinates. At (0.2, 0) the radius is
  // 1.2 and the floor starts at 0.24, which puts the point on the peak. At (-1.5, 0) the radius is
  // -0.5, so the height is zero.
  const std::vector<Vec3d> points = {Vec3d(0, 0.1, 0),    Vec3d(0.2, 0, 0),  Vec3d(0, 0.5, 0),  Vec3d(0.5, 0.1, 0),
                                     Vec3d(0, 1.1, 0),    Vec3d(-0.5, 0, 0), Vec3d(0, 3, 0),    Vec3d(-1.5, 0, 0),
                                     Vec3d(0.3, -0.9, 0), Vec3d(1, 1, 0),    Vec3d(0, 0.24, 0), Vec3d(0, 1, 0)};
  std::vector<FunContext> ctx = ContextsAt(points);
  // This sample is compared like the others below, so the block has to compute it although it is
  // marked inactive.
  ctx[5].active = 0;
  std::vector<double> block(12);
  const int depthBefore = globalCore->memStack.Depth();
  node.SIMDEval(block.data(), ctx.data(), 4, 3);
  EXPECT_EQ(globalCore->memStack.Depth(), depthBefore);
  // These counts are checked before the single evaluations. One scratch array more is on the stack
  // for each slot: position is read with one array taken, radius with two, and centre with five.
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(sources[s]->blockEvals, 1) << "slot " << s;
    EXPECT_EQ(sources[s]->depthInBlock, depthBefore + 1 + s) << "slot " << s;
  }
  for (int i = 0; i < 12; ++i) {
    double single;
    node.Eval(single, &ctx[i]);
    // The comparison is exact, so the block and the single path must do the same arithmetic in the
    // same order.
    EXPECT_EQ(block[i], single) << "sample " << i;
  }
  // The block covers every band: peak, wall, outer slope, outside.
  int inBand[4] = {0, 0, 0, 0};
  for (const Vec3d &p : points) {
    const double d = std::sqrt(p.x * p.x + p.y * p.y), r = p.x + 1.0;
    // The tests run from the centre outwards and the first match wins, so each limit also means
    // not inside the previous band. The points fall 2, 5, 3 and 2 into the four bands.
    inBand[d < 0.2 * r ? 0 : d < r ? 1 : d < 1.35 * r ? 2 : 3]++;
  }
  for (int b = 0; b < 4; ++b) EXPECT_GT(inBand[b], 0) << "band " << b;
  for (int s = 0; s < 5; ++s) node.params[s]->SetFunction(nullptr);
}

TEST(FCrater, EmptyBlocksWriteNothingAndLeaveTheStackAsItWas) {
  // Each shape has no samples: one side is zero, both are, or one is negative. With -3 x 2 the
  // product is -6, which must not be taken as a size.
  const int shapes[][2] = {{0, 5}, {5, 0}, {0, 0}, {-3, 2}};
  for (PTYPE t : kAllTypes) {
    FCrater node;
    RampSource position(0.5);
    node.params[0]->SetFunction(&position);
    for (const auto &s : shapes) {
      SCOPED_TRACE("type " + std::to_string(t) + " " + std::to_string(s[0]) + "x" + std::to_string(s[1]));
      WithType(t, [&](auto tag) {
        using T = typename decltype(tag)::type;
        // The sentinel differs from what the node would write, so a stray write to either element
        // shows up. Strings get their own text instead of a parsed one.
        T sentinel = Parse<T>("7 7 7 7");
        if constexpr (std::is_same_v<T, std::string>) sentinel = "untouched";
        T out[2] = {sentinel, sentinel};
        FunContext ctx[2];
        const int depth = globalCore->memStack.Depth();
        const size_t bytes = globalCore->memStack.BytesInUse();
        node.SIMDEval(out, ctx, s[0], s[1]);
        EXPECT_EQ(globalCore->memStack.Depth(), depth);
        EXPECT_EQ(globalCore->memStack.BytesInUse(), bytes);
        EXPECT_TRUE(SameValue(out[0], sentinel));
        EXPECT_TRUE(SameValue(out[1], sentinel));
      });
    }
    // Counted over all the shapes: an empty block must not even read its input.
    EXPECT_EQ(position.blockEvals, 0);
    node.params[0]->SetFunction(nullptr);
  }
}

TEST(FCrater, NodeFromTheModuleGivesTheProfile) {
  Electrician registry;
  // The directory comes from the environment, so VASK_PLUGIN_DIR has to be set when the test runs.
  ASSERT_TRUE(registry.LoadModule(std::string(std::getenv("VASK_PLUGIN_DIR")) + "/function_nodes.so"));
  // Declared after the registry, so the node is destroyed while the registry that loaded its
  // module still exists.
  std::unique_ptr<Function> node(dynamic_cast<Function *>(registry.Create(FCrater::kUniqueID)));
  ASSERT_NE(node, nullptr);
  double v = 0;
  node->Eval(v, Ctx());
  EXPECT_NEAR(v, -0.12, 1e-15);
  node->params[0]->Set(Vec2d(0.1, 0), Ctx());
  double block[3];
  FunContext ctx[3];
  node->SIMDEval(block, ctx, 3, 1);
  for (double b : block) EXPECT_NEAR(b, -0.16625, 1e-15);
}

// Positions that sweep the balls through the peak, the floor, the wall and
// the outer slope, fixed and driven radii and heights.
TEST(FCrater, BoundsHoldOverBalls) {
  using W = WaveSource::Wave;
  const W none{0, 0, {0, 0, 0}};
  struct Case {
    const char *name;
    W x, y, radius, depth, rim, centre;
    // The last case crosses radius 0 and expects kInterval, the others kRate. The outer slope
    // drops the whole rim height within 0.35 of the radius, so it steepens without limit as the
    // radius nears 0.
    nodebound::Expect expect;
  } cases[] = {
      {"wall and outer slope",
       {-300, 1500, {0.0006, 0, 0}},
       {500, 0, {}},
       {1000, 0, {}},
       {300, 0, {}},
       {150, 0, {}},
       {100, 0, {}},
       nodebound::kRate},
      {"peak and floor",
       {-200, 1500, {0.0006, 0, 0}},
       {100, 0, {}},
       {3000, 0, {}},
       {200, 0, {}},
       {100, 0, {}},
       {400, 0, {}},
       nodebound::kRate},
      {"driven radius and heights",
       {0, 1500, {0.0006, 0, 0.0002}},
       {0, 1500, {0, 0.0006, 0}},
       {1100, 200, {0, 0.002, 0.001}},
       {250, 50, {0.003, 0, 0}},
       {120, 40, {0, 0, 0.004}},
       {80, 30, {0.002, 0.002, 0}},
       nodebound::kRate},
      {"a small steep crater",
       {0, 300, {0.01, 0.005, 0}},
       {0, 300, {0, 0.01, 0.004}},
       {150, 0, {}},
       {80, 0, {}},
       {60, 0, {}},
       {40, 0, {}},
       nodebound::kRate},
      {"a radius through 0",
       {0, 300, {0.01, 0, 0}},
       {0, 300, {0, 0.01, 0}},
       {100, 300, {0.004, 0, 0}},
       {80, 0, {}},
       {60, 0, {}},
       {40, 0, {}},
       nodebound::kInterval},
  };
  for (const Case &c : cases) {
    for (int components : {1, 3}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(components));
      // The position uses the first two components of its source, and the other two stay silent.
      WaveSource position(c.x, c.y, none, none), radius(c.radius), depth(c.depth), rim(c.rim), centre(c.centre);
      FCrater node;
      nodebound::DriveSlots(node, {0, 1, 2, 3, 4}, {&position, &radius, &depth, &rim, &centre});
      nodebound::ExpectBound(node, components, c.expect);
      for (int k = 0; k < 5; ++k) node.params[k]->SetFunction(nullptr);
    }
  }
}

}  // namespace
