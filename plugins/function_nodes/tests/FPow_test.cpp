/*
 * Tests three function nodes that compute a power, a square and a square root for integers,
 * doubles, vectors, quaternions, colours and text. A test builds a node through Make or MakeWith,
 * fills its input slots with constants or generators, and compares the single result of Eval with
 * the block result of SIMDEval. The first input slot is null until it is requested with a type, so
 * a test must create it or connect the node before writing to it. Later tests watch the scratch
 * stack depth, the links left after deletion, and the bounds reported over a region of space.
 */
#include "FPow.h"

#include <gtest/gtest.h>

#include <climits>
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

// The values index kNames, so both must keep the same order.
enum Kind { kPow, kSqr, kSqrt };
const char *const kNames[] = {"Power", "Square", "Square Root"};

// Returns a new node owned by the caller. The final null is reached only by a value outside the
// enum.
std::unique_ptr<PolyFunction> Make(Kind k) {
  switch (k) {
    case kPow:
      return std::make_unique<FPow>();
    case kSqr:
      return std::make_unique<FSqr>();
    case kSqrt:
      return std::make_unique<FSqrt>();
  }
  return nullptr;
}

// exponent null: the node's own default (2.0).
std::unique_ptr<PolyFunction> MakeWith(Kind k, PTYPE t, const char *value, const char *exponent = nullptr) {
  auto node = Make(k);
  // Slot 0 is null on a new node, so it has to be created with its type before a value can be set.
  node->CreateDefaultParameter(0, t);
  node->params[0]->Set(std::string(value), Ctx());
  // Only the power has a slot 1. A non-null exponent for the other two would index past their
  // single parameter.
  if (exponent) node->params[1]->Set(std::string(exponent), Ctx());
  return node;
}

// Checks which slots a new node has, and that a request shapes slot 0 alone.
TEST(FPow, SlotZeroIsMadeOnDemandTheExponentIsFixed) {
  for (Kind k : {kPow, kSqr, kSqrt}) {
    SCOPED_TRACE(kNames[k]);
    auto node = Make(k);
    EXPECT_EQ(node->numParams, k == kPow ? 2 : 1);
    EXPECT_EQ(node->params[0], nullptr);
    EXPECT_EQ(node->Name(), kNames[k]);
    node->CreateDefaultParameter(1, PTYPE_VEC2D);  // never the exponent
    if (k == kPow) {
      ASSERT_NE(node->params[1], nullptr);
      EXPECT_EQ(node->params[1]->Type(), PTYPE_DOUBLE);
      EXPECT_EQ(node->params[1]->name, "Exponent");
      EXPECT_EQ(node->params[1]->GetBaseDouble(), 2.0);
    }
    // The driven parameter holds ones while the new slot is expected to hold zeros: its type
    // decides the type of slot 0, its value is not taken over.
    SParam<Vec4d> driven(nullptr, Vec4d(1, 1, 1, 1));
    node->SetOverriddenParam(&driven);
    ASSERT_NE(node->params[0], nullptr);
    EXPECT_EQ(node->params[0]->name, k == kPow ? "Base" : "Value");
    EXPECT_EQ(node->params[0]->Type(), PTYPE_VEC4D);
    EXPECT_EQ(node->params[0]->GetBaseVec4d(), Vec4d(0, 0, 0, 0));
    // The request for a four-component vector must leave the exponent a plain double.
    if (k == kPow) {
      EXPECT_EQ(node->params[1]->Type(), PTYPE_DOUBLE);
    }
  }
}

