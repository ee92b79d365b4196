// The curve node: its input looked up on a real curve, in every type.
#include "FCurve.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "Core.h"
#include "CurveHolder.h"
#include "DoubleForms.h"
#include "Electrician.h"
#include "MoreFuncPlugs.h"
#include "NodeBoundCheck.h"
#include "ObjectStream.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

namespace {

// Used where the input is a constant. The block test with a generator passes its own contexts,
// since its input depends on the sample's point.
FunContext *Ctx() { return &globalCore->defaultContext; }

// Every type of the node at its current input, single sample and a 3 x 2
// block, against the form of v.
void ExpectEveryTypeGives(FCurve &node, double v) {
  for (PTYPE t : kAllTypes) {
    SCOPED_TRACE("type " + std::to_string(t));
    WithType(t, [&](auto tag) {
      using T = typename decltype(tag)::type;
      T expected;
      // The expected value goes through FormOf for each type, so callers state only the double the
      // curve should give.
      FormOf(v, expected);
      T single{};
      node.Eval(single, Ctx());
      EXPECT_TRUE(SameValue(single, expected)) << Show(single) << " expected " << Show(expected);
      // The contexts stay at their defaults, because the input is the same constant for all six
      // samples.
      std::vector<FunContext> ctx(6);
      T block[6];
      const int depth = globalCore->memStack.Depth();
      node.SIMDEval(block, ctx.data(), 3, 2);
      EXPECT_EQ(globalCore->memStack.Depth(), depth);
      for (const T &b : block) EXPECT_TRUE(SameValue(b, expected)) << Show(b) << " expected " << Show(expected);
    });
  }
}

TEST(FCurve, ValueOfTheCurveAtTheInputInEveryType) {
  FCurve node;
  // A new curve runs from (0, 0) to (1, 1). The input sits exactly on the added point, so the
  // curve must return 0.7 itself, and the check can be exact.
  node.curves[0]->AddPoint(0.25, 0.7);
  node.params[0]->Set(0.25, Ctx());
  double v;
  node.Eval(v, Ctx());
  EXPECT_EQ(v, 0.7);
  int i = 5;
  node.Eval(i, Ctx());
  EXPECT_EQ(i, 0);
  ColorA ca;
  node.Eval(ca, Ctx());
  EXPECT_TRUE(SameValue(ca, ColorA(0.7, 0.7, 0.7, 1)));
  Quaternion q;
  node.Eval(q, Ctx());
  // The value is the last constructor argument, the quaternion's w.
  EXPECT_TRUE(SameValue(q, Quaternion(0, 0, 0, 0.7)));
  ExpectEveryTypeGives(node, 0.7);
}

TEST(FCurve, IntTruncatesTowardZero) {
  FCurve node;
  Curve *c = node.curves[0]->GetCurve();
  // The points a new curve starts with have to go first. With them in place the curve would not be
  // level, and the input would matter.
  c->Clear();
  c->AddPoint(0.0, -1.5);  // level everywhere
  node.params[0]->Set(0.3, Ctx());
  ExpectEveryTypeGives(node, -1.5);
  int i = 0;
  node.Eval(i, Ctx());
  // Truncation gives -1, where rounding down would give -2.
  EXPECT_EQ(i, -1);
}

TEST(FCurve, IntOfAValueBeyondTheIntRangeOrNaNIsDefined) {
  // The int form never converts an out-of-range or NaN double as such.
  struct Case {
    double curveValue;
    int expected;
  };
  // 3e9 lies above INT_MAX, 2147483647, and the result stops at that limit, as it does at INT_MIN
  // for -3e9. A plain C++ conversion of such a double is undefined behaviour, so the node has to
  // limit the value first.
  const Case cases[] = {{3e9, INT_MAX}, {-3e9, INT_MIN}, {1e300, INT_MAX}};
  for (const Case &k : cases) {
    FCurve node;
    Curve *c = node.curves[0]->GetCurve();
    c->Clear();
    // A single point makes the curve level, so the input needs no setting.
    c->AddPoint(0.0, k.curveValue);
    int single = 0;
    node.Eval(single, Ctx());
    EXPECT_EQ(single, k.expected) << k.curveValue;
    FunContext ctx[2];
    int block[2] = {7, 7};
    node.SIMDEval(block, ctx, 2, 1);
    EXPECT_EQ(block[0], k.expected);
    EXPECT_EQ(block[1], k.expected);
  }
  // A NaN input passes through the curve; as int it is 0.
  FCurve node;
  node.params[0]->Set(std::nan(""), Ctx());
  double v = 0;
  node.Eval(v, Ctx());
  // NaN compares unequal to itself, so EXPECT_EQ could not make this check.
  EXPECT_TRUE(std::isnan(v));
  int single = 7;
  node.Eval(single, Ctx());
  EXPECT_EQ(single, 0);
  FunContext ctx[3];
  int block[3] = {7, 7, 7};
  node.SIMDEval(block, ctx, 3, 1);
  for (int b : block) EXPECT_EQ(b, 0);
}

TEST(FCurve, BlockReadsTheInputOnceAndComputesEverySample) {
  // A generator input that differs per sample, some samples beyond the
  // curve's ends, one not marked to be evaluated: it is computed all the same.
  for (PTYPE t : kAllTypes) {
    SCOPED_TRACE("type " + std::to_string(t));
    FCurve node;
    node.curves[0]->AddPoint(0.5, 0.2);
    node.curves[0]->AddPoint(0.75, 0.9);
    // Source and node are new for each type, so the count of block reads below starts at 0.
    RampSource input(0.0);  // double value: the sample's x
    node.params[0]->SetFunction(&input);
    std::vector<FunContext> ctx = ContextsAt(
        {Vec3d(-0.5, 0, 0), Vec3d(0.1, 0, 0), Vec3d(0.5, 0, 0), Vec3d(0.6, 0, 0), Vec3d(0.9, 0, 0), Vec3d(1.7, 0, 0)});
    ctx[3].active = 0;
    WithType(t, [&](auto tag) {
      using T = typename decltype(tag)::type;
      std::vector<T> block(6);
      const int depth = globalCore->memStack.Depth();
      node.SIMDEval(block.data(), ctx.data(), 2, 3);
      EXPECT_EQ(globalCore->memStack.Depth(), depth);
      // This has to come before the loop, whose single evaluations read the same source.
      EXPECT_EQ(input.blockEvals, 1);
      EXPECT_EQ(input.depthInBlock, depth + 1);  // one scratch array, taken before the read
      for (int i = 0; i < 6; ++i) {
        T expected;
        // The reference is the curve itself, looked up at the sample's x without going through the
        // node. The block must match it, and the single evaluation must then match the block.
        FormOf(node.curves[0]->EvalGrey(ctx[i].point.x), expected);
        EXPECT_TRUE(SameValue(block[i], expected)) << "sample " << i << ": " << Show(block[i]);
        T single{};
        node.Eval(single, &ctx[i]);
        EXPECT_TRUE(SameValue(single, block[i])) << "sample " << i;
      }
    });
    node.params[0]->SetFunction(nullptr);
  }
}

TEST(FCurve, EmptyBlocksWriteNothingAndLeaveTheStackAsItWas) {
  // No shape holds a sample, and the negative one checks that -3 x 2 = -6 is not used as a size.
  const int shapes[][2] = {{0, 5}, {5, 0}, {0, 0}, {-3, 2}};
  for (PTYPE t : kAllTypes) {
    FCurve node;
    RampSource input(0.5);
    node.params[0]->SetFunction(&input);
    for (const auto &s : shapes) {
      SCOPED_TRACE("type " + std::to_string(t) + " " + std::to_string(s[0]) + "x" + std::to_string(s[1]));
      WithType(t, [&](auto tag) {
        using T = typename decltype(tag)::type;
        T sentinel = Parse<T>("7 7 7 7");
        if constexpr (std::is_same_v<T, std::string>) sentinel = "untouched";
        T out[2] = {sentinel, sentinel};
        FunContext ctx[2];
        const int depth = globalCore->memStack.Depth();
        // The byte count is compared as well as the depth, so memory left in use is noticed even
        // if the depth agrees.
        const size_t bytes = globalCore->memStack.BytesInUse();
        node.SIMDEval(out, ctx, s[0], s[1]);
        EXPECT_EQ(globalCore->memStack.Depth(), depth);
        EXPECT_EQ(globalCore->memStack.BytesInUse(), bytes);
        EXPECT_TRUE(SameValue(out[0], sentinel));
        EXPECT_TRUE(SameValue(out[1], sentinel));
      });
    }
    // The input must stay unread for all four shapes, not just be read and dropped.
    EXPECT_EQ(input.blockEvals, 0);
    node.params[0]->SetFunction(nullptr);
  }
}

TEST(FCurve, StoredNodeKeepsItsCurveAndInput) {
  FCurve node;
  node.curves[0]->AddPoint(0.4, 0.05);
  node.params[0]->Set(0.3, Ctx());
  std::stringstream bytes;
  VaskOutputStream out(bytes);
  ASSERT_TRUE(ObjectStream::Save(out, {&node}));

  Electrician registry;
  // The registry starts without this node's type. The loader creates objects through it, so the
  // plug has to be registered before Load.
  registry.Register(new FCurvePlug);
  VaskInputStream in(bytes);
  ObjectStream::Result r = ObjectStream::Load(in, registry, Ctx());
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.objects.size(), 1u);
  // The test takes ownership of the loaded object. The cast also checks that it came back as a
  // curve node and not as some other type.
  std::unique_ptr<FCurve> loaded(dynamic_cast<FCurve *>(r.objects[0]));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->numCurves, 1);
  // Two points from the new curve and the one added above.
  EXPECT_EQ(loaded->curves[0]->GetCurve()->NumPoints(), 3);
  // The inputs cover both sides beyond the ends, the added point at 0.4 and places between points.
  // Both nodes get the same x, and the results must be equal without any tolerance.
  for (double x : {-1.0, 0.1, 0.3, 0.4, 0.8, 2.0}) {
    loaded->params[0]->Set(x, Ctx());
    node.params[0]->Set(x, Ctx());
    double a, b;
    loaded->Eval(a, Ctx());
    node.Eval(b, Ctx());
    EXPECT_EQ(a, b) << x;
  }
}

