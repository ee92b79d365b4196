// A planet that uses the river function, stored and loaded back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CurveHolder.h"
#include "DummyRivers.h"
#include "HandStream.h"
#include "Planet.h"
#include "RiversTestSupport.h"

namespace {

// Stores the process's core with a river function on the planet's terrain height, loads the bytes
// back and compares the function, its helper and the helper's curve with what was set. SaveCore
// and LoadCore both work on globalCore, so a load replaces the planet the test has built; expected
// values are therefore copied out first, and the loaded objects are looked up afresh. The second
// test skips the core and feeds a helper written by hand, in the curve form without handles, to
// the object loader with a small registry.
std::string SaveCore() {
  std::ostringstream s;
  VaskOutputStream out(s);
  EXPECT_TRUE(globalCore->SaveTheFile(out));
  return s.str();
}

// The messages a load leaves behind are drained here, so they do not turn up in a later test.
bool LoadCore(const std::string &bytes) {
  std::istringstream s(bytes);
  VaskInputStream in(s);
  const bool ok = globalCore->LoadTheFile(in);
  handstream::DrainMessages();
  return ok;
}

std::vector<ORiversTerrain *> HelpersOf(const Scene &scene) {
  std::vector<ParamObj *> all;
  scene.CollectObjects(all);
  std::vector<ORiversTerrain *> helpers;
  for (ParamObj *o : all)
    if (auto *h = dynamic_cast<ORiversTerrain *>(o)) helpers.push_back(h);
  return helpers;
}

TEST(RiversPlanetFile, RiverFunctionAndItsPlacedHelperLoadBackEqual) {
  RegisterRivers();
  Core &core = *globalCore;
  core.SetSimplePlanet(6400000.0, 12.5, 1);
  // Made with the loading flag down, so the constructor fetches a helper into slot 0; the classes
  // must be registered before this.
  auto *rivers = new FRivers;
  auto *helper = dynamic_cast<ORiversTerrain *>(rivers->GetSubPlug(0));
  ASSERT_NE(helper, nullptr);
  ASSERT_TRUE(ConnectGenerator(core.planet->params[Planet::kTerrainHeight], rivers));
  FunContext *c = Dc();
  helper->Rotate(Quaternion(0.0, 0.6, 0.0, 0.8));
  helper->Translate(Vec3d(-6400000.0, 250.0, 75.5));
  helper->params[ORiversTerrain::kHelperSize]->Set(250.0, c);
  helper->params[ORiversTerrain::kHelperHeight]->Set(12800010.0, c);
  helper->params[ORiversTerrain::kValleyWidth]->Set(0.3, c);
  helper->params[ORiversTerrain::kRandomSeed]->Set(99, c);
  CurvePoint p;
  p.x = 0.6;
  p.y = 0.25;
  // The handles lie on either side of the point, at 0.5 and 0.7 around 0.6, and off it, so a load
  // that dropped them would be noticed.
  p.left = Vec2d(0.5, 0.2);
  p.right = Vec2d(0.7, 0.3);
  p.flag = 3;
  helper->ResponseCurve()->GetCurve(1)->AddPoint(p);
  // Brings the helper's own copies of its parameters up to date after the direct Set calls.
  helper->Update(-1, c);
  rivers->params[0]->Set(Vec2d(0.25, -0.5), c);
  core.RefreshPreviewList();
  ASSERT_EQ(core.previewObjects.count, 2);
  EXPECT_EQ(core.previewObjects.Get(1), helper);
  // Matrix and points are kept by value, since the helper they come from is not used after the
  // load.
  const Matrix placed = helper->M;
  const std::vector<CurvePoint> points = helper->ResponseCurve()->GetCurve(1)->points;

  const std::string bytes = SaveCore();
  ASSERT_TRUE(LoadCore(bytes));
  ASSERT_NE(core.planet, nullptr);
  auto *loadedRivers = dynamic_cast<FRivers *>(core.planet->params[Planet::kTerrainHeight]->GetFunction());
  ASSERT_NE(loadedRivers, nullptr);
  EXPECT_EQ(loadedRivers->params[0]->GetBaseVec2d(), Vec2d(0.25, -0.5));
  // The file's helper, and no other: the loading flag kept the function from making one.
  ASSERT_EQ(HelpersOf(core).size(), 1u);
  auto *loaded = dynamic_cast<ORiversTerrain *>(loadedRivers->GetSubPlug(0));
  ASSERT_NE(loaded, nullptr);
  // The load has to lower the flag again, or river functions made later would stay without a
  // helper.
  EXPECT_EQ(core.loading, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(loaded->M(i, j), placed(i, j)) << i << j;
  EXPECT_EQ(loaded->params[ORiversTerrain::kHelperSize]->GetBaseDouble(), 250.0);
  EXPECT_EQ(loaded->params[ORiversTerrain::kRandomSeed]->GetBaseInt(), 99);
  EXPECT_EQ(loaded->helperSize, 250.0);  // the load's updates reach the copies
  EXPECT_EQ(loaded->helperHeight, 12800010.0);
  // Twice the stored valley width of 0.3; doubling is exact in binary, so an exact comparison
  // holds.
  EXPECT_EQ(loaded->twiceValleyWidth, 0.6);
  const Curve *curve = loaded->ResponseCurve()->GetCurve(1);
  ASSERT_EQ(curve->points.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(curve->points[i].x, points[i].x);
    EXPECT_EQ(curve->points[i].y, points[i].y);
    EXPECT_EQ(curve->points[i].left, points[i].left);
    EXPECT_EQ(curve->points[i].right, points[i].right);
    EXPECT_EQ(curve->points[i].flag, points[i].flag);
  }
  // The view lists the loaded helper.
  ASSERT_EQ(core.previewObjects.count, 2);
  EXPECT_EQ(core.previewObjects.Get(1), loaded);
  // Storing the loaded core again gives the same bytes, which also covers the values not compared
  // one by one above.
  EXPECT_EQ(SaveCore(), bytes);
  // The core's planet without the graph again, for the other tests.
  ConnectGenerator(core.planet->params[Planet::kTerrainHeight], nullptr);
  // The function is already off the planet; its slot is emptied before either object is deleted,
  // so neither is reached through the other.
  loadedRivers->SetSubPlug(0, nullptr);
  delete loadedRivers;
  delete loaded;
  // Comes last, so that the view's list is rebuilt from a scene without the deleted helper.
  core.RefreshPreviewList();
}

// A helper stored with its curve in the form without handles.
std::string OldCurveHelper() {
  std::ostringstream b;
  VaskOutputStream o(b);
  o << int32_t(0) << int32_t(1);  // no sub-plugs, one curve
  // The point count, then bare x and y pairs: (0, 0), (0.4, 0.8) and (1, 1).
  o << int32_t(3) << 0.0 << 0.0 << 0.4 << 0.8 << 1.0 << 1.0;
  ORiversTerrain defaults;
  // The parameters follow the curves, and a default helper writes them so that their number and
  // form match the class.
  o << int32_t(defaults.numParams);
  for (int i = 0; i < defaults.numParams; ++i) defaults.params[i]->Save(o);
  return b.str();
}

TEST(RiversPlanetFile, ACurveStoredWithoutHandlesStillLoads) {
  // A registry of its own, holding just the helper's class, keeps this load apart from the
  // process's core.
  Electrician registry;
  registry.Register(new ORiversTerrainPlug);
  ObjectStream::Result r =
      handstream::Load(handstream::Stream({handstream::Object{0x72401, 1, OldCurveHelper()}}), registry);
  EXPECT_TRUE(r.problems.empty());
  handstream::DrainMessages();
  ASSERT_EQ(r.objects.size(), 1u);
  auto *t = dynamic_cast<ORiversTerrain *>(r.objects[0]);
  ASSERT_NE(t, nullptr);
  const Curve *c = t->ResponseCurve()->GetCurve(1);
  ASSERT_EQ(c->NumPoints(), 3);
  EXPECT_EQ(c->GetPoint(1)->x, 0.4);
  EXPECT_EQ(c->GetPoint(1)->y, 0.8);
  // With no handles in the file, both are placed on the point itself.
  EXPECT_EQ(c->GetPoint(1)->left, Vec2d(0.4, 0.8));
  EXPECT_EQ(c->GetPoint(1)->right, Vec2d(0.4, 0.8));
  // 0.4 is one of the stored points, so the curve must pass through its y.
  EXPECT_EQ(t->ResponseCurve()->EvalGrey(0.4), 0.8);
  delete t;
}

}  // namespace
