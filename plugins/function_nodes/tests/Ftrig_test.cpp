/*
 * Tests the tangent, sine and cosine nodes, which take angles in degrees. Make picks the node for
 * a Kind and MakeWith also creates its single input slot and stores a constant there; the slot is
 * null before that. Constant cases compare Eval with SIMDEval, and separate tests cover ints,
 * where the two forms read the input differently and may give different answers. Ramp sources show
 * that a block is computed without scratch memory, and wave sources check the bounds near and away
 * from the tangent's poles.
 */
#include "Ftrig.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "NodeBoundCheck.h"
#include "NodeCheck.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

using namespace nodecheck;

namespace {

// Indexes both kNames and kInputs, so the three lists must stay in the same order.
enum Kind { kTan, kSin, kCos };
const char *const kNames[] = {"Tangent", "Sine", "Cosine"};
const char *const kInputs[] = {"Tangent point", "Sine point", "Cosine point"};

// Hands the new node to the caller; null is returned only for a value outside the enum.
std::unique_ptr<PolyFunction> Make(Kind k) {
  switch (k) {
    case kTan:
      return std::make_unique<FTan>();
    case kSin:
      return std::make_unique<FSine>();
    case kCos:
      return std::make_unique<FCosine>();
  }
  return nullptr;
}

std::unique_ptr<PolyFunction> MakeWith(Kind k, PTYPE t, const char *value) {
  auto node = Make(k);
  // Creates the slot first, since a new node has none to store the value in.
  node->CreateDefaultParameter(0, t);
  node->params[0]->Set(std::string(value), Ctx());
  return node;
}

// The slot takes the colour type of the driven parameter but not its ones: it starts at zero.
TEST(Ftrig, OneInputMadeOnDemandWithoutAValue) {
  for (Kind k : {kTan, kSin, kCos}) {
    auto node = Make(k);
    ASSERT_EQ(node->numParams, 1);
    EXPECT_EQ(node->params[0], nullptr);
    EXPECT_EQ(node->Name(), kNames[k]);
    SParam<Color> driven(nullptr, Color(1, 1, 1));
    node->SetOverriddenParam(&driven);
    ASSERT_NE(node->params[0], nullptr);
    EXPECT_EQ(node->params[0]->name, kInputs[k]);
    EXPECT_EQ(node->params[0]->Type(), PTYPE_COLOR);
    EXPECT_EQ(node->params[0]->GetBaseColor(), Color(0, 0, 0));
  }
}

// An angle or text as input and the expected result, written in the form of the given type.
struct Case {
  Kind node;
  PTYPE type;
  const char *in;
  const char *expected;
};
// Degrees are turned into rounded radians, so cos 90 is 6.1e-17 and not 0, and sin 30 lies just
// under 0.5. An int result is cut towards zero, which turns tan 45 = 0.9999999999999999 into 0. In
// a quaternion only the fourth component is transformed: "90 90 90 90" becomes "90 90 90 1" under
// the sine. Text is returned unchanged.
const Case kCases[] = {
    {kTan, PTYPE_INT, "45", "0"},  // tan is 0.9999999999999999 there
    {kSin, PTYPE_INT, "90", "1"},
    {kCos, PTYPE_INT, "180", "-1"},
    {kCos, PTYPE_DOUBLE, "90", "6.123233995736766e-17"},
    {kSin, PTYPE_DOUBLE, "30", "0.49999999999999994"},
    {kTan, PTYPE_DOUBLE, "45", "0.9999999999999999"},
    {kSin, PTYPE_DOUBLE, "nan", "nan"},
    {kCos, PTYPE_VEC2D, "0 180", "1 -1"},
    {kSin, PTYPE_VEC3D, "30 90 0", "0.49999999999999994 1 0"},
    {kCos, PTYPE_VEC4D, "0 0 0 0", "1 1 1 1"},
    {kCos, PTYPE_QUATERNION, "0 0 0 0", "0 0 0 1"},  // the fourth component only
    {kSin, PTYPE_QUATERNION, "90 90 90 90", "90 90 90 1"},
    {kSin, PTYPE_COLOR, "30 90 0", "0.49999999999999994 1 0"},
    {kCos, PTYPE_COLORA, "0 0 90 0", "1 1 6.123233995736766e-17 1"},
    {kTan, PTYPE_STRING, "45 degrees", "45 degrees"},
    {kSin, PTYPE_STRING, "45 degrees", "45 degrees"},
    {kCos, PTYPE_STRING, "45 degrees", "45 degrees"},
};

TEST(Ftrig, ResultsOfEveryTypeInSingleAndBlockEvaluation) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(std::string(kNames[c.node]) + " type " + std::to_string(c.type) + ": " + c.in);
    auto node = MakeWith(c.node, c.type, c.in);
    ExpectSingleAndBlock(*node, c.type, c.expected);
  }
}

