/*
 * Checks the add, subtract, multiply and divide nodes side by side, mostly by running one table of
 * cases over the four kinds. The nodes start without inputs; these are made later, in the type of
 * the parameter the node drives or on request, and then hold plain values or generators. Results
 * are compared between single and block evaluation, and the depth of the core's shared memory
 * stack is watched around and inside block calls. Later tests cover activation, deletion, saving
 * with loading, and bounds.
 */
#include "FArithmetic.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Core.h"
#include "Electrician.h"
#include "MoreFuncPlugs.h"
#include "NodeBoundCheck.h"
#include "ObjectStream.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

namespace {

// The enumerators index kNodeNames, so both lists must keep the same order. The names are also
// compared with what Name() returns, so they are more than trace labels.
enum NodeKind { kAdd, kSubtract, kMultiply, kDivide };
const char *const kNodeNames[] = {"Add", "Subtract", "Multiply", "Divide"};

// Gives a fresh node owned by the caller, with both input slots still null. Tests have to make the
// inputs before they set values or generators on them.
std::unique_ptr<PolyFunction> MakeNode(NodeKind k) {
  switch (k) {
    case kAdd:
      return std::make_unique<FAdd>();
    case kSubtract:
      return std::make_unique<FSubtract>();
    case kMultiply:
      return std::make_unique<FMultiply>();
    case kDivide:
      return std::make_unique<FDivide>();
  }
  return nullptr;
}

FunContext *Ctx() { return &globalCore->defaultContext; }

// nx * ny contexts whose points differ per sample, some with zero components.
std::vector<FunContext> Contexts(int n) {
  std::vector<FunContext> c(static_cast<size_t>(n));
  // The formula puts zeros at different samples: sample 0 is (-2, 0, 0) and sample 2 is (0, 3,
  // 0.5). That brings varied signs and zero components into the block comparisons.
  for (int i = 0; i < n; ++i) c[i].point = Vec3d(i - 2, (i % 3) * 1.5, i * 0.25);
  return c;
}

// ---- inputs made on demand ----

struct MadeInputCase {
  NodeKind node;
  const char *first;
  const char *second;
  // The value that leaves the other operand unchanged when it stands second: x + 0, x - 0, x * 1
  // and x / 1.
  double madeValue;
};
const MadeInputCase kMadeInputs[] = {
    {kAdd, "Add 1", "Add 2", 0.0},
    {kSubtract, "Subtract 1", "Subtract 2", 0.0},
    {kMultiply, "Mult 1", "Mult 2", 1.0},
    {kDivide, "Divide 1", "Divide 2", 1.0},
};

// The first driven parameter settles the type of both inputs. A later call with another type must
// neither replace nor convert them, since values or generators may already hang on them.
TEST(FArithmetic, SetOverriddenParamMakesBothInputsInTheDrivenTypeOnce) {
  for (const MadeInputCase &c : kMadeInputs) {
    SCOPED_TRACE(kNodeNames[c.node]);
    auto node = MakeNode(c.node);
    ASSERT_EQ(node->numParams, 2);
    EXPECT_EQ(node->params[0], nullptr);
    EXPECT_EQ(node->params[1], nullptr);
    EXPECT_EQ(node->Name(), kNodeNames[c.node]);
    EXPECT_EQ(node->IsActive(), 1);

    // The 9s differ from both made values, 0 and 1, so an input that copied the driven value
    // instead of taking the node's default would be noticed.
    SParam<Vec3d> driven(nullptr, Vec3d(9, 9, 9));
    node->SetOverriddenParam(&driven);
    for (int i = 0; i < 2; ++i) {
      ASSERT_NE(node->params[i], nullptr);
      EXPECT_EQ(node->params[i]->Type(), PTYPE_VEC3D);
      EXPECT_EQ(node->params[i]->owner, node.get());
      EXPECT_EQ(node->params[i]->GetBaseVec3d(), Vec3d(c.madeValue, c.madeValue, c.madeValue));
    }
    EXPECT_EQ(node->params[0]->name, c.first);
    EXPECT_EQ(node->params[1]->name, c.second);

    // The pointers are kept to show that the second call leaves the same objects in place, not
    // equal new ones.
    Param *before0 = node->params[0], *before1 = node->params[1];
    SParam<int> other(nullptr, 3);
    node->SetOverriddenParam(&other);
    EXPECT_EQ(node->params[0], before0);
    EXPECT_EQ(node->params[1], before1);
    EXPECT_EQ(node->params[0]->Type(), PTYPE_VEC3D);
  }
}

// Without a driven parameter there is no type to make inputs in, so the call must leave the slots
// null.
TEST(FArithmetic, SetOverriddenParamWithNullMakesNoInput) {
  for (const MadeInputCase &c : kMadeInputs) {
    auto node = MakeNode(c.node);
    node->SetOverriddenParam(nullptr);
    EXPECT_EQ(node->params[0], nullptr);
    EXPECT_EQ(node->params[1], nullptr);
  }
}

TEST(FArithmetic, MadeInputsTakeTheDefaultThroughTheParametersOwnConversion) {
  // Every type: the made value is what Set(double) turns 0.0 or 1.0 into.
  for (const MadeInputCase &c : kMadeInputs) {
    for (PTYPE t : kAllTypes) {
      SCOPED_TRACE(std::string(kNodeNames[c.node]) + " type " + std::to_string(t));
      auto node = MakeNode(c.node);
      node->CreateDefaultParameter(0, t);
      ASSERT_NE(node->params[0], nullptr);
      EXPECT_EQ(node->params[0]->Type(), t);
      // A parameter of the same type, set from the same double, serves as the expected value. This
      // avoids writing down how a number spreads over the components of each type, which need not
      // be uniform, as with an alpha or a quaternion's w.
      std::unique_ptr<Param> reference(NewDefaultParameter(nullptr, t, 1, "x"));
      reference->Set(c.madeValue, Ctx());
      EXPECT_TRUE(node->params[0]->IsIdentical(reference.get()));
    }
  }
}

// Asking for input 1 alone leaves slot 0 null, so code that walks the inputs has to allow for one
// missing slot.
TEST(FArithmetic, CreateDefaultParameterMakesOnlyTheAskedInput) {
  FMultiply m;
  m.CreateDefaultParameter(1, PTYPE_DOUBLE);
  EXPECT_EQ(m.params[0], nullptr);
  ASSERT_NE(m.params[1], nullptr);
  EXPECT_EQ(m.params[1]->name, "Mult 2");
  EXPECT_EQ(m.params[1]->Type(), PTYPE_DOUBLE);
  EXPECT_EQ(m.params[1]->GetBaseDouble(), 1.0);

  Param *kept = m.params[1];
  // Only indices 0 and 1 exist, so 2 and -1 lie just outside the range on either side and must be
  // ignored.
  m.CreateDefaultParameter(2, PTYPE_DOUBLE);
  m.CreateDefaultParameter(-1, PTYPE_DOUBLE);
  m.CreateDefaultParameter(1, PTYPE_VEC2D);             // an input that exists is kept
  m.CreateDefaultParameter(0, static_cast<PTYPE>(42));  // no such type: nothing made
  EXPECT_EQ(m.params[0], nullptr);
  EXPECT_EQ(m.params[1], kept);
  EXPECT_EQ(m.params[1]->Type(), PTYPE_DOUBLE);
}

// ---- results from plain input values, single sample and block ----

struct ResultCase {
  NodeKind node;
  PTYPE type;
  // Operands and result are texts so that one table can serve all types. The operands go through
  // the parameter's own conversion from text, the result through Parse.
  const char *a;
  const char *b;
  const char *expected;
};
// Quaternions are written x y z w. The two unit products give +z for one order of the operands and
// -z for the other, which fixes the order as a times b. The quaternion quotient scales the divisor
// to unit length and multiplies by it, without inverting: 3 over 2 has the divisor reduced to 1
// and stays 3, and a divisor of -5 becomes -1 and flips the sign.
const ResultCase kResults[] = {
    // int (sums and products wrap; the smallest int over -1 is itself)
    {kAdd, PTYPE_INT, "40", "2", "42"},
    {kAdd, PTYPE_INT, "2147483647", "1", "-2147483648"},
    {kSubtract, PTYPE_INT, "5", "8", "-3"},
    {kSubtract, PTYPE_INT, "-2147483648", "1", "2147483647"},
    {kMultiply, PTYPE_INT, "-6", "7", "-42"},
    {kMultiply, PTYPE_INT, "65536", "65536", "0"},
    {kDivide, PTYPE_INT, "7", "2", "3"},
    {kDivide, PTYPE_INT, "-7", "2", "-3"},
    {kDivide, PTYPE_INT, "5", "0", "0"},
    {kDivide, PTYPE_INT, "-2147483648", "-1", "-2147483648"},
    {kDivide, PTYPE_INT, "9", "-1", "-9"},
    // double
    {kAdd, PTYPE_DOUBLE, "1.5", "2.25", "3.75"},
    {kSubtract, PTYPE_DOUBLE, "1.5", "2.25", "-0.75"},
    {kMultiply, PTYPE_DOUBLE, "1.5", "-4", "-6"},
    {kDivide, PTYPE_DOUBLE, "3", "4", "0.75"},
    {kDivide, PTYPE_DOUBLE, "3", "0", "0"},
    {kDivide, PTYPE_DOUBLE, "3", "-0", "0"},
    {kDivide, PTYPE_DOUBLE, "3", "nan", "nan"},  // a NaN divisor is not zero
    // vectors, component-wise; a zero divisor component gives 0
    {kAdd, PTYPE_VEC2D, "1 2", "0.5 -4", "1.5 -2"},
    {kSubtract, PTYPE_VEC2D, "1 2", "0.5 -4", "0.5 6"},
    {kMultiply, PTYPE_VEC2D, "1 2", "0.5 -4", "0.5 -8"},
    {kDivide, PTYPE_VEC2D, "1 2", "0 -4", "0 -0.5"},
    {kAdd, PTYPE_VEC3D, "1 2 3", "2 0 4", "3 2 7"},
    {kSubtract, PTYPE_VEC3D, "1 2 3", "2 0 4", "-1 2 -1"},
    {kMultiply, PTYPE_VEC3D, "1 2 3", "2 0 4", "2 0 12"},
    {kDivide, PTYPE_VEC3D, "1 2 3", "2 0 4", "0.5 0 0.75"},
    {kAdd, PTYPE_VEC4D, "1 2 3 4", "4 3 2 0", "5 5 5 4"},
    {kSubtract, PTYPE_VEC4D, "1 2 3 4", "4 3 2 0", "-3 -1 1 4"},
    {kMultiply, PTYPE_VEC4D, "1 2 3 4", "4 3 2 0", "4 6 6 0"},
    {kDivide, PTYPE_VEC4D, "1 2 3 4", "4 0.5 2 0", "0.25 4 1.5 0"},
    // quaternions: sums per component, product, and a times b at unit length
    {kAdd, PTYPE_QUATERNION, "1 2 3 4", "4 3 2 1", "5 5 5 5"},
    {kSubtract, PTYPE_QUATERNION, "1 2 3 4", "4 3 2 1", "-3 -1 1 3"},
    {kMultiply, PTYPE_QUATERNION, "1 0 0 0", "0 1 0 0", "0 0 1 0"},
    {kMultiply, PTYPE_QUATERNION, "0 1 0 0", "1 0 0 0", "0 0 -1 0"},
    {kDivide, PTYPE_QUATERNION, "0 0 0 3", "0 0 0 2", "0 0 0 3"},
    {kDivide, PTYPE_QUATERNION, "1 0 0 0", "0 0 0 -5", "-1 0 0 0"},
    {kDivide, PTYPE_QUATERNION, "1 2 3 4", "0 0 0 0", "0 0 0 0"},  // zero divisor gives 0
    // colours, alpha combined like the others
    {kAdd, PTYPE_COLOR, "0.25 0.5 0.75", "0.25 0.25 0.25", "0.5 0.75 1"},
    {kSubtract, PTYPE_COLOR, "0.25 0.5 0.75", "0.25 0.25 0.25", "0 0.25 0.5"},
    {kMultiply, PTYPE_COLOR, "0.25 0.5 0.75", "2 4 0", "0.5 2 0"},
    {kDivide, PTYPE_COLOR, "1 2 3", "2 0 4", "0.5 0 0.75"},
    {kAdd, PTYPE_COLORA, "0.25 0.5 0.75 0.5", "0.25 0.25 0.25 0.25", "0.5 0.75 1 0.75"},
    {kSubtract, PTYPE_COLORA, "0.25 0.5 0.75 0.5", "0.25 0.25 0.25 0.25", "0 0.25 0.5 0.25"},
    {kMultiply, PTYPE_COLORA, "0.25 0.5 0.75 0.5", "2 2 2 0.5", "0.5 1 1.5 0.25"},
    {kDivide, PTYPE_COLORA, "1 2 3 1", "2 0 4 0", "0.5 0 0.75 0"},
    // texts
    {kAdd, PTYPE_STRING, "ab", "cd", "abcd"},
    {kSubtract, PTYPE_STRING, "ab", "cd", "ab"},
    {kMultiply, PTYPE_STRING, "ab", "cd", "ab"},
    {kDivide, PTYPE_STRING, "ab", "cd", "ab"},
};

TEST(FArithmetic, ResultsOfEveryTypeInSingleAndBlockEvaluation) {
  for (const ResultCase &c : kResults) {
    SCOPED_TRACE(std::string(kNodeNames[c.node]) + " type " + std::to_string(c.type) + ": " + c.a + " , " + c.b);
    auto node = MakeNode(c.node);
    node->CreateDefaultParameter(0, c.type);
    node->CreateDefaultParameter(1, c.type);
    node->params[0]->Set(std::string(c.a), Ctx());
    node->params[1]->Set(std::string(c.b), Ctx());
    // WithType turns the runtime type into a compile-time one, so the matching overloads of Eval
    // and SIMDEval are picked for each row.
    WithType(c.type, [&](auto tag) {
      using T = typename decltype(tag)::type;
      const T expected = Parse<T>(c.expected);
      T single{};
      node->Eval(single, Ctx());
      EXPECT_TRUE(SameValue(single, expected)) << Show(single) << " expected " << Show(expected);

      // The inputs are plain values, so the differing points must not matter: all six samples have
      // to equal the one expected value.
      std::vector<FunContext> ctx = Contexts(6);
      T block[6];
      int depth = globalCore->memStack.Depth();
      node->SIMDEval(block, ctx.data(), 3, 2);
      // The block call must pop whatever it pushed; a leftover level would shift the stack for
      // later users.
      EXPECT_EQ(globalCore->memStack.Depth(), depth);
      for (const T &v : block) EXPECT_TRUE(SameValue(v, expected)) << Show(v) << " expected " << Show(expected);
    });
  }
}

// The dividend already has unit length, so twice it scales back to itself and the quotient becomes
// a * a, with w = 0.25 - 0.75 = -0.5 and 0.5 elsewhere. Multiplying by an inverse would give a
// plain 0.5 in w instead, so the test tells the two rules apart.
TEST(FArithmetic, DivideOfQuaternionsByTwiceTheDividendIsItsSquare) {
  FDivide d;
  d.CreateDefaultParameter(0, PTYPE_QUATERNION);
  d.CreateDefaultParameter(1, PTYPE_QUATERNION);
  Quaternion a(0.5, 0.5, 0.5, 0.5);
  d.params[0]->Set(a, Ctx());
  d.params[1]->Set(a * 2.0, Ctx());
  Quaternion q;
  d.Eval(q, Ctx());
  EXPECT_TRUE(SameValue(q, a * a)) << Show(q);
}

// ---- reading order of the divide node ----

TEST(FArithmetic, DivideReadsTheDividendOnlyForANonZeroIntOrDoubleDivisor) {
  struct Case {
    PTYPE type;
    double divisor;
    int dividendReads;
  };
  const Case cases[] = {
      {PTYPE_INT, 0.0, 0},    {PTYPE_DOUBLE, 0.0, 0}, {PTYPE_INT, 2.0, 1},
      {PTYPE_DOUBLE, 2.0, 1}, {PTYPE_VEC3D, 0.0, 1},  // other types read both inputs
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    FDivide d;
    RampSource dividend(5);
    d.CreateDefaultParameter(0, c.type);
    d.CreateDefaultParameter(1, c.type);
    d.params[0]->SetFunction(&dividend);
    // The double is converted to the parameter's type, so the same column serves the int, double
    // and vector rows.
    d.params[1]->Set(c.divisor, Ctx());
    WithType(c.type, [&](auto tag) {
      using T = typename decltype(tag)::type;
      T v{};
      d.Eval(v, Ctx());
    });
    EXPECT_EQ(dividend.evals, c.dividendReads);
  }
}

// For add, subtract and multiply the order is first, then second. Divide goes the other way round,
// because the divisor decides whether the dividend is needed at all.
TEST(FArithmetic, NodesReadTheFirstInputFirst) {
  // Each input's generator notes when it ran; the first must run before the second.
  struct Ordered : RampSource {
    using RampSource::RampSource;
    std::vector<int> *log = nullptr;
    // Only the double overload is logged, which is why the inputs below are made as doubles. The
    // seed, 1 or 2, identifies the source in the log.
    void Eval(double &o, FunContext *c) override {
      log->push_back(static_cast<int>(seed));
      RampSource::Eval(o, c);
    }
  };
  for (NodeKind k : {kAdd, kSubtract, kMultiply, kDivide}) {
    SCOPED_TRACE(kNodeNames[k]);
    std::vector<int> log;
    Ordered first(1), second(2);
    first.log = second.log = &log;
    auto node = MakeNode(k);
    node->CreateDefaultParameter(0, PTYPE_DOUBLE);
    node->CreateDefaultParameter(1, PTYPE_DOUBLE);
    node->params[0]->SetFunction(&first);
    node->params[1]->SetFunction(&second);
    double v;
    node->Eval(v, Ctx());
    // The log is compared as a whole, so a source evaluated twice would fail the test just as a
    // swapped order would.
    std::vector<int> expected = k == kDivide ? std::vector<int>{2, 1} : std::vector<int>{1, 2};
    EXPECT_EQ(log, expected);
  }
}

// ---- generator-driven inputs: block equals single, one scratch array per call ----

TEST(FArithmetic, BlockEqualsSingleSampleWithGeneratorInputsForEveryType) {
  for (NodeKind k : {kAdd, kSubtract, kMultiply, kDivide}) {
    for (PTYPE t : kAllTypes) {
      SCOPED_TRACE(std::string(kNodeNames[k]) + " type " + std::to_string(t));
      auto node = MakeNode(k);
      RampSource first(1.5), second(-0.5);
      std::unique_ptr<Param> target(NewDefaultParameter(nullptr, t, 1, "target"));
      // Connecting the node to a target makes its inputs in the target's type, so this has to come
      // before the sources are attached to params[0] and params[1].
      ConnectGenerator(target.get(), node.get());
      node->params[0]->SetFunction(&first);
      node->params[1]->SetFunction(&second);

      WithType(t, [&](auto tag) {
        using T = typename decltype(tag)::type;
        const int nx = 4, ny = 3, n = nx * ny;
        std::vector<FunContext> ctx = Contexts(n);
        std::vector<T> block(static_cast<size_t>(n));
        const int depth = globalCore->memStack.Depth();
        node->SIMDEval(block.data(), ctx.data(), nx, ny);
        EXPECT_EQ(globalCore->memStack.Depth(), depth);
        // The scratch array is taken before the inputs are read, and only one.
        const bool onlyFirstRead = std::is_same_v<T, std::string> && k != kAdd;
        EXPECT_EQ(first.blockEvals, 1);
        EXPECT_EQ(first.depthInBlock, onlyFirstRead ? depth : depth + 1);
        EXPECT_EQ(second.blockEvals, onlyFirstRead ? 0 : 1);
        if (!onlyFirstRead) {
          EXPECT_EQ(second.depthInBlock, depth + 1);
        }
        // Single evaluation at the same context is the reference, so this loop checks agreement
        // between the two paths, while the result table checks the values themselves.
        for (int i = 0; i < n; ++i) {
          T single{};
          node->Eval(single, &ctx[i]);
          EXPECT_TRUE(SameValue(block[i], single))
              << "sample " << i << ": " << Show(block[i]) << " vs " << Show(single);
        }
      });
      target->SetFunction(nullptr);
    }
  }
}

TEST(FArithmetic, GeneratorInputsCombineAsTheTableSays) {
  // One sample, generators with known values: the combination of the Part's table.
  FunContext c;
  c.point = Vec3d(3, 4, 2);
  RampSource first(1), second(-1);
  struct Case {
    NodeKind node;
    Vec3d expected;  // first (4, 3, 2), second (2, 5, -2)
  };
  // Worked per component from the two source values: the quotient is 4 / 2 = 2, 3 / 5 = 0.6 and 2
  // / -2 = -1, and the difference is 4 - 2 = 2, 3 - 5 = -2 and 2 - -2 = 4.
  const Case cases[] = {{kAdd, Vec3d(6, 8, 0)},
                        {kSubtract, Vec3d(2, -2, 4)},
                        {kMultiply, Vec3d(8, 15, -4)},
                        {kDivide, Vec3d(2, 0.6, -1)}};
  for (const Case &k : cases) {
    auto node = MakeNode(k.node);
    node->CreateDefaultParameter(0, PTYPE_VEC3D);
    node->CreateDefaultParameter(1, PTYPE_VEC3D);
    node->params[0]->SetFunction(&first);
    node->params[1]->SetFunction(&second);
    Vec3d v;
    node->Eval(v, &c);
    EXPECT_TRUE(SameValue(v, k.expected)) << kNodeNames[k.node] << ": " << Show(v);
  }
}

TEST(FArithmetic, EmptyBlocksWriteNothingAndLeaveTheStackAsItWas) {
  // Either side alone may be zero, and a negative side counts as empty too. Its product, -6, must
  // never reach an allocation, where it would turn into a huge unsigned size.
  const int shapes[][2] = {{0, 5}, {5, 0}, {0, 0}, {-3, 2}};
  for (NodeKind k : {kAdd, kSubtract, kMultiply, kDivide}) {
    for (PTYPE t : kAllTypes) {
      auto node = MakeNode(k);
      RampSource first(1), second(2);
      node->CreateDefaultParameter(0, t);
      node->CreateDefaultParameter(1, t);
      node->params[0]->SetFunction(&first);
      node->params[1]->SetFunction(&second);
      for (const auto &s : shapes) {
        SCOPED_TRACE(std::string(kNodeNames[k]) + " type " + std::to_string(t) + " " + std::to_string(s[0]) + "x" +
                     std::to_string(s[1]));
        WithType(t, [&](auto tag) {
          using T = typename decltype(tag)::type;
          T sentinel = Parse<T>("7 7 7 7");
          // Text gets a sentinel of its own, so that a write of an empty or numeric text would be
          // seen.
          if constexpr (std::is_same_v<T, std::string>) sentinel = "untouched";
          T out[2] = {sentinel, sentinel};
          FunContext ctx[2];
          const int depth = globalCore->memStack.Depth();
          // Depth counts the levels and BytesInUse the space, so together they catch both a
          // forgotten pop and one that gives back the wrong amount.
          const size_t bytes = globalCore->memStack.BytesInUse();
          node->SIMDEval(out, ctx, s[0], s[1]);
          EXPECT_EQ(globalCore->memStack.Depth(), depth);
          EXPECT_EQ(globalCore->memStack.BytesInUse(), bytes);
          EXPECT_TRUE(SameValue(out[0], sentinel));
          EXPECT_TRUE(SameValue(out[1], sentinel));
        });
      }
    }
  }
}

TEST(FArithmetic, TextBlockConstructsItsScratchTexts) {
  // Leave garbage where the scratch array will lie: texts that were not made
  // as objects would be assigned through wild pointers (a memory checker
  // reports it at once; natively it may or may not crash).
  {
    // The block is larger than the eight texts the node needs, so the scratch array pushed later
    // lands inside the filled bytes. Popping only lowers the stack; the test relies on the pattern
    // staying there.
    void *p = globalCore->memStack.Push(64 * sizeof(std::string));
    std::memset(p, 0xA5, 64 * sizeof(std::string));
    globalCore->memStack.Pop();
  }
  FAdd add;
  RampSource first(1), second(2);
  add.CreateDefaultParameter(0, PTYPE_STRING);
  add.CreateDefaultParameter(1, PTYPE_STRING);
  add.params[0]->SetFunction(&first);
  add.params[1]->SetFunction(&second);
  std::vector<FunContext> ctx = Contexts(8);
  std::vector<std::string> out(8);
  add.SIMDEval(out.data(), ctx.data(), 8, 1);
  // Assigning the joined texts to proper strings and comparing each sample shows that the scratch
  // objects were usable, not merely that nothing crashed.
  for (int i = 0; i < 8; ++i) {
    std::string a, b;
    first.Eval(a, &ctx[i]);
    second.Eval(b, &ctx[i]);
    EXPECT_EQ(out[i], a + b);
  }
}

TEST(FArithmetic, NestedBlocksUnwindInOrder) {
  // (g1 + g2) * g3: the inner node's scratch array sits on the outer one's.
  FAdd inner;
  FMultiply outer;
  RampSource g1(1), g2(2), g3(3);
  SParam<Vec2d> target(nullptr, Vec2d());
  // The connections are made from the outside in. The target gives outer its Vec2d inputs, and
  // outer's first input then gives inner its own; in the reverse order the slots would still be
  // null when used.
  ConnectGenerator(&target, &outer);
  ConnectGenerator(outer.params[0], &inner);
  inner.params[0]->SetFunction(&g1);
  inner.params[1]->SetFunction(&g2);
  outer.params[1]->SetFunction(&g3);
  const int depth = globalCore->memStack.Depth();
  std::vector<FunContext> ctx = Contexts(6);
  Vec2d out[6];
  target.SIMDGetVec2d(out, ctx.data(), 2, 3);
  EXPECT_EQ(globalCore->memStack.Depth(), depth);
  // While g1 runs, the scratch arrays of outer and inner are both on the stack. When outer reads
  // g3, inner has already popped its own, so only one level remains.
  EXPECT_EQ(g1.depthInBlock, depth + 2);
  EXPECT_EQ(g3.depthInBlock, depth + 1);
  for (int i = 0; i < 6; ++i) {
    Vec2d a, b, c;
    g1.Eval(a, &ctx[i]);
    g2.Eval(b, &ctx[i]);
    g3.Eval(c, &ctx[i]);
    EXPECT_TRUE(SameValue(out[i], Vec2d((a.x + b.x) * c.x, (a.y + b.y) * c.y))) << i;
  }
  // The target still refers to outer as its generator, so the link is cut before the locals are
  // destroyed.
  target.SetFunction(nullptr);
}

// ---- activation rule ----

TEST(FArithmetic, ActivationRule) {
  enum Input { kEmpty, kPlain, kActiveGen, kInactiveGen };
  struct Case {
    Input first, second;
    int active;
  };
  const Case cases[] = {
      {kInactiveGen, kInactiveGen, 0}, {kInactiveGen, kPlain, 1},     {kPlain, kInactiveGen, 1},
      {kInactiveGen, kActiveGen, 1},   {kActiveGen, kInactiveGen, 1}, {kActiveGen, kActiveGen, 1},
      {kInactiveGen, kEmpty, 1},       {kEmpty, kEmpty, 1},           {kPlain, kPlain, 1},
  };
  for (NodeKind k : {kAdd, kSubtract, kMultiply, kDivide}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(kNodeNames[k]) + " " + std::to_string(c.first) + "/" + std::to_string(c.second));
      auto node = MakeNode(k);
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
      // Applied on every Update, whatever the index.
      for (int index : {-1, 0, 1, 7}) {
        // The state is first set to the opposite of the expected one, so an Update that did
        // nothing could not pass by accident.
        node->SetActive(1 - c.active);
        node->Update(index, Ctx());
        EXPECT_EQ(node->IsActive(), c.active) << "index " << index;
      }
    }
  }
}

