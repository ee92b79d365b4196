/*
 * Two nodes are tested here, one handing on the smaller and one the larger of two inputs, with the
 * cases spread over both. Inputs do not exist in a new node, so a test first has them made, by
 * hand, by MakeWith or from a connected parameter, and then gives them texts or generators.
 * Results are read through Eval for one sample and through SIMDEval for a block, because the two
 * can differ, as they do for texts. Generators that count their calls and note the depth of the
 * core's memory stack show which inputs were read, and when.
 */
#include "FMin.h"

#include <gtest/gtest.h>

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

// The values index kNames, so both lists must keep the same order.
enum Kind { kMin, kMax };
const char *const kNames[] = {"Min", "Max"};

// The node comes back with both params still null; a caller has to create them before it touches
// them.
std::unique_ptr<PolyFunction> Make(Kind k) {
  if (k == kMin) return std::make_unique<FMin>();
  return std::make_unique<FMax>();
}

// Both inputs get the same type t. Set reads the text according to that type, so "1 8" fills a
// Vec2d with 1 and 8.
std::unique_ptr<PolyFunction> MakeWith(Kind k, PTYPE t, const char *a, const char *b) {
  auto node = Make(k);
  node->CreateDefaultParameter(0, t);
  node->CreateDefaultParameter(1, t);
  node->params[0]->Set(std::string(a), Ctx());
  node->params[1]->Set(std::string(b), Ctx());
  return node;
}

TEST(FMin, InputsAreMadeOnDemandWithoutAValue) {
  for (Kind k : {kMin, kMax}) {
    SCOPED_TRACE(kNames[k]);
    auto node = Make(k);
    ASSERT_EQ(node->numParams, 2);
    EXPECT_EQ(node->params[0], nullptr);
    EXPECT_EQ(node->params[1], nullptr);
    EXPECT_EQ(node->Name(), kNames[k]);
    // A null parameter gives no type to copy, so the inputs must stay unmade.
    node->SetOverriddenParam(nullptr);
    EXPECT_EQ(node->params[0], nullptr);

    // The driven parameter lends its type but not its value: the inputs become Vec2d, yet (4, 4)
    // must not turn up in them.
    SParam<Vec2d> driven(nullptr, Vec2d(4, 4));
    node->SetOverriddenParam(&driven);
    const char *names[2][2] = {{"Min Value 1", "Min Value 2"}, {"Max Value 1", "Max Value 2"}};
    std::unique_ptr<Param> fresh(NewDefaultParameter(nullptr, PTYPE_VEC2D, 1, "x"));
    for (int i = 0; i < 2; ++i) {
      ASSERT_NE(node->params[i], nullptr);
      EXPECT_EQ(node->params[i]->name, names[k][i]);
      EXPECT_EQ(node->params[i]->Type(), PTYPE_VEC2D);
      EXPECT_TRUE(node->params[i]->IsIdentical(fresh.get()));
    }
    // Inputs that exist are kept. Neither an int parameter nor a direct request for int may
    // replace them, and index 2, past the two inputs, must be ignored. Comparing the pointer also
    // catches a replacement of the same type.
    Param *kept = node->params[0];
    SParam<int> other(nullptr, 1);
    node->SetOverriddenParam(&other);
    node->CreateDefaultParameter(0, PTYPE_INT);
    node->CreateDefaultParameter(2, PTYPE_INT);
    EXPECT_EQ(node->params[0], kept);
    EXPECT_EQ(node->params[0]->Type(), PTYPE_VEC2D);
  }
}

