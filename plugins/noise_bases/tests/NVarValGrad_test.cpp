/*
 * Checks the noise basis that blends value noise and gradient noise by one proportion, first by
 * direct calls and then through object streams built by hand. Direct tests set the parameter, call
 * Update to carry it into the proportion that Eval uses, and compare results with sibling bases or
 * lattice reference tables. Load tests assemble bytes with Body and Stream, pass them to the
 * fixture's Load, and inspect the returned objects by position before deleting them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Core.h"
#include "Electrician.h"
#include "LatticeReference.h"
#include "NoisePlugs.h"
#include "ObjectStream.h"
#include "SParam.h"

namespace {

using latref::CellOf;
using latref::GV;

// The label names the range 0 to 1, yet the parameter's limits are the general extremes from
// ExtremeHelper. A proportion such as 2.0 is therefore accepted, and the lattice test below uses
// it.
TEST(NVarValGrad, IdentityAndParameter) {
  NVarValGrad n;
  EXPECT_EQ(n.UniqueID(), 0x60008u);
  EXPECT_EQ(n.ObjectType(), OTYPE_NOISE);
  EXPECT_EQ(n.name, "Variable Value/Gradient Perlin");
  EXPECT_EQ(n.ParamVersion(), 2);
  EXPECT_EQ(n.proportion, 0.5);
  ASSERT_EQ(n.numParams, 1);
  ASSERT_NE(n.params[0], nullptr);
  EXPECT_EQ(n.params[0]->Type(), PTYPE_DOUBLE);
  EXPECT_EQ(n.params[0]->name, "Gradient/Value Proportion [0.0..1.0]");
  EXPECT_EQ(n.params[0]->GetDouble(nullptr), 0.5);
  EXPECT_EQ(n.params[0]->aux9, 0);
  double mn, mx, wmn, wmx;
  n.params[0]->GetRangeDouble(mn, mx);
  ExtremeHelper::GetExtremes(wmn, wmx);
  EXPECT_EQ(mn, wmn);
  EXPECT_EQ(mx, wmx);
  EXPECT_EQ(n.DCValue(), 0.0);
  EXPECT_EQ(n.OctaveCorrect(), 0.0);
}

// Set changes the parameter alone; Update then copies it into n.proportion, which is what Eval
// uses. Without the Update a test would run on the old proportion.
void SetProportion(NVarValGrad &n, double p) {
  n.params[0]->Set(p, &globalCore->defaultContext);
  n.Update(-1, &globalCore->defaultContext);
}

// Equality is exact, not within a tolerance: with no gradient share the blend must reduce to the
// value noise to the last bit, in 3D as well.
TEST(NVarValGrad, ProportionZeroIsTheValueNoise) {
  NVarValGrad n;
  NValue v;
  SetProportion(n, 0.0);
  for (const Vec4d &p : latref::SamplePositions()) {
    EXPECT_EQ(n.Eval(p.x), v.Eval(p.x));
    EXPECT_EQ(n.Eval(Vec2d(p.x, p.y)), v.Eval(Vec2d(p.x, p.y)));
    EXPECT_EQ(n.Eval(Vec3d(p.x, p.y, p.z)), v.Eval(Vec3d(p.x, p.y, p.z)));
    EXPECT_EQ(n.Eval(p), v.Eval(p));
  }
}

// At proportion 1 the value term drops out and the result is the gradient noise without its factor
// of 1.5, hence the multiplication before comparing.
TEST(NVarValGrad, ProportionOneIsTwoThirdsOfTheGradientNoiseIn2DAnd4D) {
  NVarValGrad n;
  NGradient g;
  SetProportion(n, 1.0);
  int differ3 = 0;
  for (const Vec4d &p : latref::SamplePositions()) {
    EXPECT_EQ(1.5 * n.Eval(Vec2d(p.x, p.y)), g.Eval(Vec2d(p.x, p.y)));
    EXPECT_EQ(1.5 * n.Eval(p), g.Eval(p));
    differ3 += 1.5 * n.Eval(Vec3d(p.x, p.y, p.z)) != g.Eval(Vec3d(p.x, p.y, p.z));
  }
  EXPECT_GT(differ3, 0);  // 3D hashes with the offset form here
}

// On a lattice point the offsets to its own corner are zero, so the gradient's dot product
// vanishes and (1 - p) times the corner's value is left. A proportion of 0.2 gives 0.8 of the
// value, and 2.0 gives its negative.
TEST(NVarValGrad, LatticePointsGiveTheValueScaledByOneMinusP) {
  NVarValGrad n;
  for (double p : {0.5, 0.2, 2.0}) {
    SetProportion(n, p);
    for (int i : {-16, 0, 7})
      for (int j : {0, 3, 400}) {
        EXPECT_EQ(n.Eval(Vec2d(i, j)), (1 - p) * GV(latref::Nested2(CellOf(i), CellOf(j)))[4]);
        // The offset form can yield an index of 512 or more, and such a corner counts as 0, so the
        // expected value has to branch on h.
        int h = latref::Offset3(CellOf(i), CellOf(j), CellOf(j));
        EXPECT_EQ(n.Eval(Vec3d(i, j, j)), h >= 512 ? 0.0 : (1 - p) * GV(h)[4]);
        EXPECT_EQ(n.Eval(Vec4d(i, j, 1, i)),
                  (1 - p) * GV(latref::Nested4(CellOf(i), CellOf(j), CellOf(1), CellOf(i)))[4]);
      }
  }
}

TEST(NVarValGrad, CornerContributionWeighsDotAgainstValue) {
  NVarValGrad n;
  SetProportion(n, 0.25);
  // Entries 0 to 3 of a row hold the gradient and entry 4 the value. At proportion 0.25 the dot
  // product gets weight 0.25 and the value 0.75.
  double *e = NValueGradient::gv[100];
  EXPECT_EQ(n.AtVVG2(0.5, -0.25, e), (0.5 * e[0] + -0.25 * e[1]) * 0.25 + 0.75 * e[4]);
  EXPECT_EQ(n.AtVVG3(0.5, -0.25, 1, e), (0.5 * e[0] + -0.25 * e[1] + 1 * e[2]) * 0.25 + 0.75 * e[4]);
  EXPECT_EQ(n.AtVVG4(0.5, -0.25, 1, 2, e), (0.5 * e[0] + -0.25 * e[1] + 1 * e[2] + 2 * e[3]) * 0.25 + 0.75 * e[4]);
}

TEST(NVarValGrad, ParameterReachesTheNoiseOnlyThroughUpdate) {
  NVarValGrad n, fresh;
  const Vec3d p(1.3, 2.7, 0.4);
  const double at05 = fresh.Eval(p);
  n.params[0]->Set(0.2, &globalCore->defaultContext);
  EXPECT_EQ(n.proportion, 0.5);
  EXPECT_EQ(n.Eval(p), at05);
  n.Update(-1, &globalCore->defaultContext);
  EXPECT_EQ(n.proportion, 0.2);
  EXPECT_NE(n.Eval(p), at05);
  n.params[0]->Set(0.7, &globalCore->defaultContext);
  n.Update(0, &globalCore->defaultContext);
  EXPECT_EQ(n.proportion, 0.7);
}

TEST(NVarValGrad, OldVersionCallsDirectly) {
  NVarValGrad n;
  // Filler bytes give any read something to consume, so a position still at 0 proves that the
  // version 1 path takes nothing from the stream.
  std::istringstream bytes(std::string(16, '\x7f'));
  VaskInputStream in(bytes);
  n.params[0]->aux1 = 5;
  EXPECT_EQ(n.OldVersionParamLoad(1, in), 1);
  EXPECT_EQ(in.tellg(), 0);
  EXPECT_EQ(n.proportion, 0.5);
  EXPECT_EQ(n.params[0]->GetDouble(nullptr), 0.5);
  // Version 1 stored no proportion, so the call resets the parameter: the default 0.5, and aux1
  // back from 5 to 0.
  EXPECT_EQ(n.params[0]->aux1, 0u);
  EXPECT_EQ(n.OldVersionNumParams(1), 0);
  SetProportion(n, 0.3);
  // Version 2 is the current layout and is not handled by this call, so it is answered like an
  // unknown version and the proportion stays at 0.3.
  for (int v : {2, 3, 0, -1}) {
    EXPECT_EQ(n.OldVersionParamLoad(v, in), 0) << v;
    EXPECT_EQ(n.proportion, 0.3);
    EXPECT_EQ(n.params[0]->GetDouble(nullptr), 0.3);
    EXPECT_LT(n.OldVersionNumParams(v), 0) << v;
  }
}

// Hand-written object streams.
class Writer {
 public:
  std::ostringstream bytes;
  // Bound to bytes, so it has to be declared after it: members are built in declaration order.
  VaskOutputStream out{bytes};
  void Object(uint32_t id, int32_t version, const std::string &body) {
    // The length goes ahead of the body, so a reader can step over an object it refuses.
    out << id << version << static_cast<uint32_t>(body.size());
    out.Write(body.data(), body.size());
  }
};

std::string Body(const std::string &records, bool withCount, int32_t count) {
  std::ostringstream b;
  VaskOutputStream o(b);
  o << int32_t(0) << int32_t(0);  // no sub-plugs, no curves
  // The version 1 bodies of the two blending bases leave the parameter count out; the count
  // argument is then ignored.
  if (withCount) o << count;
  o.Write(records.data(), records.size());
  return b.str();
}

std::string DoubleRecord(double value) {
  SParam<double> p(nullptr, value);
  std::ostringstream b;
  VaskOutputStream o(b);
  p.Save(o);
  return b.str();
}

std::string Stream(const std::vector<std::tuple<uint32_t, int32_t, std::string>> &objects) {
  Writer w;
  w.out << ObjectStream::kMagic << static_cast<uint32_t>(objects.size());
  for (const auto &o : objects) w.Object(std::get<0>(o), std::get<1>(o), std::get<2>(o));
  return w.bytes.str();
}

class NVarValGradLoad : public ::testing::Test {
 protected:
  Electrician registry;
  void SetUp() override {
    registry.Register(new NVarValGradPlug);
    registry.Register(new NRidgeVarValGradPlug);
    registry.Register(new NValuePlug);
  }
  ObjectStream::Result Load(const std::string &bytes) {
    std::istringstream s(bytes);
    VaskInputStream in(s);
    return ObjectStream::Load(in, registry, &globalCore->defaultContext);
  }
  void TearDown() override {}
};

TEST_F(NVarValGradLoad, VersionOneGetsTheDefaultAndAnUnknownVersionIsRefused) {
  std::string junk = Body(DoubleRecord(0.9), true, 1);
  ObjectStream::Result r = Load(Stream({{0x60008, 1, Body("", false, 0)},
                                        {0x60008, 7, junk},
                                        {0x6000E, 1, Body("", false, 0)},
                                        {0x60008, -3, junk},
                                        {0x60005, 1, Body("", true, 0)}}));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.objects.size(), 5u);
  auto *a = dynamic_cast<NVarValGrad *>(r.objects[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->proportion, 0.5);
  EXPECT_EQ(a->params[0]->GetDouble(nullptr), 0.5);
  EXPECT_EQ(a->params[0]->aux1, 0u);
  // A refused object leaves a null in its place, so later objects keep their index in the stream.
  EXPECT_EQ(r.objects[1], nullptr);
  auto *ridged = dynamic_cast<NRidgeVarValGrad *>(r.objects[2]);
  ASSERT_NE(ridged, nullptr);
  EXPECT_EQ(ridged->proportion, 0.5);
  EXPECT_EQ(r.objects[3], nullptr);
  // The stream went on past the refused objects.
  EXPECT_NE(dynamic_cast<NValue *>(r.objects[4]), nullptr);
  EXPECT_EQ(r.problems.size(), 2u);
  for (Plugged *p : r.objects) delete p;
}

TEST_F(NVarValGradLoad, CurrentVersionReadsTheProportion) {
  ObjectStream::Result r = Load(Stream({{0x60008, 2, Body(DoubleRecord(0.125), true, 1)}}));
  ASSERT_EQ(r.objects.size(), 1u);
  auto *a = dynamic_cast<NVarValGrad *>(r.objects[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->proportion, 0.125);  // the load's Update pass refreshed it
  NVarValGrad expected;
  SetProportion(expected, 0.125);
  EXPECT_EQ(a->Eval(Vec3d(1.1, 2.2, 3.3)), expected.Eval(Vec3d(1.1, 2.2, 3.3)));
  delete a;
}

TEST_F(NVarValGradLoad, SavedObjectsComeBackWithTheirProportion) {
  NVarValGrad n;
  SetProportion(n, 0.8);
  std::ostringstream bytes;
  VaskOutputStream out(bytes);
  ASSERT_TRUE(ObjectStream::Save(out, {&n}));
  ObjectStream::Result r = Load(bytes.str());
  ASSERT_EQ(r.objects.size(), 1u);
  auto *a = dynamic_cast<NVarValGrad *>(r.objects[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->proportion, 0.8);
  EXPECT_EQ(a->Eval(Vec4d(1, 2, 3, 4.5)), n.Eval(Vec4d(1, 2, 3, 4.5)));
  delete a;
}

TEST_F(NVarValGradLoad, DamagedRecordFailsOnlyThatObject) {
  std::string record = DoubleRecord(0.3);
  // The body is built from the shortened record, so its stated length matches the bytes present
  // and the shortage lies inside the parameter record.
  std::string cut = Body(record.substr(0, record.size() - 6), true, 1);
  // The stream ends inside the damaged record.
  ObjectStream::Result r = Load(Stream({{0x60008, 1, Body("", false, 0)}, {0x60008, 2, cut}}));
  ASSERT_EQ(r.objects.size(), 2u);
  auto *a = dynamic_cast<NVarValGrad *>(r.objects[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->proportion, 0.5);
  EXPECT_EQ(r.objects[1], nullptr);
  EXPECT_EQ(r.problems.size(), 1u);
  delete a;
}

}  // namespace
