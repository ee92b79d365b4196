/*
 * Tests a node that returns the absolute value of its single input, for numbers, vectors,
 * quaternions, colours and text. The input slot is null until a request names its type; AbsOf
 * makes it and stores a constant, while other tests connect a ramp or wave source. Results are
 * compared between Eval and SIMDEval, and the block form is expected to work within the output
 * array. The last test checks the bound the node reports over a region.
 */
#include "Fabs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "NodeBoundCheck.h"
#include "NodeCheck.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

using namespace nodecheck;

namespace {

// The slot must be created before its value is set, because a new node has none.
std::unique_ptr<FAbs> AbsOf(PTYPE t, const char *value) {
  auto node = std::make_unique<FAbs>();
  node->CreateDefaultParameter(0, t);
  node->params[0]->Set(std::string(value), Ctx());
  return node;
}

TEST(FAbs, OneInputMadeOnDemandWithoutAValue) {
  FAbs node;
  ASSERT_EQ(node.numParams, 1);
  EXPECT_EQ(node.params[0], nullptr);
  EXPECT_EQ(node.Name(), "Absolute Value");
  // There is no slot 1, so this request must not create anything, slot 0 included.
  node.CreateDefaultParameter(1, PTYPE_DOUBLE);
  EXPECT_EQ(node.params[0], nullptr);
  SParam<Vec3d> driven(nullptr, Vec3d(1, 1, 1));
  node.SetOverriddenParam(&driven);
  ASSERT_NE(node.params[0], nullptr);
  EXPECT_EQ(node.params[0]->name, "Abs point");
  EXPECT_EQ(node.params[0]->Type(), PTYPE_VEC3D);
  // The type comes from the driven parameter, but its ones do not: the new slot starts at zero.
  EXPECT_EQ(node.params[0]->GetBaseVec3d(), Vec3d(0, 0, 0));
}

struct Case {
  PTYPE type;
  const char *in;
  const char *expected;
};
// The lowest int stays as it is, since 2147483648 is one above the int range. A quaternion changes
// in its fourth component alone, while a colour with alpha changes in all four. Text passes
// through unread.
const Case kCases[] = {
    {PTYPE_INT, "-5", "5"},
    {PTYPE_INT, "5", "5"},
    {PTYPE_INT, "-2147483647", "2147483647"},
    {PTYPE_INT, "-2147483648", "-2147483648"},  // has no positive counterpart
    {PTYPE_DOUBLE, "-2.5", "2.5"},
    {PTYPE_DOUBLE, "nan", "nan"},
    {PTYPE_DOUBLE, "-inf", "inf"},
    {PTYPE_VEC2D, "-1 2", "1 2"},
    {PTYPE_VEC3D, "-1 -0 3", "1 0 3"},
    {PTYPE_VEC4D, "-1 -2 -3 -4", "1 2 3 4"},
    {PTYPE_QUATERNION, "-1 -2 -3 -4", "-1 -2 -3 4"},  // the fourth component only
    {PTYPE_COLOR, "-0.5 0.25 -1", "0.5 0.25 1"},
    {PTYPE_COLORA, "-0.5 0.25 -1 -0.5", "0.5 0.25 1 0.5"},
    {PTYPE_STRING, "-3 text", "-3 text"},
};

TEST(FAbs, ResultsOfEveryTypeInSingleAndBlockEvaluation) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(std::to_string(c.type) + ": " + c.in);
    auto node = AbsOf(c.type, c.in);
    ExpectSingleAndBlock(*node, c.type, c.expected);
  }
}

// Equality treats both zeros alike, so the sign bit is checked separately. The starting values of
// -1 have it set, so an output that was never written fails as well.
TEST(FAbs, NegativeZeroBecomesPositiveZero) {
  auto node = AbsOf(PTYPE_DOUBLE, "-0");
  double v = -1;
  node->Eval(v, Ctx());
  EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(std::signbit(v));
  double block[2] = {-1, -1};
  FunContext ctx[2];
  node->SIMDEval(block, ctx, 2, 1);
  EXPECT_FALSE(std::signbit(block[0]) || std::signbit(block[1]));
}

TEST(FAbs, SingleIntReadsTheInputAsAnInt) {
  // A double input -2.7 is read with the int getter: -2 becomes 2.
  auto node = AbsOf(PTYPE_DOUBLE, "-2.7");
  ExpectSingleAndBlock(*node, PTYPE_INT, "2");
}

// Ints take part here, because the single and the block form both read the input as an int.
TEST(FAbs, BlockTransformsInPlaceWithoutScratch) {
  for (PTYPE t : kAllTypes) {
    SCOPED_TRACE(t);
    FAbs node;
    RampSource input(-3.5);
    std::unique_ptr<Param> target(NewDefaultParameter(nullptr, t, 1, "target"));
    ConnectGenerator(target.get(), &node);
    node.params[0]->SetFunction(&input);
    const int depth = globalCore->memStack.Depth();
    ExpectBlockMatchesSingle(node, t);
    EXPECT_EQ(input.blockEvals, 1);
    // The input writes its block at the same stack depth as before the call, so no temporary array
    // lies in between.
    EXPECT_EQ(input.depthInBlock, depth);
    ExpectEmptyBlocksWriteNothing(node, t);
    target->SetFunction(nullptr);
  }
}

// The node must stay active although its only input is inactive.
TEST(FAbs, UpdateLeavesTheNodeActive) {
  FAbs node;
  RampSource g;
  node.CreateDefaultParameter(0, PTYPE_DOUBLE);
  node.params[0]->SetFunction(&g);
  g.SetActive(0);
  node.Update(-1, Ctx());
  EXPECT_EQ(node.IsActive(), 1);
}

// |x| of a wave on either side of zero or across it, in a number and in
// three components.
TEST(FAbs, BoundsHoldOverBalls) {
  // A rate is expected even for waves that cross zero: the slope of |x| never exceeds 1 in size,
  // so the kink does no harm.
  for (const nodebound::Pair &p : nodebound::kPairs) {
    for (int components : {1, 3}) {
      SCOPED_TRACE(std::string(p.name) + ", " + std::to_string(components));
      FAbs node;
      WaveSource in = nodebound::FirstOf(p);
      nodebound::Drive(node, {&in}, components);
      nodebound::ExpectBound(node, components, nodebound::kRate);
    }
  }
}

}  // namespace
