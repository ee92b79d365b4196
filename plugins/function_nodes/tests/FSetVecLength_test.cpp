/*
 * Tests a node that rescales a vector to a requested length. Slot 0 holds the length and exists
 * from the start; slot 1 holds the vector and is null until it is requested with a type, after
 * which it keeps that type. A vector, quaternion or colour request reads both slots and scales one
 * by the other, while a number or text request is answered from the length alone. Sources that
 * count their calls and record the scratch stack depth show which slots an evaluation reads and
 * whether it needs temporary memory.
 */
#include "FSetVecLength.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "NodeBoundCheck.h"
#include "NodeCheck.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

using namespace nodecheck;

namespace {

// Builds a node with constant inputs. The length can be set at once, but the vector slot must be
// created before its text is assigned.
std::unique_ptr<FSetVecLength> LengthOf(double length, PTYPE t, const char *vector) {
  auto node = std::make_unique<FSetVecLength>();
  node->params[0]->Set(length, Ctx());
  node->CreateDefaultParameter(1, t);
  node->params[1]->Set(std::string(vector), Ctx());
  return node;
}

// Without a vector slot the node must still answer, with its default length of 1. Text has to
// equal the length parameter's own string, so the test asks that parameter instead of fixing a
// number format.
TEST(FSetVecLength, ANewNodeAnswersItsLength) {
  FSetVecLength node;
  EXPECT_EQ(node.params[1], nullptr);
  ExpectSingleAndBlock<double>(node, 1.0);
  ExpectSingleAndBlock<int>(node, 1);
  std::string text;
  node.params[0]->Set(2.5, Ctx());
  node.Eval(text, Ctx());
  EXPECT_EQ(text, node.params[0]->GetString(Ctx()));
  ExpectSingleAndBlock<std::string>(node, text);
}

// One length and vector, with the result expected in the given type.
struct Case {
  double length;
  PTYPE type;
  const char *vector;
  const char *expected;
};
// The factor is the wanted length over the present one: "3 4" has length 5, so length 2 scales by
// 0.4 and gives "1.2 1.6". "1 1 1 1" has length 2, so length 10 scales by 5. The int and double
// rows return the length and ignore the vector text.
const Case kCases[] = {
    {2, PTYPE_VEC2D, "3 4", "1.2 1.6"},
    {2, PTYPE_VEC3D, "3 4 0", "1.2 1.6 0"},
    {10, PTYPE_VEC4D, "1 1 1 1", "5 5 5 5"},
    {10, PTYPE_QUATERNION, "0 3 0 4", "0 6 0 8"},
    {10, PTYPE_COLOR, "3 0 4", "6 0 8"},
    {1, PTYPE_COLORA, "0 0 0 2", "0 0 0 1"},  // alpha counts in the length
    {-1, PTYPE_VEC2D, "0 5", "0 -1"},         // a negative length turns the vector round
    {2.5, PTYPE_INT, "3 4", "2"},
    {2.5, PTYPE_DOUBLE, "3 4", "2.5"},
    // a zero vector has no direction: it stays zero
    {3, PTYPE_VEC3D, "0 0 0", "0 0 0"},
    {3, PTYPE_QUATERNION, "0 0 0 0", "0 0 0 0"},
    {3, PTYPE_COLORA, "0 0 0 0", "0 0 0 0"},
};

TEST(FSetVecLength, ResultsOfEveryTypeInSingleAndBlockEvaluation) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(std::to_string(c.type) + ": " + c.vector + " to " + std::to_string(c.length));
    auto node = LengthOf(c.length, c.type, c.vector);
    // Factors such as 0.4 have no exact double form, so a small tolerance is allowed here.
    ExpectSingleAndBlock(*node, c.type, c.expected, 1e-15);
  }
}

// Gives the vector slot a counting source in the requested type, so any read of it would show.
TEST(FSetVecLength, ScalarAndTextRequestsNeverReadTheVector) {
  for (PTYPE t : {PTYPE_INT, PTYPE_DOUBLE, PTYPE_STRING}) {
    SCOPED_TRACE(t);
    FSetVecLength node;
    node.CreateDefaultParameter(1, t);
    RampSource vector(1), length(3.5);
    node.params[1]->SetFunction(&vector);
    node.params[0]->SetFunction(&length);
    const int depth = globalCore->memStack.Depth();
    // Runs the body with T as the C++ type that belongs to t, so one test covers int, double and
    // string.
    WithType(t, [&](auto tag) {
      using T = typename decltype(tag)::type;
      // A block is the length's own block in the asked type (for ints the
      // generator's int block, not a truncation of its doubles).
      std::vector<FunContext> ctx = Contexts(6);
      std::vector<T> block(6);
      node.SIMDEval(block.data(), ctx.data(), 3, 2);
      // The block call must leave the scratch stack as it found it.
      EXPECT_EQ(globalCore->memStack.Depth(), depth);
      for (int i = 0; i < 6; ++i) {
        T expected{};
        length.Eval(expected, &ctx[i]);
        EXPECT_TRUE(SameValue(block[i], expected)) << i << ": " << Show(block[i]);
      }
      // A single int is the length's double truncated.
      T v{}, expected{};
      node.Eval(v, &ctx[1]);
      // Only ints differ between the two forms: the single form truncates the length's double, the
      // block takes the source's own ints.
      if constexpr (std::is_same_v<T, int>) {
        double d;
        length.Eval(d, &ctx[1]);
        expected = paramconv::Trunc(d);
      } else {
        length.Eval(expected, &ctx[1]);
      }
      EXPECT_TRUE(SameValue(v, expected)) << Show(v);
    });
    // Neither the single nor the block form may have touched the vector.
    EXPECT_EQ(vector.evals + vector.blockEvals, 0);
    EXPECT_EQ(length.depthInBlock, depth);  // straight into the output
    // The sources are declared after the node and so are destroyed before it; the slots let go of
    // them first.
    node.params[0]->SetFunction(nullptr);
    node.params[1]->SetFunction(nullptr);
  }
}

