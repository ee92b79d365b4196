/*
 * Pins down how a planet node turns its parameters into the values it answers, and where a view
 * ray meets it. Set changes only the stored parameter; Update checks it and refreshes what the
 * getters return, so the tests call Set, Update and then a getter or HitTest. They share
 * globalCore, which supplies the evaluation context and the message queue, so a message left by
 * one test could be read by another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Camera.h"
#include "Core.h"
#include "Planet.h"

namespace {

FunContext *Ctx() { return &globalCore->defaultContext; }

// Each successful call takes one entry off the queue, and the call returns false once it is empty,
// so the loop needs no body.
void DrainMessages(Core &core) {
  std::string caption, message;
  while (core.GetQueuedMessage(caption, message)) {
  }
}

TEST(Planet, ParametersAndDefaults) {
  Planet p;
  EXPECT_EQ(p.UniqueID(), 0x20001u);
  EXPECT_EQ(p.ClassName(), "Planet");
  EXPECT_EQ(p.ObjectType(), OTYPE_PREVIEWOBJECT);
  ASSERT_EQ(p.numParams, 7);
  struct Row {
    int slot;
    const char *name;
    PTYPE type;
    int perSample;
  } rows[] = {
      {Planet::kRadius, "Radius", PTYPE_DOUBLE, 0},
      {Planet::kSeaLevel, "Sea Level", PTYPE_DOUBLE, 0},
      {Planet::kHasSea, "Sea?", PTYPE_INT, 0},
      {Planet::kSeaColor, "Sea Color", PTYPE_COLOR, 0},
      {Planet::kTerrainHeight, "Terrain Height", PTYPE_DOUBLE, 1},
      {Planet::kSurfaceColor, "Surface Color", PTYPE_COLOR, 1},
      {Planet::kAxialTilt, "Axial Tilt", PTYPE_DOUBLE, 0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NE(p.params[r.slot], nullptr);
    EXPECT_EQ(p.params[r.slot]->name, r.name);
    EXPECT_EQ(p.params[r.slot]->Type(), r.type);
    EXPECT_EQ(p.params[r.slot]->aux9, r.perSample);
  }
  EXPECT_EQ(p.params[Planet::kHasSea]->aux6, 3);
  EXPECT_EQ(p.params[Planet::kRadius]->GetBaseDouble(), 6000000.0);
  EXPECT_EQ(p.params[Planet::kSeaColor]->GetBaseColor(), Color(0.05, 0.15, 0.35));
  EXPECT_EQ(p.params[Planet::kSurfaceColor]->GetBaseColor(), Color(0.5, 0.5, 0.5));
  EXPECT_EQ(p.params[Planet::kTerrainHeight]->GetBaseDouble(), 0.0);
  EXPECT_EQ(p.Radius(), 6000000.0);
  EXPECT_EQ(p.SeaLevel(), 0.0);
  EXPECT_EQ(p.HasSea(), 1);
  EXPECT_EQ(p.AxialTilt(), 23.44);
}

TEST(Planet, TheCoreRegistersIt) {
  std::unique_ptr<Plugged> made(globalCore->Create(Planet::kUniqueID));
  EXPECT_NE(dynamic_cast<Planet *>(made.get()), nullptr);
}

TEST(Planet, UpdateCachesRadiusSeaAndTilt) {
  Planet p;
  p.params[Planet::kRadius]->Set(1000.0, Ctx());
  p.params[Planet::kSeaLevel]->Set(12.5, Ctx());
  p.params[Planet::kHasSea]->Set(0, Ctx());
  p.params[Planet::kAxialTilt]->Set(10.0, Ctx());
  EXPECT_EQ(p.Radius(), 6000000.0);  // Set alone does not update
  // Passing -1 instead of a slot number refreshes all four cached values in one call.
  p.Update(-1, Ctx());
  EXPECT_EQ(p.Radius(), 1000.0);
  EXPECT_EQ(p.SeaLevel(), 12.5);
  EXPECT_EQ(p.HasSea(), 0);
  EXPECT_EQ(p.AxialTilt(), 10.0);
  // The copy must answer with the cached values straight away, as the test calls no Update on it.
  std::unique_ptr<ParamObj> copy(p.Clone());
  auto *c = dynamic_cast<Planet *>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Radius(), 1000.0);
  EXPECT_EQ(c->HasSea(), 0);
}

TEST(Planet, ARadiusThatIsNoPositiveNumberIsNotTaken) {
  const double inf = std::numeric_limits<double>::infinity();
  const double bad[] = {0.0, -5.0, std::nan(""), inf, -inf};
  // Emptied first so that the message read in the loop is the one its own Update queued.
  DrainMessages(*globalCore);
  for (double r : bad) {
    SCOPED_TRACE(r);
    Planet p;
    // 2500 differs from the default 6000000, which tells keeping the last accepted radius apart
    // from falling back to the default.
    p.params[Planet::kRadius]->Set(2500.0, Ctx());
    p.Update(Planet::kRadius, Ctx());
    p.params[Planet::kRadius]->Set(r, Ctx());
    p.Update(Planet::kRadius, Ctx());
    EXPECT_EQ(p.Radius(), 2500.0);
    // The parameter shows what is used, so a save keeps a valid radius.
    EXPECT_EQ(p.params[Planet::kRadius]->GetBaseDouble(), 2500.0);
    // A refused radius queues exactly one message, and it names the radius kept; the second read
    // must fail, which also leaves the queue empty for the next value.
    std::string caption, message;
    ASSERT_TRUE(globalCore->GetQueuedMessage(caption, message));
    EXPECT_NE(message.find("2500"), std::string::npos) << message;
    EXPECT_FALSE(globalCore->GetQueuedMessage(caption, message));
  }
}

TEST(Planet, HitTestMeetsTheSphereOrTheSea) {
  Planet p;
  p.params[Planet::kRadius]->Set(1000.0, Ctx());
  p.params[Planet::kSeaLevel]->Set(10.0, Ctx());
  p.Update(-1, Ctx());
  Camera cam;
  // The camera sits on the x axis looking back at the origin, so the ray through the view centre
  // meets the sea at 1000 + 10 = 1010.
  ASSERT_TRUE(cam.SetPosition(Vec3d(5000, 0, 0)));
  ASSERT_TRUE(cam.SetOrientation(Vec3d(-1, 0, 0), Vec3d(0, 0, 1)));
  HitInfo hit;
  ASSERT_EQ(p.HitTest(&cam, Vec2d(0.5, 0.5), hit), 1);
  EXPECT_NEAR(hit.position.x, 1010.0, 1e-9);  // the sea surface
  p.params[Planet::kHasSea]->Set(0, Ctx());
  p.Update(-1, Ctx());
  ASSERT_EQ(p.HitTest(&cam, Vec2d(0.5, 0.5), hit), 1);
  EXPECT_NEAR(hit.position.x, 1000.0, 1e-9);
  // Looking away, and with no camera, nothing is hit.
  ASSERT_TRUE(cam.SetOrientation(Vec3d(1, 0, 0), Vec3d(0, 0, 1)));
  EXPECT_EQ(p.HitTest(&cam, Vec2d(0.5, 0.5), hit), 0);
  EXPECT_EQ(p.HitTest(nullptr, Vec2d(0.5, 0.5), hit), 0);
  // From inside, the ray leaves through the far side.
  ASSERT_TRUE(cam.SetPosition(Vec3d(0, 0, 0.5)));
  // The start is 0.5 off centre in z, so x at the hit is about 999.999875; only the distance from
  // the origin is 1000.
  ASSERT_EQ(p.HitTest(&cam, Vec2d(0.5, 0.5), hit), 1);
  EXPECT_NEAR(hit.position.Length(), 1000.0, 1e-9);
}

}  // namespace