// Going inactive is not final: an Update after one generator has come back on must raise the
// node's state again.
TEST(FArithmetic, NodeWakesWhenAGeneratorBecomesActive) {
  FAdd add;
  RampSource g0, g1;
  add.CreateDefaultParameter(0, PTYPE_DOUBLE);
  add.CreateDefaultParameter(1, PTYPE_DOUBLE);
  add.params[0]->SetFunction(&g0);
  add.params[1]->SetFunction(&g1);
  g0.SetActive(0);
  g1.SetActive(0);
  add.Update(-1, Ctx());
  EXPECT_EQ(add.IsActive(), 0);
  g1.SetActive(1);
  add.Update(1, Ctx());
  EXPECT_EQ(add.IsActive(), 1);
}

// ---- lifetime ----

TEST(FArithmetic, DeletedNodeLeavesNoReferenceBehind) {
  for (NodeKind k : {kAdd, kSubtract, kMultiply, kDivide}) {
    SCOPED_TRACE(kNodeNames[k]);
    RampSource input;
    FAdd user;  // holds the node as a generator of its first input
    user.CreateDefaultParameter(0, PTYPE_DOUBLE);
    auto node = MakeNode(k);
    ConnectGenerator(user.params[0], node.get());
    node->params[0]->SetFunction(&input);
    // Confirms that the link was registered, since the check for an empty list after the deletion
    // would otherwise prove nothing.
    ASSERT_EQ(input.DrivenParams().size(), 1u);
    node.reset();
    EXPECT_EQ(user.params[0]->generator, nullptr);
    EXPECT_TRUE(input.DrivenParams().empty());
  }
}