// One constant input and its expected result, both written as text in the form of the given type.
struct Case {
  Kind node;
  PTYPE type;
  const char *in;
  const char *exponent;  // FPow only; null keeps 2.0
  const char *expected;
};
// Int results are truncated towards zero: 2 to the 0.5 is 1.41 and gives 1. 65536 squared is 2^32
// and stops at 2147483647, whereas the square node wraps: 46341 squared is 2147488281, less 2^32
// is -2147479015. The root hands a negative component back unchanged, so "4 -4 9" gives "2 -4 3".
const Case kCases[] = {
    // power
    {kPow, PTYPE_DOUBLE, "3", nullptr, "9"},
    {kPow, PTYPE_DOUBLE, "16", "0.5", "4"},
    {kPow, PTYPE_INT, "2", "0.5", "1"},
    {kPow, PTYPE_DOUBLE, "-8", "1.5", "nan"},
    {kPow, PTYPE_DOUBLE, "-8", "3", "-512"},
    {kPow, PTYPE_DOUBLE, "0", "-1", "inf"},
    {kPow, PTYPE_VEC2D, "3 -2", nullptr, "9 4"},
    {kPow, PTYPE_VEC3D, "1 2 3", "2", "1 4 9"},
    {kPow, PTYPE_VEC4D, "1 2 3 4", "2", "1 4 9 16"},
    {kPow, PTYPE_QUATERNION, "1 2 3 4", "2", "1 4 9 16"},  // all four components
    {kPow, PTYPE_COLOR, "0.5 0.25 2", "2", "0.25 0.0625 4"},
    {kPow, PTYPE_COLORA, "0.5 0.25 2 0.5", "2", "0.25 0.0625 4 0.25"},
    {kPow, PTYPE_STRING, "base text", "3", "base text"},
    // ints whose power has no int: defined ends of the range, 0 for NaN
    {kPow, PTYPE_INT, "65536", "2", "2147483647"},
    {kPow, PTYPE_INT, "-2", "31.0", "-2147483648"},
    {kPow, PTYPE_INT, "-2", "33", "-2147483648"},
    {kPow, PTYPE_INT, "-8", "0.5", "0"},
    // square
    {kSqr, PTYPE_INT, "46341", "", "-2147479015"},  // wraps in 32 bits
    {kSqr, PTYPE_INT, "-7", "", "49"},
    {kSqr, PTYPE_INT, "-2147483648", "", "0"},
    {kSqr, PTYPE_DOUBLE, "-3", "", "9"},
    {kSqr, PTYPE_VEC3D, "1 -2 3", "", "1 4 9"},
    {kSqr, PTYPE_VEC4D, "1 -2 3 0.5", "", "1 4 9 0.25"},
    {kSqr, PTYPE_COLOR, "0.5 -1 2", "", "0.25 1 4"},
    {kSqr, PTYPE_COLORA, "0.5 -1 2 0.5", "", "0.25 1 4 0.25"},
    {kSqr, PTYPE_STRING, "some text", "", "some text"},
    // square root
    {kSqrt, PTYPE_DOUBLE, "-4", "", "-4"},
    {kSqrt, PTYPE_DOUBLE, "16", "", "4"},
    {kSqrt, PTYPE_DOUBLE, "nan", "", "nan"},
    {kSqrt, PTYPE_INT, "10", "", "3"},
    {kSqrt, PTYPE_INT, "-9", "", "-9"},
    {kSqrt, PTYPE_INT, "2147483647", "", "46340"},
    {kSqrt, PTYPE_VEC2D, "4 -1", "", "2 -1"},
    {kSqrt, PTYPE_VEC3D, "4 -4 9", "", "2 -4 3"},
    {kSqrt, PTYPE_VEC4D, "4 -4 9 0", "", "2 -4 3 0"},
    {kSqrt, PTYPE_QUATERNION, "4 9 -1 16", "", "2 3 -1 4"},  // one by one
    {kSqrt, PTYPE_COLOR, "0.25 -0.25 1", "", "0.5 -0.25 1"},
    {kSqrt, PTYPE_COLORA, "0.25 -0.25 1 0.0625", "", "0.5 -0.25 1 0.25"},
    {kSqrt, PTYPE_STRING, "some text", "", "some text"},
};

TEST(FPow, ResultsOfEveryTypeInSingleAndBlockEvaluation) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(std::string(kNames[c.node]) + " type " + std::to_string(c.type) + ": " + c.in);
    // The square and root rows carry an empty, non-null exponent. It is replaced by null here, or
    // MakeWith would write to a slot 1 these nodes do not have.
    auto node = MakeWith(c.node, c.type, c.in, c.node == kPow ? c.exponent : nullptr);
    ExpectSingleAndBlock(*node, c.type, c.expected);
  }
}

// A quaternion is squared by quaternion multiplication, unlike the vectors and colours, which are
// squared component by component.
TEST(FPow, SquareOfAQuaternionIsItsProductWithItself) {
  auto node = MakeWith(kSqr, PTYPE_QUATERNION, "1 2 3 4");
  const Quaternion q(1, 2, 3, 4);
  ExpectSingleAndBlock<Quaternion>(*node, q * q);
  // Shows that the two rules differ for this input; otherwise the check above could not tell them
  // apart.
  EXPECT_FALSE(SameValue(q * q, Quaternion(1, 4, 9, 16)));
}

// The root passes -0 through with its sign. Since -0 == 0.0 holds, the equality check alone would
// accept either zero, and signbit has to decide.
TEST(FPow, SquareRootKeepsTheSignOfNegativeZero) {
  auto node = MakeWith(kSqrt, PTYPE_DOUBLE, "-0");
  double v = 1;
  node->Eval(v, Ctx());
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(std::signbit(v));
}