// Values are kept as texts so that one table can hold numbers, vectors, quaternions and colours.
struct Case {
  Kind node;
  PTYPE type;
  const char *a;  // input 0
  const char *b;  // input 1
  const char *expected;
};
// Components are compared one by one, and the first input wins only if the comparison holds. With
// NaN it never does, so the second comes out: min of "1 5 nan 0" and "2 4 3 nan" is 1, 4, 3, nan.
// Quaternion results are then divided by their length: max gives 1 1 1 1, length 2, hence four
// times 0.5. Min of "1 0 0 0" and "0 1 0 0" is all zeros, and 0 / 0 gives four NaNs.
const Case kCases[] = {
    {kMin, PTYPE_INT, "3", "5", "3"},
    {kMax, PTYPE_INT, "3", "5", "5"},
    {kMin, PTYPE_INT, "-2147483648", "2147483647", "-2147483648"},
    {kMax, PTYPE_INT, "-2147483648", "2147483647", "2147483647"},
    {kMin, PTYPE_DOUBLE, "1.5", "-2", "-2"},
    {kMax, PTYPE_DOUBLE, "1.5", "-2", "1.5"},
    {kMin, PTYPE_DOUBLE, "nan", "1", "1"},
    {kMin, PTYPE_DOUBLE, "1", "nan", "nan"},
    {kMax, PTYPE_DOUBLE, "nan", "1", "1"},
    {kMax, PTYPE_DOUBLE, "1", "nan", "nan"},
    {kMin, PTYPE_VEC2D, "1 8", "2 -8", "1 -8"},
    {kMax, PTYPE_VEC2D, "1 8", "2 -8", "2 8"},
    {kMin, PTYPE_VEC3D, "1 5 3", "2 4 3", "1 4 3"},
    {kMax, PTYPE_VEC3D, "1 5 3", "2 4 3", "2 5 3"},
    {kMin, PTYPE_VEC4D, "1 5 nan 0", "2 4 3 nan", "1 4 3 nan"},
    {kMax, PTYPE_VEC4D, "1 5 nan 0", "2 4 3 nan", "2 5 3 nan"},
    {kMin, PTYPE_QUATERNION, "0.5 0.5 0.5 0.5", "1 1 1 1", "0.5 0.5 0.5 0.5"},
    {kMax, PTYPE_QUATERNION, "0.5 0.5 0.5 0.5", "1 1 1 1", "0.5 0.5 0.5 0.5"},
    {kMin, PTYPE_QUATERNION, "1 0 0 0", "0 1 0 0", "nan nan nan nan"},
    {kMin, PTYPE_COLOR, "0.25 0.5 0.75", "0.5 0.5 0.5", "0.25 0.5 0.5"},
    {kMax, PTYPE_COLOR, "0.25 0.5 0.75", "0.5 0.5 0.5", "0.5 0.5 0.75"},
    {kMin, PTYPE_COLORA, "0.25 0.5 0.75 1", "0.5 0.5 0.5 0", "0.25 0.5 0.5 0"},
    {kMax, PTYPE_COLORA, "0.25 0.5 0.75 1", "0.5 0.5 0.5 0", "0.5 0.5 0.75 1"},
};

TEST(FMin, ResultsOfEveryTypeInSingleAndBlockEvaluation) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(std::string(kNames[c.node]) + " type " + std::to_string(c.type) + ": " + c.a + " , " + c.b);
    auto node = MakeWith(c.node, c.type, c.a, c.b);
    ExpectSingleAndBlock(*node, c.type, c.expected);
  }
}

TEST(FMin, EqualZerosGiveTheSecondInput) {
  // -0.0 and 0.0 compare equal, so the second input's zero comes out.
  for (Kind k : {kMin, kMax}) {
    auto node = MakeWith(k, PTYPE_DOUBLE, "-0", "0");
    // Starting at -1 makes a result that was never written fail the comparison with zero.
    double v = -1;
    node->Eval(v, Ctx());
    EXPECT_EQ(v, 0.0);
    // EXPECT_EQ treats both zeros as equal, so the sign bit has to tell which input came out.
    EXPECT_FALSE(std::signbit(v)) << kNames[k];
    auto swapped = MakeWith(k, PTYPE_DOUBLE, "0", "-0");
    swapped->Eval(v, Ctx());
    EXPECT_TRUE(std::signbit(v)) << kNames[k];
  }
}

// A single sample compares texts byte by byte: "ab" is a prefix of "abc" and so the smaller. The
// byte C3 is 195 unsigned and sorts after z, which is 122; as a signed char it would be negative
// and sort before it. A block does not compare: for min of "abc" and "ab", Eval gives "ab" but the
// four block entries are "abc".
TEST(FMin, TextsCompareInSingleSamplesButABlockGivesTheFirstInput) {
  struct TextCase {
    Kind node;
    const char *a, *b, *single;
  };
  const TextCase cases[] = {
      {kMin, "abc", "ab", "ab"},           {kMax, "apple", "banana", "banana"}, {kMin, "apple", "banana", "apple"},
      {kMax, "abc", "ab", "abc"},          {kMin, "\xC3\xA9", "z", "z"},  // bytes compare unsigned
      {kMax, "\xC3\xA9", "z", "\xC3\xA9"},
  };
  for (const TextCase &c : cases) {
    SCOPED_TRACE(std::string(kNames[c.node]) + " " + c.a + " , " + c.b);
    auto node = MakeWith(c.node, PTYPE_STRING, c.a, c.b);
    std::string single;
    node->Eval(single, Ctx());
    EXPECT_EQ(single, c.single);
    std::vector<FunContext> ctx = Contexts(4);
    std::vector<std::string> block(4);
    node->SIMDEval(block.data(), ctx.data(), 2, 2);
    for (const std::string &s : block) EXPECT_EQ(s, c.a);
  }
}

