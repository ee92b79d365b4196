#include <gtest/gtest.h>

#include <memory>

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
  SceneState s[2] = {{"High", 0.5}, {"Low", 0.25}};
  o.UpdateToMorphState(s, 2, Ctx());
  EXPECT_DOUBLE_EQ(o.params[0]->GetBaseDouble(), 10.0 * 0.5 - 10.0 * 0.25);
  EXPECT_EQ(o.updates.back(), -1);
  o.RevertToBaseState();
  EXPECT_EQ(o.params[0]->GetBaseDouble(), 0.0);
  SceneState unknown{"Nowhere", 1.0};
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

}  // namespace
