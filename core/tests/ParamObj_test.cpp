#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "Core.h"
#include "TestRegistry.h"

namespace {

FunContext *Ctx() { return &globalCore->defaultContext; }

TEST(ParamObj, SceneStatesBlendByWeight) {
  TScale o;
  o.params[0]->Set(0.0, Ctx());
  o.DefineBaseState();
  o.params[0]->Set(10.0, Ctx());
  o.DefineNamedState("High");
  o.params[0]->Set(-10.0, Ctx());
  o.DefineNamedState("Low");
  SceneState s[2] = {{"High", 0, 0.5}, {"Low", 1, 0.25}};
  o.UpdateToMorphState(s, 2, Ctx());
  EXPECT_DOUBLE_EQ(o.params[0]->GetBaseDouble(), 10.0 * 0.5 - 10.0 * 0.25);
  EXPECT_EQ(o.updates.back(), -1);
  o.RevertToBaseState();
  EXPECT_EQ(o.params[0]->GetBaseDouble(), 0.0);
  SceneState unknown{"Nowhere", 0, 1.0};
  o.UpdateToMorphState(&unknown, 1, Ctx());
  EXPECT_EQ(o.params[0]->GetBaseDouble(), 0.0);  // an unknown state takes no weight
}

TEST(ParamObj, SetParamCountReplacesTheArray) {
  TScale o;
  o.SetParamCount(2);
  EXPECT_EQ(o.numParams, 2);
  EXPECT_EQ(o.params[0], nullptr);
  EXPECT_EQ(o.GetParam(2), nullptr);
  int before = o.ParameterSetGeneration();
  o.ParameterSetChanged();
  EXPECT_EQ(o.ParameterSetGeneration(), before + 1);
}

TEST(ParamObj, CloneGoesThroughTheRegistry) {
  TScale o;
  o.params[0]->Set(3.5, Ctx());
  TFlatNoise n;
  o.SetSubPlug(0, &n);
  TScale gen;
  o.params[1]->SetFunction(&gen);
  // Not registered yet: no clone.
  EXPECT_EQ(o.Clone(), nullptr);
  globalCore->GetElectrician().Register(new LocalPlug<TScale, kTestScaleID, OTYPE_FUNCTION>);
  std::unique_ptr<ParamObj> c(o.Clone());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->params[0]->IsIdentical(o.params[0]));
  EXPECT_EQ(c->params[1]->generator, &gen);  // the clone is driven by the same generator
  EXPECT_EQ(c->GetSubPlug(0), &n);
}

// --- links that would loop or nest too deep ---------------------------------

double Value(Function &f) {
  FunContext c;
  double v = 0;
  f.Eval(v, &c);
  return v;
}

// Runs job on a thread of its own with the given stack size, as a render
// worker would; false when no such thread could be made.
bool RunWithStack(size_t stackBytes, const std::function<void()> &job) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t t;
  auto call = [](void *arg) -> void * {
    (*static_cast<const std::function<void()> *>(arg))();
    return nullptr;
  };
  bool made = pthread_create(&t, &attr, call, const_cast<std::function<void()> *>(&job)) == 0;
  pthread_attr_destroy(&attr);
  if (made) pthread_join(t, nullptr);
  return made;
}

enum class Via { kSetFunction, kConnectGenerator, kSubPlug };

// Makes the link from o to target of the given kind; the generator links go
// through parameter 1, which is not on the chain, the sub-plug one through slot 0.
bool Link(Via via, TScale &o, TScale &target) {
  switch (via) {
    case Via::kSetFunction:
      return o.params[1]->SetFunction(&target);
    case Via::kConnectGenerator:
      return ConnectGenerator(o.params[1], &target);
    case Via::kSubPlug:
      return o.SetSubPlug(0, &target) != 0;
  }
  return false;
}

TEST(ParamObjLinks, LoopsOfLengthOneTwoAndThreeAreRefusedAndTheGraphStays) {
  const char *viaNames[] = {"SetFunction", "ConnectGenerator", "SetSubPlug"};
  for (int length = 1; length <= 3; ++length) {
    for (bool pathBySubPlugs : {false, true}) {
      for (Via via : {Via::kSetFunction, Via::kConnectGenerator, Via::kSubPlug}) {
        std::string what = "length " + std::to_string(length) + (pathBySubPlugs ? " by slots" : " by generators") +
                           ", closed by " + viaNames[static_cast<int>(via)];
        std::vector<std::unique_ptr<TScale>> n;
        for (int i = 0; i < length; ++i) n.emplace_back(new TScale);
        for (int i = 0; i + 1 < length; ++i) {
          bool made =
              pathBySubPlugs ? n[i]->SetSubPlug(0, n[i + 1].get()) != 0 : n[i]->params[0]->SetFunction(n[i + 1].get());
          ASSERT_TRUE(made) << what;
        }
        TScale &last = *n.back();
        // The slot or parameter the closing link would take already holds something.
        TScale spare;
        spare.params[0]->Set(7.0, Ctx());
        if (via == Via::kSubPlug) {
          ASSERT_EQ(last.SetSubPlug(0, &spare), 1);
        } else {
          ASSERT_TRUE(last.params[1]->SetFunction(&spare));
        }
        double before = Value(*n[0]);
        EXPECT_FALSE(Link(via, last, *n[0])) << what;
        if (via == Via::kSubPlug) {
          EXPECT_EQ(last.GetSubPlug(0), &spare) << what;
        } else {
          EXPECT_EQ(last.params[1]->generator, &spare) << what;
          const std::vector<Param *> &driven = n[0]->DrivenParams();
          EXPECT_EQ(std::count(driven.begin(), driven.end(), last.params[1]), 0) << what;
        }
        EXPECT_EQ(Value(*n[0]), before) << what;  // evaluation returns, unchanged
        EXPECT_EQ(ParamObj::CheckLink(&last, n[0].get()), LinkCheck::kLoop) << what;
      }
    }
  }
}