// ---- an input driven by an inactive generator drops out ----

TEST(FMin, AnInputDrivenByAnInactiveGeneratorGivesTheOtherInputsValue) {
  // The generated values are mostly below the plain ones, so a min that still compared them would
  // show it: -100 against 7 would win. For max the plain value wins anyway, and there the count of
  // evaluations reveals a read.
  struct DropCase {
    PTYPE type;
    const char *plain;      // the other input's value
    const char *generated;  // what the switched-off generator would give
  };
  const DropCase cases[] = {
      {PTYPE_INT, "7", "-100"},
      {PTYPE_DOUBLE, "7.5", "-100"},
      {PTYPE_VEC3D, "1 2 3", "-9 -9 -9"},
      {PTYPE_QUATERNION, "1 1 1 1", "0 0 0 0"},  // passed on as given, not divided by its length
      {PTYPE_COLORA, "0.5 0.25 1 0.5", "0 0 0 0"},
      {PTYPE_STRING, "zzz", "aaa"},
  };
  for (Kind k : {kMin, kMax}) {
    for (const DropCase &c : cases) {
      // Each input takes its turn as the switched-off one; 1 - off is the index of the other.
      for (int off : {0, 1}) {
        SCOPED_TRACE(std::string(kNames[k]) + " type " + std::to_string(c.type) + " input " + std::to_string(off) +
                     " off");
        auto node = Make(k);
        node->CreateDefaultParameter(0, c.type);
        node->CreateDefaultParameter(1, c.type);
        FixedSource gen(c.generated);
        gen.SetActive(0);
        node->params[off]->SetFunction(&gen);
        node->params[1 - off]->Set(std::string(c.plain), Ctx());
        // WithType turns the runtime type into a C++ type, carried by the tag, so one body checks
        // the listed types.
        WithType(c.type, [&](auto tag) {
          using T = typename decltype(tag)::type;
          const T expected = Parse<T>(c.plain);
          T single{};
          node->Eval(single, Ctx());
          EXPECT_TRUE(NearValue(single, expected, 0)) << Show(single);
          std::vector<FunContext> ctx = Contexts(6);
          std::vector<T> block(6);
          // The block must hand back whatever it takes from the memory stack, so the depth
          // afterwards has to equal this one.
          const int depth = globalCore->memStack.Depth();
          node->SIMDEval(block.data(), ctx.data(), 3, 2);
          EXPECT_EQ(globalCore->memStack.Depth(), depth);
          // Texts in a block are input 0's whatever drives it.
          const bool textOfFirst = std::is_same_v<T, std::string>;
          // With input 0 switched off, a block of texts still holds the generator's "aaa", read in
          // one block call, while the single sample gives "zzz". With input 1 off, input 0 is the
          // plain text and both agree.
          const T blockExpected = textOfFirst && off == 0 ? Parse<T>(c.generated) : expected;
          for (const T &v : block) EXPECT_TRUE(NearValue(v, blockExpected, 0)) << Show(v);
          EXPECT_EQ(gen.evals, 0);  // the dropped input is not read
          EXPECT_EQ(gen.blockEvals, textOfFirst && off == 0 ? 1 : 0);
        });
      }
    }
  }
}

TEST(FMin, ActiveGeneratorsAreCombined) {
  // Both driven by active generators: a plain comparison, in single and block.
  for (Kind k : {kMin, kMax}) {
    auto node = Make(k);
    node->CreateDefaultParameter(0, PTYPE_VEC2D);
    node->CreateDefaultParameter(1, PTYPE_VEC2D);
    // Each generator wins one component for either node, so passing on a whole vector would fail:
    // min takes 1 from g0 and -3 from g1, max takes 5 and 9.
    FixedSource g0("1 9"), g1("5 -3");
    node->params[0]->SetFunction(&g0);
    node->params[1]->SetFunction(&g1);
    ExpectSingleAndBlock(*node, PTYPE_VEC2D, k == kMin ? "1 -3" : "5 9");
  }
}

