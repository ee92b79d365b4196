/*
 * A node that gives the remainder of a value by a base is tested across its types, for single
 * samples and for blocks. Its two inputs are made on demand, then filled with texts or driven by
 * generators and waves. Numeric types work component by component, with a zero base giving zero;
 * texts pass the value through and leave the base alone. Call counts and stack depths recorded by
 * the generators show what a block reads and how much scratch memory it holds at that moment.
 */
#include "FMod.h"

#include <gtest/gtest.h>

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

// The inputs must be created before Set, since a new node has none. Both get type t, and each text
// is read according to it.
std::unique_ptr<FMod> ModOf(PTYPE t, const char *value, const char *base) {
  auto node = std::make_unique<FMod>();
  node->CreateDefaultParameter(0, t);
  node->CreateDefaultParameter(1, t);
  node->params[0]->Set(std::string(value), Ctx());
  node->params[1]->Set(std::string(base), Ctx());
  return node;
}

TEST(FMod, InputsAreMadeOnDemandWithoutAValue) {
  FMod node;
  ASSERT_EQ(node.numParams, 2);
  EXPECT_EQ(node.params[0], nullptr);
  EXPECT_EQ(node.params[1], nullptr);
  EXPECT_EQ(node.Name(), "Modulo");
  SParam<Vec2d> driven(nullptr, Vec2d(3, 3));
  node.SetOverriddenParam(&driven);
  ASSERT_NE(node.params[0], nullptr);
  ASSERT_NE(node.params[1], nullptr);
  EXPECT_EQ(node.params[0]->name, "Modulo Value");
  EXPECT_EQ(node.params[1]->name, "Modulo Base");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(node.params[i]->Type(), PTYPE_VEC2D);
    // Only the type is taken from the driven parameter; its value (3, 3) must not appear.
    EXPECT_EQ(node.params[i]->GetBaseVec2d(), Vec2d(0, 0));
  }
}

struct Case {
  PTYPE type;
  const char *value;
  const char *base;
  const char *expected;
};
// The sign follows the value, not the base: -7 by 3 leaves -1, and 7 by -3 leaves 1. A zero base
// gives 0 for its own component only, so "5 5" by "0 3" is 0 and 2; for doubles std::fmod would
// give NaN there. The smallest int by 3 leaves -2, because 2147483648 is 3 * 715827882 + 2.
// Quaternions are not divided by their length afterwards.
const Case kCases[] = {
    {PTYPE_INT, "7", "3", "1"},
    {PTYPE_INT, "-7", "3", "-1"},
    {PTYPE_INT, "7", "-3", "1"},
    {PTYPE_INT, "7", "0", "0"},
    {PTYPE_INT, "-2147483648", "0", "0"},
    {PTYPE_INT, "-2147483648", "-1", "0"},  // a plain machine remainder traps here
    {PTYPE_INT, "-2147483648", "3", "-2"},
    {PTYPE_INT, "2147483647", "-1", "0"},
    {PTYPE_DOUBLE, "7.5", "2", "1.5"},
    {PTYPE_DOUBLE, "-7.5", "2", "-1.5"},
    {PTYPE_DOUBLE, "5", "-0", "0"},
    {PTYPE_DOUBLE, "5", "nan", "nan"},
    {PTYPE_DOUBLE, "nan", "2", "nan"},
    {PTYPE_DOUBLE, "inf", "2", "nan"},
    {PTYPE_DOUBLE, "5", "inf", "5"},
    {PTYPE_VEC2D, "5 5", "0 3", "0 2"},
    {PTYPE_VEC3D, "5 -5 7.5", "3 3 -2", "2 -2 1.5"},
    {PTYPE_VEC4D, "5 -5 7.5 1", "3 3 -2 0", "2 -2 1.5 0"},
    {PTYPE_QUATERNION, "5 -5 7.5 9", "3 3 -2 4", "2 -2 1.5 1"},  // all four components
    {PTYPE_COLOR, "0.75 0.5 1", "0.5 0 0.3", "0.25 0 0.10000000000000003"},
    {PTYPE_COLORA, "0.75 0.5 1 0.9", "0.5 0 0.3 0.5", "0.25 0 0.10000000000000003 0.4"},
    {PTYPE_STRING, "value text", "base text", "value text"},
};

TEST(FMod, ResultsOfEveryTypeInSingleAndBlockEvaluation) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(std::to_string(c.type) + ": " + c.value + " mod " + c.base);
    auto node = ModOf(c.type, c.value, c.base);
    // The tolerance leaves room for rounding in the last digits, as in 0.9 by 0.5.
    ExpectSingleAndBlock(*node, c.type, c.expected, 1e-15);
  }
}

// Here no component of the base is usable, while the value comes from a generator. One expected
// text serves the int, the double and the vector.
TEST(FMod, AZeroBaseInEveryElementGivesZeros) {
  for (PTYPE t : {PTYPE_INT, PTYPE_DOUBLE, PTYPE_VEC3D}) {
    SCOPED_TRACE(t);
    FMod node;
    RampSource value(4.5);
    node.CreateDefaultParameter(0, t);
    node.CreateDefaultParameter(1, t);
    node.params[0]->SetFunction(&value);
    node.params[1]->Set(0.0, Ctx());
    ExpectSingleAndBlock(node, t, "0 0 0");
  }
}