// ---- storing ----

TEST(FArithmetic, StoredAddKeepsItsInputsAndTheirGenerator) {
  FAdd add;
  FMultiply mul;
  SParam<Vec3d> target(nullptr, Vec3d());
  ConnectGenerator(&target, &add);
  add.params[0]->Set(Vec3d(1, 2, 3), Ctx());
  ConnectGenerator(add.params[1], &mul);
  mul.params[0]->Set(Vec3d(2, 3, 4), Ctx());
  mul.params[1]->Set(Vec3d(-1, 0.5, 2), Ctx());

  std::stringstream bytes;
  VaskOutputStream out(bytes);
  // Only the add node is handed to Save. The multiply node has to be found through the generator
  // link, which is why two objects are expected back.
  ASSERT_TRUE(ObjectStream::Save(out, {&add}));

  Electrician registry;
  // Loading makes nodes through the registry, so both classes used in the stream must be
  // registered before Load is called.
  registry.Register(new FAddPlug);
  registry.Register(new FMultiplyPlug);
  VaskInputStream in(bytes);
  ObjectStream::Result r = ObjectStream::Load(in, registry, Ctx());
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.problems.empty());
  ASSERT_EQ(r.objects.size(), 2u);
  // The loaded objects come back as raw pointers, and the unique_ptrs take ownership. The order
  // matters: the saved node is at index 0 and its generator at index 1.
  std::unique_ptr<FAdd> loaded(dynamic_cast<FAdd *>(r.objects[0]));
  std::unique_ptr<FMultiply> loadedMul(dynamic_cast<FMultiply *>(r.objects[1]));
  ASSERT_TRUE(loaded && loadedMul);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(loaded->params[i], nullptr);
    EXPECT_EQ(loaded->params[i]->Type(), PTYPE_VEC3D);
    EXPECT_EQ(loaded->params[i]->name, add.params[i]->name);
  }
  EXPECT_EQ(loaded->params[0]->GetBaseVec3d(), Vec3d(1, 2, 3));
  // The restored link must point at the loaded multiply node, not at the original, which is still
  // alive here.
  EXPECT_EQ(loaded->params[1]->generator, loadedMul.get());
  Vec3d before, after;
  add.Eval(before, Ctx());
  loaded->Eval(after, Ctx());
  EXPECT_EQ(after, Vec3d(-1, 3.5, 11));
  EXPECT_EQ(after, before);
  loaded.reset();  // the generator is told before it goes
  target.SetFunction(nullptr);
}

// ---- bounds ----

// Each node's bound, driven by two waves, holds its values and rates in a
// number and in three components; a quotient by a divisor that changes
// sign has none.
TEST(FArithmetic, BoundsHoldOverBallsAndADivisorCrossingZeroGivesNone) {
  // Runs each kind over the shared pairs of waves. Sum, difference and product must give a bound
  // with a rate for every pair; a quotient does so only where the divisor keeps its sign, because
  // near a zero divisor it grows without limit.
  for (NodeKind k : {kAdd, kSubtract, kMultiply, kDivide}) {
    for (const nodebound::Pair &p : nodebound::kPairs) {
      for (int components : {1, 3}) {
        SCOPED_TRACE(std::string(kNodeNames[k]) + ", " + p.name + ", " + std::to_string(components));
        auto node = MakeNode(k);
        // Both waves are built anew for each combination, so no links from the previous node carry
        // over.
        WaveSource first = nodebound::FirstOf(p), second(p.b);
        nodebound::Drive(*node, {&first, &second}, components);
        nodebound::ExpectBound(*node, components,
                               k == kDivide && !p.bKeepsSign ? nodebound::kNothing : nodebound::kRate);
      }
    }
  }
}

}  // namespace