TEST(Ftrig, SingleIntReadsADoubleButABlockReadsInts) {
  // 45.7 degrees: the single form takes the tangent of 45.7 (1.02...) and
  // gives 1; the block reads the int 45 first and gives 0.
  auto node = MakeWith(kTan, PTYPE_DOUBLE, "45.7");
  int single = -1;
  node->Eval(single, Ctx());
  EXPECT_EQ(single, 1);
  // The node and its double input are the same as above; only the form of evaluation changes.
  int block[3] = {-1, -1, -1};
  FunContext ctx[3];
  node->SIMDEval(block, ctx, 3, 1);
  for (int v : block) EXPECT_EQ(v, 0);
}

// Converting an out-of-range double or a NaN to int directly is undefined in C++, so the node has
// to limit the value to the int range and map NaN to 0.
TEST(Ftrig, IntsBeyondTheRangeOrNotANumberAreDefined) {
  // The tangent at 90 degrees is about 1.6e16; at -90 about -1.6e16; a NaN angle has no int.
  struct IntCase {
    const char *in;
    int expected;
  };
  // The rounded angle for 270 falls on the side of the pole where the tangent is large and
  // positive, hence the upper end of the range.
  const IntCase cases[] = {{"90", INT_MAX}, {"-90", INT_MIN}, {"270", INT_MAX}};
  for (const IntCase &c : cases) {
    SCOPED_TRACE(c.in);
    auto node = MakeWith(kTan, PTYPE_INT, c.in);
    ExpectSingleAndBlock<int>(*node, c.expected);
  }
  // NaN needs a double slot, as an int slot cannot hold it, and only the single form reads that
  // double.
  auto nan = MakeWith(kSin, PTYPE_DOUBLE, "nan");
  // Differs from the expected 0, so an unwritten result would be noticed.
  int v = -1;
  nan->Eval(v, Ctx());
  EXPECT_EQ(v, 0);
}

// Runs each node with each type on a ramp, so neighbouring elements of a block have different
// angles.
TEST(Ftrig, BlockTransformsInPlaceWithoutScratch) {
  for (Kind k : {kTan, kSin, kCos}) {
    for (PTYPE t : kAllTypes) {
      SCOPED_TRACE(std::string(kNames[k]) + " type " + std::to_string(t));
      auto node = Make(k);
      RampSource input(10);
      std::unique_ptr<Param> target(NewDefaultParameter(nullptr, t, 1, "target"));
      // Connecting the target also gives the node its input slot, which the next line needs.
      ConnectGenerator(target.get(), node.get());
      node->params[0]->SetFunction(&input);
      const int depth = globalCore->memStack.Depth();
      if (t == PTYPE_INT) {
        // The two int forms read the input differently (above); only the stack is checked.
        std::vector<FunContext> ctx = Contexts(6);
        int block[6];
        node->SIMDEval(block, ctx.data(), 3, 2);
        EXPECT_EQ(globalCore->memStack.Depth(), depth);
      } else {
        ExpectBlockMatchesSingle(*node, t);
      }
      // The input is asked once for the whole block.
      EXPECT_EQ(input.blockEvals, 1);
      // Seeing the starting depth here means the input filled the output array itself, with no
      // temporary one taken.
      EXPECT_EQ(input.depthInBlock, depth);
      ExpectEmptyBlocksWriteNothing(*node, t);
      target->SetFunction(nullptr);
    }
  }
}

// Angles in degrees: the sine and cosine are bounded everywhere; the
// tangent only where the input keeps off its poles.
TEST(Ftrig, BoundsHoldOverBallsAndTheTangentHasNoneAcrossAPole) {
  // A wave is centre, amplitude and direction, with the first two in degrees.
  struct Case {
    Kind kind;
    WaveSource::Wave wave;
    nodebound::Expect expect;
  };
  // 20 +- 30 covers -10 to 50 and -60 +- 25 covers -85 to -35, both free of poles. 90 +- 30 covers
  // 60 to 120 and crosses the pole at 90, and 0 +- 300 crosses several, so no bound is expected
  // there. The sine keeps its rate even over 0 +- 200.
  const Case table[] = {
      {kSin, {0, 200, {0.3, 0, 0.1}}, nodebound::kRate},    {kSin, {30, 10, {0, 0.2, 0}}, nodebound::kRate},
      {kCos, {45, 100, {0.1, 0.1, 0.1}}, nodebound::kRate}, {kCos, {-170, 5, {0, 0, 1}}, nodebound::kRate},
      {kTan, {20, 30, {0.2, 0.1, 0}}, nodebound::kRate},    {kTan, {-60, 25, {0, 0.5, 0}}, nodebound::kRate},
      {kTan, {90, 30, {0.2, 0, 0}}, nodebound::kNothing},   {kTan, {0, 300, {0.2, 0, 0}}, nodebound::kNothing},
  };
  for (const Case &c : table) {
    for (int components : {1, 3}) {
      SCOPED_TRACE(std::string(kNames[c.kind]) + " of " + std::to_string(c.wave.c) + " +- " + std::to_string(c.wave.A) +
                   ", " + std::to_string(components));
      auto node = Make(c.kind);
      WaveSource in(c.wave);
      nodebound::Drive(*node, {&in}, components);
      nodebound::ExpectBound(*node, components, c.expect);
    }
  }
}

}  // namespace