TEST(FMod, TextIsTheValuesAndTheBaseIsNotRead) {
  FMod node;
  node.CreateDefaultParameter(0, PTYPE_STRING);
  node.CreateDefaultParameter(1, PTYPE_STRING);
  RampSource value(1), base(2);
  node.params[0]->SetFunction(&value);
  node.params[1]->SetFunction(&base);
  const int depth = globalCore->memStack.Depth();
  ExpectBlockMatchesSingle<std::string>(node);
  // This is the depth noted during the block comparison above, so that call has to come first. An
  // unchanged depth means the value was read with nothing taken from the stack.
  EXPECT_EQ(value.depthInBlock, depth);  // no scratch array
  EXPECT_EQ(base.evals, 0);
  EXPECT_EQ(base.blockEvals, 0);
  std::string v;
  node.Eval(v, Ctx());
  std::string expected;
  // The generator itself supplies the expected text, which shows the node adds nothing to it.
  value.Eval(expected, Ctx());
  EXPECT_EQ(v, expected);
}

TEST(FMod, BlockEqualsSingleSampleWithOneScratchArray) {
  for (PTYPE t : kAllTypes) {
    if (t == PTYPE_STRING) continue;
    SCOPED_TRACE(t);
    FMod node;
    RampSource value(7.25), base(-1.5);
    std::unique_ptr<Param> target(NewDefaultParameter(nullptr, t, 1, "target"));
    ConnectGenerator(target.get(), &node);
    node.params[0]->SetFunction(&value);
    node.params[1]->SetFunction(&base);
    const int depth = globalCore->memStack.Depth();
    ExpectBlockMatchesSingle(node, t);
    EXPECT_EQ(value.blockEvals, 1);
    EXPECT_EQ(base.blockEvals, 1);
    // The base is read while one scratch array is on the stack, hence one level deeper than before
    // the call.
    EXPECT_EQ(base.depthInBlock, depth + 1);
    // The empty blocks come after the counts are checked, so those counts belong to the comparison
    // alone.
    ExpectEmptyBlocksWriteNothing(node, t);
    target->SetFunction(nullptr);
  }
}

// Both inputs hang on inactive generators, yet the node stays active after Update, whether for
// index -1 or for input 0.
TEST(FMod, HasNoActivationRule) {
  FMod node;
  RampSource g0, g1;
  node.CreateDefaultParameter(0, PTYPE_DOUBLE);
  node.CreateDefaultParameter(1, PTYPE_DOUBLE);
  node.params[0]->SetFunction(&g0);
  node.params[1]->SetFunction(&g1);
  g0.SetActive(0);
  g1.SetActive(0);
  node.Update(-1, Ctx());
  node.Update(0, Ctx());
  EXPECT_EQ(node.IsActive(), 1);
}

// A remainder runs on with its input between two multiples of a fixed
// base; across one, or by a driven base, only its interval is known.
TEST(FMod, BoundsHoldOverBallsWithARateOnlyBetweenMultiples) {
  struct Case {
    const char *what;
    WaveSource::Wave value;
    const char *base;  // "driven": by a wave
    nodebound::Expect expect;
  };
  // Taking a wave's first two numbers as middle and swing, -380 and 100 span -480 to -280, between
  // the multiples -500 and -250, so the remainder follows the value without a jump. Around zero
  // the value 10 with swing 40 spans -30 to 50. The remainder keeps the value's sign and equals it
  // there, so crossing zero is no jump either. A swing of 900 crosses multiples of 250, and only
  // the interval can be expected.
  const Case table[] = {
      {"between multiples", {100, 50, {0.2, 0.1, 0}}, "250", nodebound::kRate},
      {"below zero, between multiples", {-380, 100, {0, 0.3, 0}}, "250", nodebound::kRate},
      {"a negative base", {600, 90, {0.1, 0, 0.1}}, "-250", nodebound::kRate},
      {"across multiples", {0, 900, {0.05, 0.02, 0}}, "250", nodebound::kInterval},
      {"across zero, within one base", {10, 40, {0.3, 0, 0}}, "250", nodebound::kRate},
      {"a driven base", {100, 50, {0.2, 0.1, 0}}, "driven", nodebound::kInterval},
  };
  for (const Case &c : table) {
    for (int components : {1, 3}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(components));
      FMod node;
      WaveSource value(c.value), base({300, 40, {0, 0.2, 0.2}});
      nodebound::Drive(node, {&value}, components);
      // Drive was handed the value's wave alone. The base input is made here because it takes
      // either a wave or a fixed text.
      node.CreateDefaultParameter(1, nodebound::TypeOf(components));
      if (std::string(c.base) == "driven") {
        node.params[1]->SetFunction(&base);
      } else {
        std::string each = c.base;
        // A fixed base needs one number per component: for three components "250" becomes "250 250
        // 250".
        for (int i = 1; i < components; ++i) each += std::string(" ") + c.base;
        node.params[1]->Set(each, Ctx());
      }
      nodebound::ExpectBound(node, components, c.expect);
    }
  }
}

}  // namespace