TEST(FPow, IntFormsTruncateADoubleInputFirst) {
  // The single int forms read a double and truncate it; the square and root
  // then work on the int.
  struct IntCase {
    Kind node;
    const char *in;
    int expected;
  };
  // Traced: -3.9 becomes -3 and squares to 9. 3e9 stops at 2147483647, whose square is 2^62 - 2^32
  // + 1, leaving 1 in the low 32 bits. The power truncates last: 2.5 squared is 6.25 and gives 6,
  // where truncating first would give 4.
  const IntCase cases[] = {
      {kSqr, "-3.9", 9}, {kSqr, "3e9", 1},  // the int range's end, squared with wrap-around
      {kSqr, "nan", 0},  {kSqrt, "10.9", 3}, {kSqrt, "-9.5", -9}, {kPow, "2.5", 6},  // the power of the double: 6.25
  };
  for (const IntCase &c : cases) {
    SCOPED_TRACE(std::string(kNames[c.node]) + " " + c.in);
    auto node = MakeWith(c.node, PTYPE_DOUBLE, c.in);
    // Starts at a value no case expects, so a call that writes nothing is noticed, also where 0 is
    // the answer.
    int v = -1;
    node->Eval(v, Ctx());
    EXPECT_EQ(v, c.expected);
  }
}

// A text request returns the base text, so the exponent's generator must stay untouched in both
// forms; its two counters prove it.
TEST(FPow, TextDoesNotReadTheExponent) {
  FPow node;
  node.CreateDefaultParameter(0, PTYPE_STRING);
  node.params[0]->Set(std::string("abc"), Ctx());
  RampSource exponent(3);
  node.params[1]->SetFunction(&exponent);
  ExpectSingleAndBlock<std::string>(node, "abc");
  EXPECT_EQ(exponent.evals, 0);
  EXPECT_EQ(exponent.blockEvals, 0);
}

// Drives base and exponent with ramps, so that a block which reused one exponent for several
// elements would differ from the single evaluations.
TEST(FPow, EveryBlockElementHasItsOwnExponent) {
  for (PTYPE t : kAllTypes) {
    SCOPED_TRACE(t);
    FPow node;
    RampSource base(0.5), exponent(1.25);
    std::unique_ptr<Param> target(NewDefaultParameter(nullptr, t, 1, "target"));
    // Connecting comes first: it gives the node its slot 0 in the type of the target, and the
    // lines below use that slot.
    ConnectGenerator(target.get(), &node);
    node.params[0]->SetFunction(&base);
    node.params[1]->SetFunction(&exponent);
    // Taken before any evaluation, as the reference for the scratch checks below.
    const int depth = globalCore->memStack.Depth();
    // Ints cannot be compared with Eval, which truncates only the finished power. A base of 2.5
    // squared gives 6 there, but 4 in a block that reads the base as 2.
    if (t == PTYPE_INT) {
      // The block reads the base as ints; compare with the rule itself.
      std::vector<FunContext> ctx = Contexts(6);
      int block[6];
      node.SIMDEval(block, ctx.data(), 3, 2);
      // The scratch used inside the call must be released again when it returns.
      EXPECT_EQ(globalCore->memStack.Depth(), depth);
      for (int i = 0; i < 6; ++i) {
        int b;
        double e;
        base.Eval(b, &ctx[i]);
        exponent.Eval(e, &ctx[i]);
        EXPECT_EQ(block[i], paramconv::Trunc(std::pow(static_cast<double>(b), e))) << i;
      }
    } else {
      ExpectBlockMatchesSingle(node, t);
    }
    // One call for the whole block, not one per element; text makes none.
    EXPECT_EQ(exponent.blockEvals, t == PTYPE_STRING ? 0 : 1);
    // The depth seen by the exponent's generator while it fills its block. The -1 is what the
    // source still shows when no block was asked of it.
    EXPECT_EQ(exponent.depthInBlock, t == PTYPE_STRING ? -1 : depth + 1);  // one scratch array
    ExpectEmptyBlocksWriteNothing(node, t);
    // Takes the node out of the target while both still exist.
    target->SetFunction(nullptr);
  }
}