TEST(ParamObjLinks, DiamondIsAllowed) {
  TScale a, b, c, d;
  for (TScale *o : {&a, &b, &c, &d}) o->params[1]->Set(2.0, Ctx());
  EXPECT_TRUE(a.params[0]->SetFunction(&b));
  EXPECT_TRUE(a.params[1]->SetFunction(&c));
  EXPECT_TRUE(b.params[0]->SetFunction(&d));
  EXPECT_TRUE(ConnectGenerator(c.params[0], &d));
  TScale e;
  EXPECT_EQ(b.SetSubPlug(0, &e), 1);  // two ways to e as well, by slot and by generator
  EXPECT_TRUE(d.params[1]->SetFunction(&e));
  e.params[1]->Set(2.0, Ctx());
  // e = 1.5 * 2, d = 1.5 * e, b = c = d * 2, a = b * c
  double dv = 1.5 * 3.0;
  EXPECT_EQ(Value(a), (dv * 2) * (dv * 2));
  // Closing it from below is a loop along both ways.
  EXPECT_EQ(ParamObj::CheckLink(&e, &a), LinkCheck::kLoop);
  EXPECT_FALSE(e.params[0]->SetFunction(&a));
  EXPECT_EQ(e.SetSubPlug(0, &b), 0);
}

// A chain of count objects, object i's "Value" driven by object i + 1.
struct Chain {
  std::vector<std::unique_ptr<TScale>> n;
  Chain(int count, bool topDown) {
    for (int i = 0; i < count; ++i) {
      n.emplace_back(new TScale);
      n.back()->params[1]->Set(1.0, Ctx());
    }
    for (int k = 0; k + 1 < count; ++k) {
      int i = topDown ? k : count - 2 - k;
      made &= n[i]->params[0]->SetFunction(n[i + 1].get());
    }
  }
  ~Chain() {
    // Cut from the top so no object is told about a neighbour already gone.
    for (auto &o : n) o->params[0]->SetFunction(nullptr);
  }
  TScale &Top() { return *n.front(); }
  TScale &Bottom() { return *n.back(); }
  bool made = true;
};

TEST(ParamObjLinks, ChainAtTheDepthLimitIsKeptAndOnePastItIsRefused) {
  const int links = ParamObj::kMaxLinkDepth;
  for (bool topDown : {true, false}) {
    Chain c(links + 1, topDown);
    ASSERT_TRUE(c.made) << topDown;
    TScale below, above;
    EXPECT_FALSE(c.Bottom().params[0]->SetFunction(&below)) << topDown;
    EXPECT_EQ(c.Bottom().SetSubPlug(0, &below), 0) << topDown;
    EXPECT_FALSE(above.params[0]->SetFunction(&c.Top())) << topDown;
    EXPECT_EQ(ParamObj::CheckLink(&above, &c.Top()), LinkCheck::kTooDeep);
    EXPECT_EQ(c.Bottom().params[0]->generator, nullptr);
    // A parameter of no object counts as one link above.
    SParam<double> loose(nullptr, 0.0);
    EXPECT_FALSE(loose.SetFunction(&c.Top()));
    EXPECT_TRUE(loose.SetFunction(c.n[1].get()));
    loose.SetFunction(nullptr);
    // A short side branch anywhere is fine.
    TScale side;
    EXPECT_TRUE(c.n[links / 2]->params[1]->SetFunction(&side));
    c.n[links / 2]->params[1]->SetFunction(nullptr);
    EXPECT_EQ(Value(c.Top()), 1.5);
  }
}

TEST(ParamObjLinks, JoiningTwoChainsCountsBothParts) {
  const int half = ParamObj::kMaxLinkDepth / 2;
  Chain upper(half + 1, true), lower(half + 1, false);
  ASSERT_TRUE(upper.made && lower.made);
  // half + 1 + half links: one too many.
  EXPECT_FALSE(upper.Bottom().params[0]->SetFunction(&lower.Top()));
  EXPECT_TRUE(upper.Bottom().params[0]->SetFunction(lower.n[1].get()));
  EXPECT_EQ(Value(upper.Top()), 1.5);
  upper.Bottom().params[0]->SetFunction(nullptr);
}

TEST(ParamObjLinks, ChainAtTheLimitEvaluatesOnASmallWorkerStack) {
  Chain c(ParamObj::kMaxLinkDepth + 1, true);
  ASSERT_TRUE(c.made);
  double v = 0;
  // A quarter of the smallest stack a worker is given (core/README.md).
  ASSERT_TRUE(RunWithStack(256 * 1024, [&] { v = Value(c.Top()); }));
  EXPECT_EQ(v, 1.5);
  double block[16];
  FunContext ctx[16];
  ASSERT_TRUE(RunWithStack(256 * 1024, [&] { c.Top().SIMDEval(block, ctx, 4, 4); }));
  for (double b : block) EXPECT_EQ(b, 1.5);
}

}  // namespace