TEST(FCurve, NodeFromTheModuleEvaluatesItsCurve) {
  Electrician registry;
  ASSERT_TRUE(registry.LoadModule(std::string(std::getenv("VASK_PLUGIN_DIR")) + "/function_nodes.so"));
  std::unique_ptr<Function> node(dynamic_cast<Function *>(registry.Create(FCurve::kUniqueID)));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ClassName(), "Curve");
  // The curve is reached through the Function base class, which is all that a user of the module
  // needs to know.
  node->curves[0]->AddPoint(0.25, 0.7);
  node->params[0]->Set(0.25, Ctx());
  double v = 0;
  node->Eval(v, Ctx());
  EXPECT_EQ(v, 0.7);
  Quaternion q[2];
  FunContext ctx[2];
  node->SIMDEval(q, ctx, 1, 2);
  // Checking the second sample shows that the block went past the first one.
  EXPECT_TRUE(SameValue(q[1], Quaternion(0, 0, 0, 0.7)));
}

// Curves that rise, turn and jump, with inputs reaching past both ends.
TEST(FCurve, BoundsHoldOverBalls) {
  // Each case pairs curve points with an input wave around a middle value. The new curve gets 0.5
  // plus or minus 0.8, so -0.3 to 1.3, past its ends at 0 and 1. The steep rise climbs 10 within
  // 0.02, an average slope of 500, and the last two cases cover a level curve and one without
  // points.
  struct Case {
    const char *name;
    std::vector<Vec2d> points;
    WaveSource::Wave input;
  } cases[] = {
      {"the new curve", {{0, 0}, {1, 1}}, {0.5, 0.8, {0.002, 0.001, 0}}},
      {"rising and falling", {{0, 0}, {0.3, 2}, {0.5, -1}, {1, 0.5}}, {0.5, 0.8, {0.002, 0.001, 0}}},
      {"a steep rise", {{0.49, 0}, {0.51, 10}, {0.6, 10.5}}, {0.5, 0.3, {0, 0.01, 0.01}}},
      {"many points",
       {{-1, 3}, {-0.5, -2}, {0, 4}, {0.1, 4.2}, {0.2, 0}, {0.7, 0.1}, {1.5, -3}},
       {0, 1.6, {0.004, 0, 0.003}}},
      {"one point", {{0.2, 7}}, {0, 2, {0.01, 0, 0}}},
      {"no points", {}, {1, 2, {0.01, 0.02, 0}}},
  };
  for (const Case &c : cases) {
    for (int components : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(components));
      WaveSource input(c.input);
      FCurve node;
      Curve *curve = node.curves[0]->GetCurve();
      // Without this the case's points would be added to those of the new curve, and the case with
      // no points would not be empty.
      curve->Clear();
      for (const Vec2d &p : c.points) curve->AddPoint(p.x, p.y);
      nodebound::DriveSlots(node, {0}, {&input});
      nodebound::ExpectBound(node, components, nodebound::kRate);
      node.params[0]->SetFunction(nullptr);
    }
  }
}

}  // namespace
