/*
 * Checks how a Scene sorts objects into roles, gathers what they reach, trades its contents with
 * another scene and frees them. Heap objects accepted by AddToRoles belong to the scene from then
 * on, so the tests never delete them. Anything on the stack must stay out of a scene that deletes
 * its contents. The deletion test relies on DeleteCounter, one tally for the whole process that
 * the test objects' destructors raise.
 */
#include <gtest/gtest.h>

#include "Camera.h"
#include "Core.h"
#include "Moon.h"
#include "Planet.h"
#include "SceneTestObjects.h"
#include "Sun.h"

namespace {

TEST(Scene, AnEmptySceneHoldsNothingAndItsContextPointsAtIt) {
  Scene s;
  EXPECT_EQ(s.camera, nullptr);
  EXPECT_EQ(s.planet, nullptr);
  EXPECT_EQ(s.atmosphere, nullptr);
  EXPECT_EQ(s.backdrop, nullptr);
  EXPECT_EQ(s.lights.Count() + s.satellites.Count() + s.previewObjects.Count() + s.cloudLayers.Count() +
                s.sceneObjects.Count() + s.sceneStates.Count(),
            0);
  EXPECT_EQ(s.drawReady, 0);
  EXPECT_EQ(s.defaultContext.camera, nullptr);
  // The context holds a pointer to the scene's own list, so lights added later show up in it
  // without another assignment.
  EXPECT_EQ(s.defaultContext.lights, &s.lights);
  std::vector<ParamObj *> all;
  s.CollectObjects(all);
  EXPECT_TRUE(all.empty());
}

TEST(Scene, ObjectsGoIntoTheirRolesInStoredOrder) {
  Scene s;
  auto *planet = new Planet;
  auto *cam = new Camera;
  auto *sun = new Sun;
  auto *moon = new Moon;
  auto *clouds1 = new TestCloudLayer(100);
  auto *clouds2 = new TestCloudLayer(200);
  for (ParamObj *o : std::vector<ParamObj *>{planet, cam, sun, moon, clouds1, clouds2}) EXPECT_TRUE(s.AddToRoles(o));
  EXPECT_EQ(s.planet, planet);
  EXPECT_EQ(s.camera, cam);
  EXPECT_EQ(s.defaultContext.camera, cam);
  ASSERT_EQ(s.lights.Count(), 1);
  EXPECT_EQ(s.lights.Get(0), sun);
  ASSERT_EQ(s.satellites.Count(), 1);
  EXPECT_EQ(s.satellites.Get(0), moon);
  ASSERT_EQ(s.cloudLayers.Count(), 2);
  EXPECT_EQ(s.cloudLayers.Get(0), clouds1);
  EXPECT_EQ(s.cloudLayers.Get(1), clouds2);
  // Besides its role, each accepted object is listed here in the order it was added, planet and
  // camera included, which puts the sun at index 2.
  ASSERT_EQ(s.sceneObjects.Count(), 6);
  EXPECT_EQ(s.sceneObjects.Get(2), sun);

  // A second planet or camera, the same light again, and objects of no role are refused.
  Planet second;
  Camera otherCam;
  TestJoin node;
  // These objects live on the stack. Were a refused one kept in a list, the scene would delete
  // memory it does not own.
  EXPECT_FALSE(s.AddToRoles(&second));
  EXPECT_FALSE(s.AddToRoles(&otherCam));
  EXPECT_FALSE(s.AddToRoles(sun));
  EXPECT_FALSE(s.AddToRoles(&node));
  EXPECT_FALSE(s.AddToRoles(nullptr));
  EXPECT_EQ(s.sceneObjects.Count(), 6);
  EXPECT_EQ(s.planet, planet);
}

TEST(Scene, DeletingFreesEveryObjectTheRolesReachOnce) {
  // Other tests raise the same static tally, so it has to start from zero here.
  DeleteCounter::Count() = 0;
  {
    // The inner block ends the scene's life before the tally is read below.
    Scene s;
    auto *planet = new Planet;
    s.AddToRoles(planet);
    // A diamond: two parameters and a cloud layer's graph share one node.
    auto *shared = new RecordingHeight(1.0);
    auto *join = new TestJoin;
    auto *helper = new TestHelperObject;
    ASSERT_TRUE(join->params[0]->SetFunction(shared));
    ASSERT_EQ(join->SetSubPlug(0, helper), 1);
    ASSERT_TRUE(planet->params[Planet::kTerrainHeight]->SetFunction(join));
    ASSERT_TRUE(planet->params[Planet::kSeaLevel]->SetFunction(shared));
    auto *clouds = new TestCloudLayer;
    s.AddToRoles(clouds);
    std::vector<ParamObj *> all;
    s.CollectObjects(all);
    // Planet, join, shared, helper and clouds make five. The shared node is reached both through
    // the join and straight from the sea level, yet is listed once.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], planet);
    // The preview list names the helper again; it is still freed once.
    s.previewObjects.Append(planet);
    s.previewObjects.Append(helper);
  }
  EXPECT_EQ(DeleteCounter::Count(), 4);  // shared, join, helper, clouds (the planet counts nothing)
}

TEST(Scene, ClearEmptiesTheRolesAndFreesTheStates) {
  Scene s;
  s.AddToRoles(new Planet);
  s.AddToRoles(new Sun);
  s.sceneStates.Append(new SceneState{"Wet", 0, 0.5});
  s.Clear();
  EXPECT_EQ(s.planet, nullptr);
  EXPECT_EQ(s.lights.Count(), 0);
  EXPECT_EQ(s.sceneObjects.Count(), 0);
  EXPECT_EQ(s.sceneStates.Count(), 0);
  // Clearing must leave this pointer on the scene's own list, or lights added afterwards would be
  // missed.
  EXPECT_EQ(s.defaultContext.lights, &s.lights);
  s.Clear();  // twice is harmless
}

TEST(Scene, SwapExchangesEverythingAndEachContextKeepsItsOwnScene) {
  Scene a, b;
  auto *pa = new Planet;
  auto *ca = new Camera;
  a.AddToRoles(pa);
  a.AddToRoles(ca);
  a.AddToRoles(new Sun);
  a.sceneStates.Append(new SceneState{"Dry", 0, 0.0});
  a.sunPosition = 0.1f;
  a.yearTime = 0.7f;
  a.eyeHeight = 42.0;
  a.drawReady = 1;
  a.hasSea = 0;
  auto *cb = new TestCloudLayer;
  b.AddToRoles(cb);

  // Both sides hold something beforehand, so a one-way move would show up as a missing cloud layer
  // in the first scene.
  a.Swap(b);
  EXPECT_EQ(b.planet, pa);
  EXPECT_EQ(b.camera, ca);
  EXPECT_EQ(b.lights.Count(), 1);
  EXPECT_EQ(b.sceneObjects.Count(), 3);
  EXPECT_EQ(b.sceneStates.Count(), 1);
  EXPECT_EQ(b.sunPosition, 0.1f);
  EXPECT_EQ(b.yearTime, 0.7f);
  EXPECT_EQ(b.eyeHeight, 42.0);
  EXPECT_EQ(b.drawReady, 1);
  EXPECT_EQ(b.hasSea, 0);
  EXPECT_EQ(b.defaultContext.camera, ca);
  // Exchanging the contexts member by member would leave each pointing at the other scene's
  // lights, and dangling once that scene is gone. The camera pointer, by contrast, has to travel
  // with its object.
  EXPECT_EQ(b.defaultContext.lights, &b.lights);
  EXPECT_EQ(a.planet, nullptr);
  EXPECT_EQ(a.camera, nullptr);
  EXPECT_EQ(a.cloudLayers.Count(), 1);
  EXPECT_EQ(a.cloudLayers.Get(0), cb);
  EXPECT_EQ(a.defaultContext.camera, nullptr);
  EXPECT_EQ(a.defaultContext.lights, &a.lights);
  // Appending after a swap goes to the right list.
  a.AddToRoles(new TestCloudLayer);
  EXPECT_EQ(a.cloudLayers.Count(), 2);
  EXPECT_EQ(b.cloudLayers.Count(), 0);
  // Swapping a scene with itself must not empty it or drop entries.
  a.Swap(a);
  EXPECT_EQ(a.cloudLayers.Count(), 2);
}

TEST(Scene, CollectReachedFollowsGeneratorsAndSubPlugsWithoutTheStart) {
  TestJoin root;
  RecordingHeight leaf;
  TestHelperObject helper;
  ASSERT_TRUE(root.params[0]->SetFunction(&leaf));
  ASSERT_EQ(root.SetSubPlug(0, &helper), 1);
  std::vector<ParamObj *> out;
  Scene::CollectReached(&root, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], &leaf);  // parameters before sub-plugs
  EXPECT_EQ(out[1], &helper);
  // The vector still holds two entries from the call before, so a null start has to empty it, not
  // just add nothing.
  Scene::CollectReached(nullptr, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
