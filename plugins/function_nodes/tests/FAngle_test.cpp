/*
 * Checks the node that turns the difference of two vectors, first input minus second, into an
 * angle in degrees, measured from +y towards +x. Plain values pin down the angle and its
 * conversion to other result types, then generators drive the inputs to compare block with single
 * evaluation, stack use, teardown and bounds. Block evaluation shares the core's memory stack, so
 * its depth is part of what is checked.
 */
#include "FAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FArithmetic.h"
#include "NodeBoundCheck.h"
#include "NodeCheck.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

using namespace nodecheck;

namespace {

// Plain values go straight into the inputs, which the node owns as soon as it is constructed. For
// a = (1, 0, 0) and b = 0 the difference points along +x, giving 90.
std::unique_ptr<FAngle> AngleOf(const Vec3d &a, const Vec3d &b) {
  auto node = std::make_unique<FAngle>();
  node->params[0]->Set(a, Ctx());
  node->params[1]->Set(b, Ctx());
  return node;
}

TEST(FAngle, DirectionInDegrees) {
  const struct {
    Vec3d a, b;
    double expected;
  } cases[] = {
      {Vec3d(1, 0, 0), Vec3d(0, 0, 0), 90}, {Vec3d(0, 0, 0), Vec3d(1, 0, 0), -90},
      {Vec3d(0, 5, 0), Vec3d(0, 0, 0), 0},  {Vec3d(0, -5, 0), Vec3d(0, 0, 0), 180},
      {Vec3d(1, 1, 7), Vec3d(0, 0, 0), 45},  // z plays no part
      {Vec3d(3, 3, 3), Vec3d(3, 3, -9), 0},  // equal in x and y
      {Vec3d(2, 2, 0), Vec3d(2, 2, 0), 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Show(c.a) + " from " + Show(c.b));
    auto node = AngleOf(c.a, c.b);
    ExpectSingleAndBlock<double>(*node, c.expected);
  }
}

TEST(FAngle, EveryTypeIsTheAngleWidened) {
  std::string ninety;
  // The text form of 90 is whatever the converter writes, so it is asked for here instead of being
  // spelled out.
  Converter::convert(90.0, ninety);
  const struct {
    PTYPE type;
    std::string expected;
  } cases[] = {
      {PTYPE_INT, "90"},         {PTYPE_DOUBLE, "90"},         {PTYPE_VEC2D, "90 90"},
      {PTYPE_VEC3D, "90 90 90"}, {PTYPE_VEC4D, "90 90 90 90"}, {PTYPE_QUATERNION, "0 0 0 90"},
      {PTYPE_COLOR, "90 90 90"}, {PTYPE_COLORA, "90 90 90 1"}, {PTYPE_STRING, ninety},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    auto node = AngleOf(Vec3d(1, 0, 0), Vec3d(0, 0, 0));
    ExpectSingleAndBlock(*node, c.type, c.expected);
  }
}

TEST(FAngle, IntsTruncateTowardZero) {
  // The direction (sin t, cos t) has the angle t. Truncation turns 89.9 into 89, where rounding
  // would give 90, and -0.5 into 0, where rounding down would give -1.
  const double d89_9 = 89.9 / 180 * 3.141592653589793, d0_5 = -0.5 / 180 * 3.141592653589793;
  const struct {
    Vec3d a;
    int expected;
  } cases[] = {{Vec3d(std::sin(d89_9), std::cos(d89_9), 0), 89}, {Vec3d(std::sin(d0_5), std::cos(d0_5), 0), 0}};
  for (const auto &c : cases) {
    auto node = AngleOf(c.a, Vec3d(0, 0, 0));
    ExpectSingleAndBlock<int>(*node, c.expected);
  }
}

TEST(FAngle, BlockTakesTwoVectorArraysAndMatchesSingleSamples) {
  for (PTYPE t : kAllTypes) {
    SCOPED_TRACE(t);
    FAngle node;
    RampSource a(1.5), b(-2);
    node.params[0]->SetFunction(&a);
    node.params[1]->SetFunction(&b);
    const int depth = globalCore->memStack.Depth();
    ExpectBlockMatchesSingle(node, t);
    // Two more levels at the time of reading mean that both vector arrays are on the stack before
    // either input is evaluated.
    EXPECT_EQ(a.depthInBlock, depth + 2);
    EXPECT_EQ(b.depthInBlock, depth + 2);
    ExpectEmptyBlocksWriteNothing(node, t);
    node.params[0]->SetFunction(nullptr);
    node.params[1]->SetFunction(nullptr);
  }
}

// The node is linked both ways here, as generator of user's input and as reader of input. Its
// destruction has to undo both links, or one side would keep a dangling pointer.
TEST(FAngle, DeletedNodeLeavesNoReferenceBehind) {
  RampSource input;
  FAdd user;
  user.CreateDefaultParameter(0, PTYPE_DOUBLE);
  auto node = std::make_unique<FAngle>();
  ConnectGenerator(user.params[0], node.get());
  node->params[0]->SetFunction(&input);
  node.reset();
  EXPECT_EQ(user.params[0]->generator, nullptr);
  EXPECT_TRUE(input.DrivenParams().empty());
}

// Differences that keep clear of the jump at 180 degrees and of 0, and
// some that do not.
TEST(FAngle, BoundsHoldOverBalls) {
  using W = WaveSource::Wave;
  const W none{0, 0, {0, 0, 0}};
  struct Case {
    const char *name;
    W ax, ay, bx, by;
    nodebound::Expect expect;
  } cases[] = {
      {"above",
       {0, 2, {0.01, 0, 0}},
       {5, 1, {0, 0.02, 0}},
       {1, 0.5, {0, 0, 0.03}},
       {-1, 0.5, {0.01, 0.01, 0}},
       nodebound::kRate},
      {"to the side", {-4, 1, {0.01, 0.02, 0}}, {-3, 2, {0.02, 0, 0}}, {0, 0, {}}, {0, 0, {}}, nodebound::kRate},
      {"close to 0", {0.5, 0.4, {0.05, 0, 0}}, {0.5, 0.4, {0, 0.05, 0}}, {0, 0, {}}, {0, 0, {}}, nodebound::kRate},
      {"across the jump", {0, 1, {0.01, 0, 0}}, {-5, 1, {0, 0.01, 0}}, {0, 0, {}}, {0, 0, {}}, nodebound::kInterval},
      {"around 0", {0, 1, {0.01, 0, 0}}, {0, 1, {0, 0.01, 0}}, {0, 0, {}}, {0, 0, {}}, nodebound::kInterval},
  };
  // The same sources are tried with one component and with three. Where the difference can cross
  // the jump or reach zero length, the angle can change abruptly, so those cases expect kInterval
  // instead of kRate.
  for (const Case &c : cases) {
    for (int components : {1, 3}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(components));
      WaveSource a(c.ax, c.ay, {3, 1, {0.01, 0, 0}}, none), b(c.bx, c.by, {-2, 1, {0, 0.01, 0}}, none);
      FAngle node;
      nodebound::DriveSlots(node, {0, 1}, {&a, &b});
      nodebound::ExpectBound(node, components, c.expect);
      node.params[0]->SetFunction(nullptr);
      node.params[1]->SetFunction(nullptr);
    }
  }
}

}  // namespace