// The depth each source sees shows the order of work: the first input is read before anything is
// taken from the stack, the second with one array on it. Taking the array earlier would raise the
// first depth by one.
TEST(FMin, BlockReadsTheFirstInputBeforeTakingItsScratchArray) {
  for (Kind k : {kMin, kMax}) {
    for (PTYPE t : kAllTypes) {
      // Texts are left out because their block takes input 0 and compares nothing.
      if (t == PTYPE_STRING) continue;
      SCOPED_TRACE(std::string(kNames[k]) + " type " + std::to_string(t));
      auto node = Make(k);
      RampSource first(1.5), second(-0.5);
      std::unique_ptr<Param> target(NewDefaultParameter(nullptr, t, 1, "target"));
      // Connecting the node to a parameter of type t also makes its inputs, which is why they can
      // be used on the next lines without being created.
      ConnectGenerator(target.get(), node.get());
      node->params[0]->SetFunction(&first);
      node->params[1]->SetFunction(&second);
      const int depth = globalCore->memStack.Depth();
      ExpectBlockMatchesSingle(*node, t);
      EXPECT_EQ(first.blockEvals, 1);
      EXPECT_EQ(first.depthInBlock, depth);
      EXPECT_EQ(second.blockEvals, 1);
      EXPECT_EQ(second.depthInBlock, depth + 1);
      target->SetFunction(nullptr);
    }
  }
}

TEST(FMin, EmptyBlocksWriteNothing) {
  for (Kind k : {kMin, kMax}) {
    for (PTYPE t : kAllTypes) {
      SCOPED_TRACE(std::string(kNames[k]) + " type " + std::to_string(t));
      auto node = MakeWith(k, t, "1", "2");
      ExpectEmptyBlocksWriteNothing(*node, t);
    }
  }
}

// ---- activation ----

TEST(FMin, ActivationRule) {
  // The node goes inactive only when both inputs are driven by inactive generators. A plain value
  // keeps it active, and so does an input that was never made, even beside an inactive generator.
  enum Input { kEmpty, kPlain, kActiveGen, kInactiveGen };
  struct ActCase {
    Input first, second;
    int active;
  };
  const ActCase cases[] = {
      {kInactiveGen, kInactiveGen, 0}, {kInactiveGen, kPlain, 1},     {kPlain, kInactiveGen, 1},
      {kInactiveGen, kActiveGen, 1},   {kActiveGen, kInactiveGen, 1}, {kActiveGen, kActiveGen, 1},
      {kInactiveGen, kEmpty, 1},       {kEmpty, kEmpty, 1},
  };
  for (Kind k : {kMin, kMax}) {
    for (const ActCase &c : cases) {
      SCOPED_TRACE(std::string(kNames[k]) + " " + std::to_string(c.first) + "/" + std::to_string(c.second));
      auto node = Make(k);
      RampSource g0, g1;
      RampSource *gens[2] = {&g0, &g1};
      Input in[2] = {c.first, c.second};
      for (int i = 0; i < 2; ++i) {
        if (in[i] == kEmpty) continue;
        node->CreateDefaultParameter(i, PTYPE_DOUBLE);
        if (in[i] == kPlain) continue;
        node->params[i]->SetFunction(gens[i]);
        gens[i]->SetActive(in[i] == kActiveGen ? 1 : 0);
      }
      // The outcome must not depend on the index passed to Update, whether it is -1, one of the
      // two inputs, or 5, which is past them.
      for (int index : {-1, 0, 1, 5}) {
        // The flag starts at the opposite of the expected value, so an Update that leaves it alone
        // fails: for an expected 1 it starts at 0.
        node->SetActive(1 - c.active);
        node->Update(index, Ctx());
        EXPECT_EQ(node->IsActive(), c.active) << "index " << index;
      }
    }
  }
}

// The bound of the smaller or larger of two waves holds its values and
// rates over balls, in a number and in three components.
TEST(FMin, BoundsHoldOverBalls) {
  for (Kind k : {kMin, kMax}) {
    for (const nodebound::Pair &p : nodebound::kPairs) {
      for (int components : {1, 3}) {
        SCOPED_TRACE(std::string(kNames[k]) + ", " + p.name + ", " + std::to_string(components));
        auto node = Make(k);
        WaveSource first = nodebound::FirstOf(p), second(p.b);
        nodebound::Drive(*node, {&first, &second}, components);
        nodebound::ExpectBound(*node, components, nodebound::kRate);
      }
    }
  }
}

}  // namespace
