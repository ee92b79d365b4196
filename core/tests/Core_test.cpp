/*
 * Drives Core through its message queue, its planet queries and the scene it holds. Most tests
 * build a local Core, so settings and queued messages do not leak from one to the next.
 * PlanetHeight answers with a distance from the planet's centre: the radius plus a stored height
 * or the terrain graph's value, or the whole result of a function set by the test. Queries read
 * the current scene, which is the core's own unless a SceneScope on the calling thread puts
 * another in its place.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Core.h"

namespace {

TEST(Core, MessageQueueIsFirstInFirstOut) {
  Core c;
  std::string cap, msg;
  EXPECT_FALSE(c.GetQueuedMessage(cap, msg));
  c.AddErrorMessage("A", "first");
  c.AddErrorMessage("B", "second");
  EXPECT_EQ(c.QueuedMessageCount(), 2);
  ASSERT_TRUE(c.GetQueuedMessage(cap, msg));
  EXPECT_EQ(cap, "A");
  EXPECT_EQ(msg, "first");
  ASSERT_TRUE(c.GetQueuedMessage(cap, msg));
  EXPECT_EQ(msg, "second");
  EXPECT_FALSE(c.GetQueuedMessage(cap, msg));
}

TEST(Core, TakingTheMessagesAfterACountLeavesTheEarlierOnesQueued) {
  // Counts outside the queue are included: -1 acts like 0 and takes all three messages, 2 leaves
  // "one" and "two" and takes "three", and 5 takes nothing because just three are queued.
  for (int count : {-1, 0, 1, 2, 3, 5}) {
    SCOPED_TRACE(count);
    Core c;
    const std::vector<std::pair<std::string, std::string>> all = {{"A", "one"}, {"B", "two"}, {"C", "three"}};
    for (const auto &m : all) c.AddErrorMessage(m.first, m.second);
    const size_t kept = std::min(all.size(), static_cast<size_t>(std::max(count, 0)));
    const auto taken = c.TakeMessagesFrom(count);
    EXPECT_EQ(taken, decltype(taken)(all.begin() + static_cast<long>(kept), all.end()));
    EXPECT_EQ(c.QueuedMessageCount(), static_cast<int>(kept));
    std::string cap, msg;
    // Draining what is left shows that the kept messages are the oldest ones and are still in
    // their order.
    for (size_t i = 0; i < kept; ++i) {
      ASSERT_TRUE(c.GetQueuedMessage(cap, msg));
      EXPECT_EQ(msg, all[i].second);
    }
  }
}

TEST(Core, SimplePlanetAnswersItsQueries) {
  Core c;
  EXPECT_GT(c.fixedSampleSpacing, 0.0);
  c.SetSimplePlanet(100.0, 2.0);
  c.SetSimpleTerrainHeight(5.0);
  EXPECT_EQ(c.PlanetRadius(), 100.0);
  EXPECT_EQ(c.SeaLevel(), 2.0);
  // 100 for the radius plus 5 for the terrain. The sea level of 2 plays no part, and with no graph
  // attached the position and spacing do not either.
  EXPECT_EQ(c.PlanetHeight(Vec3d(1, 2, 3), 0.01), 105.0);
  EXPECT_EQ(c.GetStableState(), 1);
  c.SetStableState(0);
  EXPECT_EQ(c.GetStableState(), 0);
}

TEST(Core, UninitializeClearsThePointerAndInitializeMakesANewCore) {
  // The global core is set aside so that VaskInitialize starts from a null pointer, and put back
  // at the end because other tests use it.
  Core *saved = globalCore;
  globalCore = nullptr;
  VaskInitialize();
  ASSERT_NE(globalCore, nullptr);
  Core *made = globalCore;
  VaskInitialize();
  EXPECT_EQ(globalCore, made);  // one core at a time
  VaskUninitialize(globalCore);
  EXPECT_EQ(globalCore, nullptr);
  // Through another pointer to the same core, the global is cleared too.
  VaskInitialize();
  Core *alias = globalCore;
  // The pointer is taken by reference, so the caller's own variable is nulled as well as the
  // global one.
  VaskUninitialize(alias);
  EXPECT_EQ(alias, nullptr);
  EXPECT_EQ(globalCore, nullptr);
  globalCore = saved;
}

}  // namespace

namespace {

TEST(Core, PlanetHeightFunctionReplacesTheSimpleTerrainUntilCleared) {
  Core c;
  c.SetSimplePlanet(10.0, 1.0);
  // The function's result is the whole distance from the centre, not an offset from the radius: 10
  // + 2 + 0.5 = 12.5. Once cleared, the radius of 10 and a terrain height of 0 answer again.
  c.SetPlanetHeightFunction([](const Vec3d &p, double spacing) { return 10.0 + p.x + spacing; });
  EXPECT_EQ(c.PlanetHeight(Vec3d(2, 0, 0), 0.5), 12.5);
  c.SetPlanetHeightFunction(nullptr);
  EXPECT_EQ(c.PlanetHeight(Vec3d(2, 0, 0), 0.5), 10.0);
}

}  // namespace

// --- the scene and the planet queries ---

#include <cmath>
#include <future>
#include <limits>
#include <thread>

#include "Camera.h"
#include "Light.h"
#include "Moon.h"
#include "Planet.h"
#include "SceneTestObjects.h"
#include "Sun.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Attaches a terrain graph to the core's planet; the planet's scene owns it then.
template <class F>
F *SetTerrain(Core &c, F *f) {
  EXPECT_TRUE(c.planet->params[Planet::kTerrainHeight]->SetFunction(f));
  return f;
}

TEST(CoreScene, ANewCoreHoldsABareScene) {
  Core c;
  ASSERT_NE(c.planet, nullptr);
  const double R = c.planet->Radius();
  EXPECT_EQ(R, 6000000.0);
  EXPECT_EQ(c.PlanetRadius(), R);
  EXPECT_EQ(c.SeaLevel(), 0.0);
  EXPECT_EQ(c.HasSea(), 1);
  EXPECT_EQ(c.hasSea, 1);
  EXPECT_EQ(c.GetMainPreviewObject(), c.planet);
  ASSERT_EQ(c.previewObjects.Count(), 1);
  EXPECT_EQ(c.previewObjects.Get(0), c.planet);
  ASSERT_EQ(c.lights.Count(), 1);
  EXPECT_NE(dynamic_cast<Sun *>(c.lights.Get(0)), nullptr);
  ASSERT_EQ(c.satellites.Count(), 1);
  EXPECT_NE(dynamic_cast<Moon *>(c.satellites.Get(0)), nullptr);
  bool sunListed = false;
  for (auto *n = c.SceneObjectList()->head; n; n = n->next) sunListed |= n->item->UniqueID() == Sun::kUniqueID;
  EXPECT_TRUE(sunListed);
  EXPECT_EQ(c.CloudLayerList()->Count(), 0);
  EXPECT_EQ(c.atmosphere, nullptr);
  EXPECT_EQ(c.backdrop, nullptr);
  ASSERT_NE(c.camera, nullptr);
  EXPECT_EQ(c.defaultContext.camera, c.camera);
  // The context points at the core's own light list rather than at a copy, so lights added later
  // are seen through it.
  EXPECT_EQ(c.defaultContext.lights, &c.lights);
  EXPECT_EQ(c.camera->GetPosition(), Vec3d(R + 10000.0, 0, 0));
  EXPECT_NEAR((c.camera->GetDirection() - Vec3d(0, 0, 1)).Length(), 0.0, 1e-12);
  EXPECT_NEAR((c.camera->GetUpVector() - Vec3d(1, 0, 0)).Length(), 0.0, 1e-12);
  EXPECT_EQ(c.sunPosition, 0.5f);
  EXPECT_EQ(c.GetRelativeRotationPosition(), 0.5f);
  EXPECT_EQ(c.yearTime, 0.25f);
  EXPECT_EQ(c.drawReady, 1);
  // The camera starts 10000 above a bare surface, and the eye height is five times that clearance.
  EXPECT_DOUBLE_EQ(c.eyeHeight, 5.0 * 10000.0);
  EXPECT_EQ(c.sceneStates.Count(), 0);
}

TEST(CoreScene, PlanetHeightReadsTheTerrainGraphAtTheRadiusWithTheSpacing) {
  Core c;
  const double R = c.PlanetRadius();
  auto *constant = SetTerrain(c, new RecordingHeight(250.0));
  c.defaultContext.basisPointSet = 1;  // a sample is started for the terrain
  EXPECT_EQ(c.PlanetHeight(Vec3d(0, 3, 4), 0.125), R + 250.0);
  EXPECT_EQ(constant->calls, 1);
  // The point handed to the graph is the query's direction scaled to the radius: (0, 3, 4) has
  // length 5, so it becomes (0, 0.6 R, 0.8 R).
  EXPECT_NEAR((constant->point - Vec3d(0, 0.6 * R, 0.8 * R)).Length(), 0.0, 1e-6);
  EXPECT_EQ(constant->dP, 0.125);
  // The flag set to 1 above arrives as 0, so the terrain works out its own basis for this point
  // instead of reusing one left from another sample.
  EXPECT_EQ(constant->basisPointSet, 0);
  EXPECT_EQ(c.defaultContext.basisPointSet, 1);  // the core's context is only copied

  // Driven by the position: the same direction gives the same height at any distance.
  c.planet->params[Planet::kTerrainHeight]->SetFunction(nullptr);
  // Deleted after it was detached; in the other order the planet would hold a dangling pointer.
  delete constant;
  auto *byPosition = SetTerrain(c, new RecordingHeight(0.0, 1e-3));
  // The height now grows with x at 1e-3 per unit, so at x = R it is 6000. The query at 7 R gives
  // the same, and the one along -y has x = 0 and gives the bare radius.
  EXPECT_DOUBLE_EQ(c.PlanetHeight(Vec3d(2, 0, 0), 1.0), R + 1e-3 * R);
  EXPECT_DOUBLE_EQ(c.PlanetHeight(Vec3d(R * 7, 0, 0), 1.0), R + 1e-3 * R);
  EXPECT_DOUBLE_EQ(c.PlanetHeight(Vec3d(0, -5, 0), 1.0), R);
  EXPECT_EQ(byPosition->calls, 3);
}

TEST(CoreScene, NothingNonFiniteLeavesPlanetHeight) {
  Core c;
  const double R = c.PlanetRadius();
  auto *f = SetTerrain(c, new RecordingHeight(kNaN));
  EXPECT_EQ(c.PlanetHeight(Vec3d(1, 1, 1), 1.0), R);
  c.planet->params[Planet::kTerrainHeight]->SetFunction(nullptr);
  delete f;
  f = SetTerrain(c, new RecordingHeight(kInf));
  EXPECT_EQ(c.PlanetHeight(Vec3d(1, 1, 1), 1.0), R);
  c.planet->params[Planet::kTerrainHeight]->SetFunction(nullptr);
  delete f;

  f = SetTerrain(c, new RecordingHeight(3.0));
  // None of these has a usable direction: the centre has length zero and the others are not
  // finite. With a graph attached the answer is the radius, and the graph is not called at all.
  const Vec3d badPoints[] = {Vec3d(0, 0, 0), Vec3d(kNaN, 0, 0), Vec3d(kInf, 1, 0), Vec3d(0, 0, -kInf)};
  for (const Vec3d &p : badPoints) EXPECT_EQ(c.PlanetHeight(p, 1.0), R);
  EXPECT_EQ(f->calls, 0);
  // Without a graph the stored height holds everywhere, the centre too.
  c.planet->params[Planet::kTerrainHeight]->SetFunction(nullptr);
  c.SetSimpleTerrainHeight(4.0);
  for (const Vec3d &p : badPoints) EXPECT_EQ(c.PlanetHeight(p, 1.0), R + 4.0);
  c.SetSimpleTerrainHeight(kNaN);
  // A stored height that is not a number is dropped, leaving the radius.
  EXPECT_EQ(c.PlanetHeight(Vec3d(0, 0, 0), 1.0), R);
  c.SetSimpleTerrainHeight(0.0);
  ASSERT_TRUE(c.planet->params[Planet::kTerrainHeight]->SetFunction(f));
  const double badSpacings[] = {kNaN, -1.0, -kInf, kInf};
  for (double s : badSpacings) {
    SCOPED_TRACE(s);
    // A value the core would not pass, so the check below proves that dP was written by this call.
    // A negative or non-finite spacing reaches the graph as 0, and the height is still evaluated.
    f->dP = -7;
    EXPECT_EQ(c.PlanetHeight(Vec3d(1, 0, 0), s), R + 3.0);
    EXPECT_EQ(f->dP, 0.0);
  }
  // Eye height stays finite and at least 1.0.
  c.camera->SetPosition(Vec3d(R - 100.0, 0, 0));
  c.UpdateEyeHeight();
  EXPECT_EQ(c.eyeHeight, 1.0);
  // The terrain of 3 is still attached, so the clearance is 103 - 3 = 100 and the eye height 500.
  // The camera 100 below the radius gave a negative clearance, which is held at 1.0.
  c.camera->SetPosition(Vec3d(R + 103.0, 0, 0));
  c.UpdateEyeHeight();
  EXPECT_DOUBLE_EQ(c.eyeHeight, 500.0);
}

TEST(CoreScene, ATerrainThatAsksForTheTerrainAgainReturns) {
  Core c;
  c.SetSimplePlanet(1000.0, 5.0);
  // This graph calls PlanetHeight on the same core while it is being evaluated. Without a guard
  // that would recurse until the stack ran out.
  auto *ocean = SetTerrain(c, new AsksForTerrain(&c));
  // The inner question answers the radius: depth = 5 - (1000 - 1000).
  EXPECT_EQ(c.PlanetHeight(Vec3d(0, 0, 3), 1.0), 1005.0);
  EXPECT_EQ(ocean->calls, 1);
  // And once it has returned, the next question evaluates the terrain again.
  EXPECT_EQ(c.PlanetHeight(Vec3d(0, 0, 3), 1.0), 1005.0);
  EXPECT_EQ(ocean->calls, 2);
  // The test setting's function is guarded as well.
  c.SetPlanetHeightFunction([&c](const Vec3d &p, double s) { return c.PlanetHeight(p, s) + 1.0; });
  // The function takes precedence over the graph still attached. Its inner call gets the radius of
  // 1000, to which it adds 1.
  EXPECT_EQ(c.PlanetHeight(Vec3d(0, 0, 3), 1.0), 1001.0);
}

TEST(CoreScene, ABadRadiusIsNotTakenAndSaysSo) {
  Core c;
  c.SetSimplePlanet(2000.0, 1.0);
  for (double r : {0.0, -1.0, kNaN, kInf}) {
    SCOPED_TRACE(r);
    c.SetSimplePlanet(r, 3.0, 0);
    EXPECT_EQ(c.PlanetRadius(), 2000.0);
    EXPECT_EQ(c.SeaLevel(), 3.0);  // the rest is taken
    EXPECT_EQ(c.HasSea(), 0);
    EXPECT_EQ(c.hasSea, 0);
    std::string caption, message;
    // Exactly one message per bad radius. Reading it out also empties the queue, so the next round
    // cannot pass on an old message.
    EXPECT_TRUE(c.GetQueuedMessage(caption, message));
    EXPECT_FALSE(c.GetQueuedMessage(caption, message));
  }
}

TEST(CoreScene, PlanetSpaceGivesTheUpAndTheLocalFrame) {
  Core c;
  const double R = c.PlanetRadius();
  // The result converts to either a vector or a matrix, so the type of the variable it initialises
  // decides whether the up direction or the local frame comes out.
  Vec3d up = c.PlanetSpace(Vec3d(R, 0, 0));
  EXPECT_EQ(up, Vec3d(1, 0, 0));
  Matrix m = c.PlanetSpace(Vec3d(R, 0, 0));
  // The rows are east, north and up in planet coordinates. Vectors multiply from the left, so
  // local +z picks out the third row.
  const double rows[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m(r, k), rows[r][k], 1e-15) << r << "," << k;
  EXPECT_EQ(Vec3d(m(3, 0), m(3, 1), m(3, 2)), Vec3d(0, 0, 0));
  EXPECT_EQ(Vec3d(0, 0, 1) * m, Vec3d(1, 0, 0));  // local +z becomes the local up

  for (double z : {R, -R}) {
    SCOPED_TRACE(z);
    Vec3d pole = c.PlanetSpace(Vec3d(0, 0, z));
    Matrix f = c.PlanetSpace(Vec3d(0, 0, z));
    // East has no natural direction at a pole, so the test does not fix it. It asks that up is
    // exact and that the three axes are perpendicular and right-handed.
    Vec3d e(f(0, 0), f(0, 1), f(0, 2)), n(f(1, 0), f(1, 1), f(1, 2)), u(f(2, 0), f(2, 1), f(2, 2));
    EXPECT_EQ(pole, Vec3d(0, 0, z > 0 ? 1 : -1));
    EXPECT_EQ(u, pole);
    EXPECT_NEAR(e.Cross(n).Dot(u), 1.0, 1e-15);  // right-handed
    EXPECT_NEAR(e.Dot(n), 0.0, 1e-15);
  }
  Vec3d centre = c.PlanetSpace(Vec3d(0, 0, 0));
  Matrix id = c.PlanetSpace(Vec3d(0, 0, 0));
  // The centre has no up direction, so +z and the identity frame stand in for it instead of a
  // division by zero.
  EXPECT_EQ(centre, Vec3d(0, 0, 1));
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(id(r, k), r == k ? 1.0 : 0.0);
}

TEST(CoreScene, TimeMovesTheSunAndTheMoon) {
  Core c;
  const double R = c.PlanetRadius();
  Light *sun = c.lights.Get(0);
  FunContext ctx = c.defaultContext;
  ctx.point = Vec3d(R, 0, 0);
  // Shadows are switched off so that just the light's direction is tested, not what stands in its
  // way.
  ctx.shadows = 0;
  Vec3d dir;
  sun->Illumination(&ctx, dir, 0);
  // Noon at longitude 0 at the equinox: straight down onto (R, 0, 0).
  EXPECT_NEAR((dir - Vec3d(-1, 0, 0)).Length(), 0.0, 1e-12);

  auto *moon = dynamic_cast<Moon *>(c.satellites.Get(0));
  ASSERT_NE(moon, nullptr);
  const Vec3d moonAtNoon = moon->Centre();
  c.SetRelativeRotationPosition(0.0f);
  EXPECT_EQ(c.GetRelativeRotationPosition(), 0.0f);
  c.SetBUIYearTime(0.0f);
  EXPECT_EQ(c.yearTime, 0.0f);
  // Both times are set before this call, which brings the lights in line with them before the sun
  // is asked again.
  c.UpdateForLightSourceChanges();
  sun->Illumination(&ctx, dir, 0);
  // Midnight at longitude 0 in the depth of the southern summer: the light
  // travels from -x and arrives from the south at the planet's tilt.
  const double tilt = 23.44 * 3.14159265358979323846 / 180.0;
  EXPECT_NEAR(dir.x, std::cos(tilt), 1e-6);
  EXPECT_NEAR(dir.z, std::sin(tilt), 1e-6);
  // Half a day's rotation carries the moon to the opposite side, so the two centres nearly cancel.
  // The tolerance is a thousandth of its distance.
  EXPECT_NEAR((moon->Centre() + moonAtNoon).Length(), 0.0, 1e-3 * moonAtNoon.Length());

  c.SetBUISunPosition(0.75f);
  EXPECT_EQ(c.GetRelativeRotationPosition(), 0.75f);
}

TEST(CoreScene, SceneStatesBlendByNameAndWeight) {
  Core c;
  FunContext *ctx = &c.defaultContext;
  Param *sea = c.planet->params[Planet::kSeaLevel];
  Param *radius = c.planet->params[Planet::kRadius];
  sea->Set(0.0, ctx);
  radius->Set(6e6, ctx);
  // The base is recorded first, since later blends start from these values and reverting returns
  // to them.
  c.DefineBaseSceneState();
  sea->Set(10.0, ctx);
  radius->Set(7e6, ctx);
  EXPECT_TRUE(c.DefineSceneState("High"));
  sea->Set(-10.0, ctx);
  radius->Set(5e6, ctx);
  EXPECT_TRUE(c.DefineSceneState("Low"));
  EXPECT_FALSE(c.DefineSceneState(""));
  const Vec3d camAt = c.camera->GetPosition();
  // The camera is moved after the states are defined, so a blend that touched it would show below.
  c.camera->SetPosition(camAt * 2.0);

  std::vector<SceneState> states;
  c.GetSceneStateValues(states);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].name, "High");
  EXPECT_EQ(states[0].index, 0);
  EXPECT_EQ(states[1].name, "Low");
  EXPECT_EQ(states[1].index, 1);

  // Listed in the opposite order to the definitions, with indices left unset, so a match by
  // position would swap the two weights.
  std::vector<SceneState> given(2);
  given[0].name = "Low";
  given[0].weight = 0.25;
  given[1].name = "High";
  given[1].weight = 0.5;
  c.SetSceneStateValues(given);
  // The base gets the weight left over, 1 - 0.5 - 0.25 = 0.25. The sea level becomes 0 + 5 - 2.5 =
  // 2.5 and the radius 1.5e6 + 3.5e6 + 1.25e6 = 6.25e6.
  EXPECT_DOUBLE_EQ(c.SeaLevel(), 0.0 * 0.25 + 10.0 * 0.5 - 10.0 * 0.25);
  EXPECT_DOUBLE_EQ(c.PlanetRadius(), 6e6 * 0.25 + 7e6 * 0.5 + 5e6 * 0.25);
  EXPECT_EQ(c.camera->GetPosition(), camAt * 2.0);  // the camera is no part of a state

  // Unknown names change nothing.
  std::vector<SceneState> unknown(1);
  // Names are case-sensitive, so "high" does not match "High", and the weights set before stay as
  // they were.
  unknown[0].name = "high";
  unknown[0].weight = 1.0;
  c.SetSceneStateValues(unknown);
  EXPECT_DOUBLE_EQ(c.SeaLevel(), 2.5);
  c.GetSceneStateValues(states);
  EXPECT_EQ(states[0].weight, 0.5);
  EXPECT_EQ(states[1].weight, 0.25);

  // Weights are held to 0..1.
  struct {
    // NaN counts as no weight at all, so it cannot spread into the blended parameters.
    double given, kept;
  } clamps[] = {{2.0, 1.0}, {-0.5, 0.0}, {kNaN, 0.0}, {kInf, 1.0}};
  for (const auto &k : clamps) {
    std::vector<SceneState> one(1);
    one[0].name = "High";
    one[0].weight = k.given;
    c.SetSceneStateValues(one);
    c.GetSceneStateValues(states);
    EXPECT_EQ(states[0].weight, k.kept) << k.given;
  }

  c.RevertToBaseSceneState();
  EXPECT_EQ(c.SeaLevel(), 0.0);
  EXPECT_EQ(c.PlanetRadius(), 6e6);
  c.GetSceneStateValues(states);
  EXPECT_EQ(states[0].weight, 0.0);
}

TEST(CoreScene, AWorkerInsideASceneScopeSeesItsOwnScene) {
  Core c;
  Scene worker;
  auto *p = new Planet;
  p->params[Planet::kRadius]->Set(1234.0, &worker.defaultContext);
  p->Update(-1, &worker.defaultContext);
  worker.AddToRoles(p);
  worker.AddToRoles(new TestCloudLayer(10));
  worker.AddToRoles(new TestCloudLayer(20));

  // Two signals hold the threads in step: inside says the worker has asked its questions with its
  // scope open, and checked lets it leave. The main thread's queries therefore run while the scope
  // is in force.
  std::promise<void> inside, checked;
  std::shared_future<void> checkedF = checked.get_future().share();
  double workerRadius = 0, workerHeight = 0;
  int workerClouds = -1;
  Scene *workerCurrent = nullptr;
  PreviewObject *workerMain = nullptr;
  std::thread t([&] {
    Core::SceneScope scope(&worker, &c);
    // These variables are plain, with no lock. The main thread reads them after join, which orders
    // the worker's writes before the reads.
    workerRadius = c.PlanetRadius();
    workerHeight = c.PlanetHeight(Vec3d(0, 5, 0), 1.0);
    workerClouds = c.CloudLayerList()->Count();
    workerCurrent = c.CurrentScene();
    workerMain = c.GetMainPreviewObject();
    inside.set_value();
    checkedF.wait();  // the scope stays while the main thread asks
  });
  inside.get_future().wait();
  // The worker's scope is open at this moment, yet this thread still sees the core's own planet
  // and no cloud layers: a scope applies to the thread that made it.
  EXPECT_EQ(c.PlanetRadius(), 6000000.0);
  EXPECT_EQ(c.CloudLayerList()->Count(), 0);
  EXPECT_EQ(c.CurrentScene(), &c);
  checked.set_value();
  t.join();
  EXPECT_EQ(workerRadius, 1234.0);
  EXPECT_EQ(workerHeight, 1234.0);
  EXPECT_EQ(workerClouds, 2);
  EXPECT_EQ(workerCurrent, &worker);
  EXPECT_EQ(workerMain, p);

  // Scopes nest, and a scope for one core leaves another core alone.
  {
    Core::SceneScope outer(&worker, &c);
    Scene empty;
    {
      Core::SceneScope inner(&empty, &c);
      EXPECT_EQ(c.CurrentScene(), &empty);
      EXPECT_EQ(c.GetMainPreviewObject(), nullptr);
      // With no planet in the current scene the default radius answers, so a query needs no planet
      // to exist.
      EXPECT_EQ(c.PlanetHeight(Vec3d(1, 0, 0), 1.0), Planet::kDefaultRadius);
    }
    // Leaving the inner scope returns to the scene that was current before it, not straight to the
    // core's own.
    EXPECT_EQ(c.CurrentScene(), &worker);
    EXPECT_EQ(globalCore->CurrentScene(), globalCore);
  }
  EXPECT_EQ(c.CurrentScene(), &c);
}

TEST(CoreScene, ThePreviewListIsThePlanetAndTheHelpersItsGraphsReach) {
  Core c;
  auto *join = new TestJoin;
  auto *helper = new TestHelperObject;
  // The helper hangs below the join, so finding it takes a walk through the graph, not just a look
  // at the planet's parameter. The join itself is not listed.
  ASSERT_EQ(join->SetSubPlug(0, helper), 1);
  SetTerrain(c, join);
  c.RefreshPreviewList();
  ASSERT_EQ(c.previewObjects.Count(), 2);
  EXPECT_EQ(c.previewObjects.Get(0), c.planet);
  EXPECT_EQ(c.previewObjects.Get(1), helper);
  c.planet->params[Planet::kTerrainHeight]->SetFunction(nullptr);
  c.RefreshPreviewList();
  EXPECT_EQ(c.previewObjects.Count(), 1);
  // Both are deleted here: the join was detached from the planet, and the helper is not deleted
  // along with the join.
  delete join;
  delete helper;
}

TEST(CoreDrawing, TheDrawingContextHoldsTheCurrentCameraAndTheDefaultContext) {
  Core core;
  EXPECT_EQ(core.drawingContext.camera, core.camera);
  EXPECT_EQ(core.drawingContext.context, &core.defaultContext);
  EXPECT_EQ(core.drawingContext.highlight, 0);
  // A scene swapped in (as a planet load does) brings its camera.
  Scene other;
  other.AddToRoles(new Camera);
  // The pointer is noted before the swap, because afterwards this camera belongs to the core and
  // other.camera no longer names it.
  Camera *swapped = other.camera;
  core.Swap(other);
  // The drawing context is checked after this refresh, which runs once the new scene is in place.
  core.RefreshPreviewList();
  EXPECT_EQ(core.drawingContext.camera, swapped);
  // A worker's scene leaves the core's drawing context alone.
  {
    Core::SceneScope scope(&other, &core);
    // The same refresh, but with another scene current through the scope. The drawing context must
    // keep the core's camera, or a worker could change what is being drawn.
    core.RefreshPreviewList();
  }
  EXPECT_EQ(core.drawingContext.camera, swapped);
}

}  // namespace