// Both inputs vary along the block, so a factor computed once and reused would not match the
// single evaluations.
TEST(FSetVecLength, BlockRescalesEverySampleByItsOwnLength) {
  for (PTYPE t : {PTYPE_VEC2D, PTYPE_VEC3D, PTYPE_VEC4D, PTYPE_QUATERNION, PTYPE_COLOR, PTYPE_COLORA}) {
    SCOPED_TRACE(t);
    FSetVecLength node;
    RampSource vector(2.5), length(0.5);
    std::unique_ptr<Param> target(NewDefaultParameter(nullptr, t, 1, "target"));
    ConnectGenerator(target.get(), &node);
    node.params[1]->SetFunction(&vector);
    node.params[0]->SetFunction(&length);
    const int depth = globalCore->memStack.Depth();
    ExpectBlockMatchesSingle(node, t);
    // Each input sees exactly one more entry on the scratch stack than before the call, unlike the
    // number and text requests, which take none.
    EXPECT_EQ(vector.depthInBlock, depth + 1);
    EXPECT_EQ(length.depthInBlock, depth + 1);
    ExpectEmptyBlocksWriteNothing(node, t);
    target->SetFunction(nullptr);
  }
}

// Once made, the vector slot must survive later requests, or its value and its connected generator
// would be lost.
TEST(FSetVecLength, ASecondRequestForTheVectorKeepsTheFirst) {
  FSetVecLength node;
  node.CreateDefaultParameter(1, PTYPE_VEC2D);
  Param *first = node.params[1];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Vector");
  first->Set(Vec2d(3, 4), Ctx());
  RampSource g;
  first->SetFunction(&g);

  // Three attempts follow: another vector type, a driven parameter of another type, and a request
  // aimed at slot 0. The pointer, type, stored value and generator checked below must come through
  // unchanged.
  node.CreateDefaultParameter(1, PTYPE_VEC3D);
  SParam<Color> driven(nullptr, Color());
  node.SetOverriddenParam(&driven);
  node.CreateDefaultParameter(0, PTYPE_VEC3D);  // never the length
  EXPECT_EQ(node.params[1], first);
  EXPECT_EQ(first->Type(), PTYPE_VEC2D);
  // The stored value is still there underneath the connected generator.
  EXPECT_EQ(first->GetBaseVec2d(), Vec2d(3, 4));
  EXPECT_EQ(first->generator, &g);
  EXPECT_EQ(node.params[0]->Type(), PTYPE_DOUBLE);
  first->SetFunction(nullptr);
}

// An inactive length source must not make the node itself inactive after an update.
TEST(FSetVecLength, UpdateLeavesTheNodeActive) {
  FSetVecLength node;
  RampSource g;
  g.SetActive(0);
  node.params[0]->SetFunction(&g);
  node.Update(-1, Ctx());
  EXPECT_EQ(node.IsActive(), 1);
  node.params[0]->SetFunction(nullptr);
}

// Vectors clear of 0 and through it, lengths fixed and driven; a number is
// the length's own bound.
TEST(FSetVecLength, BoundsHoldOverBalls) {
  using W = WaveSource::Wave;
  // Holds one wave for the length and one for each of up to four components. With "clear of 0" the
  // first component runs from 2 to 4, with "close to 0" from 0.1 to 1.1. With "through 0" the
  // components swing between -1 and 1, where the direction can change abruptly and only an
  // interval is expected. An amplitude of 0 makes a fixed length.
  struct Case {
    const char *name;
    W length;
    W v[4];
    nodebound::Expect expect;
  } cases[] = {
      {"clear of 0",
       {5, 2, {0.01, 0, 0.02}},
       {{3, 1, {0.01, 0, 0}}, {-4, 1, {0, 0.02, 0}}, {2, 0.5, {0, 0, 0.03}}, {1, 0.3, {0.01, 0.01, 0}}},
       nodebound::kRate},
      {"a fixed length, close to 0",
       {2, 0, {0, 0, 0}},
       {{0.6, 0.5, {0.03, 0, 0}}, {0.5, 0.4, {0, 0.02, 0}}, {0.4, 0.3, {0, 0, 0.01}}, {0.3, 0.2, {0.01, 0, 0}}},
       nodebound::kRate},
      {"through 0",
       {3, 1, {0.01, 0, 0}},
       {{0, 1, {0.01, 0, 0}}, {0, 1, {0, 0.02, 0}}, {0, 1, {0, 0, 0.03}}, {0, 1, {0.01, 0.01, 0}}},
       nodebound::kInterval},
  };
  for (const Case &c : cases) {
    for (int components : {1, 2, 3, 4}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(components));
      WaveSource length(c.length), vector(c.v[0], c.v[1], c.v[2], c.v[3]);
      FSetVecLength node;
      nodebound::Drive(node, {&length, &vector}, components);
      // One component means a plain number, which is the length itself, so it keeps its rate even
      // when the vector passes through 0.
      nodebound::ExpectBound(node, components, components == 1 ? nodebound::kRate : c.expect);
      // Both sources go out of scope before the node does, so they are disconnected first.
      node.params[0]->SetFunction(nullptr);
      node.params[1]->SetFunction(nullptr);
    }
  }
}

}  // namespace