// With a single input, the block can be read straight into the output and changed there.
TEST(FPow, SquareAndRootTakeNoScratch) {
  for (Kind k : {kSqr, kSqrt}) {
    for (PTYPE t : kAllTypes) {
      if (t == PTYPE_INT) continue;  // single and block read ints differently
      SCOPED_TRACE(std::string(kNames[k]) + " type " + std::to_string(t));
      auto node = Make(k);
      RampSource input(2.5);
      std::unique_ptr<Param> target(NewDefaultParameter(nullptr, t, 1, "target"));
      ConnectGenerator(target.get(), node.get());
      node->params[0]->SetFunction(&input);
      const int depth = globalCore->memStack.Depth();
      ExpectBlockMatchesSingle(*node, t);
      // An unchanged depth during the input's block call means that no temporary array was taken
      // for it.
      EXPECT_EQ(input.depthInBlock, depth);
      target->SetFunction(nullptr);
    }
  }
}

// The node sits between a user and an input, so deletion has to clear links in both directions:
// the user's pointer to its generator and the input's list of driven parameters.
TEST(FPow, DeletedNodeLeavesNoReferenceBehind) {
  for (Kind k : {kPow, kSqr, kSqrt}) {
    SCOPED_TRACE(kNames[k]);
    RampSource input;
    FAdd user;
    user.CreateDefaultParameter(0, PTYPE_DOUBLE);
    auto node = Make(k);
    ConnectGenerator(user.params[0], node.get());
    node->params[0]->SetFunction(&input);
    // Deleted while user and input are still alive, since both are inspected afterwards.
    node.reset();
    EXPECT_EQ(user.params[0]->generator, nullptr);
    EXPECT_TRUE(input.DrivenParams().empty());
  }
}

// Powers of positive bases are bounded; a negative base has no real power
// in general, nor a driven exponent a bound; the root has no rate where
// its input reaches zero.
TEST(FPow, BoundsHoldOverBallsWhereTheyCanBeGiven) {
  // A wave is given as centre, amplitude and direction, so {3, 1, ...} runs from 2 to 4.
  struct Case {
    Kind kind;
    WaveSource::Wave wave;
    const char *exponent;  // null: the default, or a driven one for "driven"
    nodebound::Expect expect;
  };
  // 0.2 +- 1.5 runs from -1.3 to 1.7. The power 2.5 therefore has no bound there, but the power 0
  // does, and the square does too. The root gives only an interval on that wave because it passes
  // zero, yet has a rate on -4 +- 0.5, where it returns its input unchanged.
  const Case table[] = {
      {kPow, {3, 1, {0.2, 0, 0.1}}, "2.5", nodebound::kRate},
      {kPow, {0.5, 0.3, {0, 0.3, 0}}, "-1.5", nodebound::kRate},
      {kPow, {1, 0.9, {0.4, 0.2, 0}}, "0.5", nodebound::kRate},
      {kPow, {0.2, 1.5, {0.1, 0.1, 0.1}}, "2.5", nodebound::kNothing},
      {kPow, {0.2, 1.5, {0.1, 0.1, 0.1}}, "0", nodebound::kRate},
      {kPow, {3, 1, {0.2, 0, 0.1}}, "driven", nodebound::kNothing},
      {kSqr, {0.2, 1.5, {0.1, 0.1, 0.1}}, nullptr, nodebound::kRate},
      {kSqr, {-4, 0.5, {0, 0, 0.7}}, nullptr, nodebound::kRate},
      {kSqrt, {3, 1, {0.2, 0, 0.1}}, nullptr, nodebound::kRate},
      {kSqrt, {0.2, 1.5, {0.1, 0.1, 0.1}}, nullptr, nodebound::kInterval},
      {kSqrt, {-4, 0.5, {0, 0, 0.7}}, nullptr, nodebound::kRate},
  };
  for (const Case &c : table) {
    for (int components : {1, 3}) {
      SCOPED_TRACE(std::string(kNames[c.kind]) + " of " + std::to_string(c.wave.c) + " +- " + std::to_string(c.wave.A) +
                   " to " + (c.exponent ? c.exponent : "-") + ", " + std::to_string(components));
      auto node = Make(c.kind);
      WaveSource in(c.wave), exponent({2, 0.5, {0.1, 0, 0}});
      nodebound::Drive(*node, {&in}, components);
      // "driven" is a marker word, not a value: it connects the second wave, which runs from 1.5
      // to 2.5, in place of a constant exponent.
      if (c.exponent && std::string(c.exponent) == "driven") {
        node->params[1]->SetFunction(&exponent);
      } else if (c.exponent) {
        node->params[1]->Set(std::string(c.exponent), Ctx());
      }
      nodebound::ExpectBound(*node, components, c.expect);
    }
  }
}

}  // namespace
