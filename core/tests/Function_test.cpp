/*
 * Checks what the Function base class gives its subclasses: defaults, results in other types,
 * block evaluation, and links between objects that survive deletion. Half supplies just a double,
 * so its other answers come from the base.
 */
#include <gtest/gtest.h>

#include "Core.h"
#include "TestNodes.h"

namespace {

// The using declaration matters: overriding one Eval would otherwise hide the inherited overloads
// that the tests call on a Half.
class Half : public Function {
 public:
  uint32_t UniqueID() override { return 1; }
  std::string ClassName() override { return "Half"; }
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) override { out = ctx->point.x * 0.5; }
};

TEST(Function, NewFunctionDefaults) {
  Half f;
  EXPECT_EQ(f.active, 1);
  EXPECT_EQ(f.functionFlags, 0u);
  EXPECT_EQ(f.fixedOctaves, 0);
  EXPECT_EQ(f.ObjectType(), OTYPE_FUNCTION);
}

TEST(Function, OtherTypesDeriveFromTheDouble) {
  Half f;
  FunContext c;
  c.point = Vec3d(-3.0, 0, 0);
  int i;
  Vec3d v;
  Quaternion q;
  ColorA ca;
  f.Eval(i, &c);
  f.Eval(v, &c);
  f.Eval(q, &c);
  f.Eval(ca, &c);
  // The int is truncated toward zero: -1.5 gives -1, where floor would give -2.
  EXPECT_EQ(i, -1);
  EXPECT_EQ(v, Vec3d(-1.5, -1.5, -1.5));
  EXPECT_EQ(q, Quaternion(0, 0, 0, -1.5));
  EXPECT_EQ(ca, ColorA(-1.5, -1.5, -1.5, 1));
}

TEST(Function, BaseBlockEvaluationSkipsInactiveSamples) {
  Half f;
  FunContext ctx[6];
  for (int k = 0; k < 6; ++k) {
    ctx[k].point = Vec3d(k, 0, 0);
    ctx[k].active = k % 2;
  }
  // Left uninitialised, so the zeros expected for inactive samples must be written by SIMDEval.
  double d[6];
  std::string s[6];
  f.SIMDEval(d, ctx, 3, 2);
  f.SIMDEval(s, ctx, 3, 2);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(d[k], k % 2 ? k * 0.5 : 0.0) << k;
    EXPECT_EQ(s[k].empty(), k % 2 == 0) << k;
  }
}

TEST(Function, ConnectGeneratorMakesPolymorphicInputs) {
  TPoly driven;
  Half *gen = new Half;
  // The parameter is created and stored in params[0] first, then connected.
  ConnectGenerator(driven.params[0] = NewDefaultParameter(&driven, PTYPE_DOUBLE, 1, "In"), gen);
  FunContext c;
  c.point = Vec3d(4, 0, 0);
  double v = 0;
  driven.Eval(v, &c);
  EXPECT_EQ(v, 2.0);
  // Deleting the generator must also clear the parameter's pointer to it, or the next Eval would
  // follow a dangling one.
  delete gen;
  EXPECT_EQ(driven.params[0]->generator, nullptr);
}

TEST(Function, DeletingAnObjectClearsSubPlugsThatHoldIt) {
  TScale holder;
  TFlatNoise *n = new TFlatNoise;
  holder.SetSubPlug(0, n);
  EXPECT_EQ(holder.GetSubPlug(0), n);
  delete n;
  EXPECT_EQ(holder.GetSubPlug(0), nullptr);
  EXPECT_EQ(holder.SetSubPlug(5, nullptr), 0);
  EXPECT_EQ(holder.GetSubPlug(-1), nullptr);
}

TEST(Function, DeletingTheHolderLeavesTheSubPlugUsable) {
  TFlatNoise n;
  {
    TScale holder;
    holder.SetSubPlug(0, &n);
    // Destroyed before holder, so its link to holder is undone while holder still exists. Neither
    // may delete n, which lives on the stack.
    TScale other;
    other.params[0]->SetFunction(&holder);
  }
  EXPECT_EQ(n.Eval(1.0), 1.25);
}

}  // namespace
