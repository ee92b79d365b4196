#include "CSimpleCloud.h"

#include <memory>
#include <sstream>

#include "AtmosPlugs.h"
#include "AtmosTestSupport.h"
#include "HandStream.h"

namespace {

// A layer over terrain the test chooses (height above the radius), the
// terrain queries counted; lights only where a test adds them.
class CloudFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    globalCore->SetPlanetHeightFunction([this](const Vec3d &p, double spacing) {
      ++terrainCalls;
      terrainPoint = p;
      terrainSpacing = spacing;
      return globalCore->PlanetRadius() + terrain;
    });
    camera.eye = Vec3d(0, 0, 0);
    ctx.camera = &camera;
    ctx.dir = Vec3d(0, 0, 1);
    ctx.point = Vec3d(0, 0, globalCore->PlanetRadius() + 30000.0);
    ctx.shadows = 1;
  }
  void TearDown() override {
    globalCore->SetPlanetHeightFunction(nullptr);
    for (TestLight *l : owned) delete l;
  }
  TestLight *AddLight(Color c, Vec3d v, double blocked = 0.0) {
    owned.push_back(new TestLight(c, v, blocked));
    lights.Add(owned.back());
    ctx.lights = &lights;
    return owned.back();
  }
  // Shades colour and answers the transmittance.
  double Shade(ColorA &colour) {
    double t = -1;
    cloud.Shade(&ctx, &colour, &t);
    return t;
  }
  void Set(int index, double v) { SetAndUpdate(cloud, index, v); }
  void SetInt(int index, int v) { SetAndUpdate(cloud, index, v); }

  CSimpleCloud cloud;
  TestCamera camera;
  FunContext ctx;
  TList<Light *> lights;
  std::vector<TestLight *> owned;
  double terrain = 0.0;
  int terrainCalls = 0;
  Vec3d terrainPoint;
  double terrainSpacing = -1;
};

TEST(CSimpleCloud, IdentityAndParameterTable) {
  CSimpleCloud cloud;
  EXPECT_EQ(cloud.UniqueID(), 0x50010u);
  EXPECT_EQ(cloud.ObjectType(), OTYPE_CLOUDLAYER);
  EXPECT_EQ(cloud.ClassName(), "Cloud Layer");
  EXPECT_EQ(cloud.ParamVersion(), 4);
  CheckParamTable(cloud, "Cloud Layer",
                  {{"Layer Height", PTYPE_DOUBLE, 0, 14, 0, false, 0, 0},
                   {"Cloud Color", PTYPE_COLOR, 1, 2, 0, false, 0, 0},
                   {"Cloud Density", PTYPE_DOUBLE, 1, 14, 0, false, 0, 0},
                   {"Enabled?", PTYPE_INT, 0, 3, 0, false, 0, 0},
                   {"Cast Shadows?", PTYPE_INT, 0, 3, 0, false, 0, 0},
                   {"Receive Shadows?", PTYPE_INT, 0, 3, 0, false, 0, 0},
                   {"Terrain Avoidance", PTYPE_DOUBLE, 1, 14, 0, true, 0.0, 1e50},
                   {"Shade from Sun?", PTYPE_INT, 0, 3, 0, false, 0, 0}});
  FunContext *dc = Dc();
  EXPECT_EQ(cloud.params[0]->GetDouble(dc), 30000.0);
  EXPECT_EQ(cloud.params[1]->GetColor(dc), Color(1, 1, 1));
  EXPECT_EQ(cloud.params[2]->GetDouble(dc), 1.0);
  EXPECT_EQ(cloud.params[3]->GetInt(dc), 1);
  EXPECT_EQ(cloud.params[4]->GetInt(dc), 1);
  EXPECT_EQ(cloud.params[5]->GetInt(dc), 0);
  EXPECT_EQ(cloud.params[6]->GetDouble(dc), 100.0);
  EXPECT_EQ(cloud.params[7]->GetInt(dc), 0);
  EXPECT_EQ(cloud.disabled, 0);
  EXPECT_EQ(cloud.castShadows, 1);
  EXPECT_EQ(cloud.receiveShadows, 0);
  EXPECT_EQ(cloud.sunShading, 0);
}

TEST(CSimpleCloud, FactoryAgreesWithItsObject) {
  CheckFactory<CSimpleCloudPlug>(0x50010, OTYPE_CLOUDLAYER, "Cloud Layer", 0);
}

TEST(CSimpleCloud, HeightGoesThroughTheDefaultContext) {
  CSimpleCloud cloud;
  cloud.SetHeight(1234.5);
  EXPECT_EQ(cloud.params[CSimpleCloud::kLayerHeight]->GetDouble(Dc()), 1234.5);
  EXPECT_EQ(cloud.GetHeight(), 1234.5);
}

// Whatever the index, Update reads all four flags.
TEST(CSimpleCloud, UpdateRefreshesEveryFlag) {
  CSimpleCloud cloud;
  SetParam(cloud, CSimpleCloud::kEnabled, 0);
  SetParam(cloud, CSimpleCloud::kCastShadows, 0);
  SetParam(cloud, CSimpleCloud::kReceiveShadows, 1);
  SetParam(cloud, CSimpleCloud::kShadeFromSun, 1);
  EXPECT_EQ(cloud.disabled, 0);  // nothing follows before Update
  cloud.Update(0, Dc());
  EXPECT_EQ(cloud.disabled, 1);
  EXPECT_EQ(cloud.castShadows, 0);
  EXPECT_EQ(cloud.receiveShadows, 1);
  EXPECT_EQ(cloud.sunShading, 1);
  SetParam(cloud, CSimpleCloud::kEnabled, 7);
  cloud.Update(-1, Dc());
  EXPECT_EQ(cloud.disabled, 0);
}

TEST_F(CloudFixture, DensitiesAreClampedAndBlendTheColour) {
  struct Case {
    double density, acts;
  } cases[] = {{0.0, 0.0}, {1.0, 1.0}, {1.5, 1.0}, {-0.5, 0.0}, {0.25, 0.25}};
  SetParam(cloud, CSimpleCloud::kCloudColor, Color(0.9, 0.7, 0.5));
  for (const Case &c : cases) {
    for (int cast : {1, 0}) {
      SCOPED_TRACE(std::to_string(c.density) + (cast ? " casting" : " not casting"));
      Set(CSimpleCloud::kCloudDensity, c.density);
      SetInt(CSimpleCloud::kCastShadows, cast);
      ColorA col(0.1, 0.2, 0.3, 0.4);
      double t = Shade(col);
      double d = c.acts;
      ExpectColour(col, 0.1 * (1 - d) + 0.9 * d, 0.2 * (1 - d) + 0.7 * d, 0.3 * (1 - d) + 0.5 * d, 0.4);
      EXPECT_EQ(t, cast ? 1.0 - d : 1.0);
    }
  }
}

TEST_F(CloudFixture, DisabledLayerIsTransparentAndLeavesTheColour) {
  SetInt(CSimpleCloud::kEnabled, 0);
  AddLight(Color(1, 1, 1), Vec3d(0, 0, -1));
  ColorA col(0.1, 0.2, 0.3, 0.4);
  EXPECT_EQ(Shade(col), 1.0);
  EXPECT_EQ(col, ColorA(0.1, 0.2, 0.3, 0.4));
  EXPECT_EQ(terrainCalls, 0);
  double t = -1;
  cloud.Shade(&ctx, nullptr, &t);
  EXPECT_EQ(t, 1.0);
  cloud.Shade(&ctx, nullptr, nullptr);
}

// Layer at 30000, avoidance 100: density scales with the gap below 100 and
// is 0 with the terrain at or above the layer.
TEST_F(CloudFixture, TerrainAvoidance) {
  struct Case {
    double terrain, density;
  } cases[] = {{0.0, 1.0}, {29900.0, 1.0}, {29950.0, 0.5}, {29990.0, 0.1}, {30000.0, 0.0}, {30050.0, 0.0}, {1e9, 0.0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.terrain);
    terrain = c.terrain;
    terrainCalls = 0;
    ColorA col(0.2, 0.2, 0.2, 1.0);
    double t = Shade(col);
    EXPECT_NEAR(t, 1.0 - c.density, 1e-12);
    EXPECT_NEAR(col.r, 0.2 * (1 - c.density) + c.density, 1e-12);
    EXPECT_GE(col.r, 0.2);
    EXPECT_LE(t, 1.0);
    EXPECT_EQ(terrainCalls, 1);
    EXPECT_EQ(terrainPoint, ctx.point);
    EXPECT_EQ(terrainSpacing, 1.0);
  }
}

TEST_F(CloudFixture, NoTerrainQueryWithoutAvoidance) {
  Set(CSimpleCloud::kTerrainAvoidance, 0.0);
  terrain = 30050.0;
  ColorA col(0, 0, 0, 1);
  EXPECT_EQ(Shade(col), 0.0);
  EXPECT_EQ(terrainCalls, 0);
  ExpectColour(col, 1, 1, 1, 1);
}

// One light straight against the ray (c = 1) adds 1.2 x w x L; the cloud and
// the colour are black so only the glow shows.
TEST_F(CloudFixture, GlowWeightsWithOneLightAgainstTheRay) {
  struct Case {
    double density, w;
  } cases[] = {{0.1, 0.115264}, {0.2, 0.407296}, {0.25, 0.578125}, {0.4, 0.953344},
               {0.5, 0.737856}, {0.8, 0.0},      {1.0, 0.407296}};
  Set(CSimpleCloud::kTerrainAvoidance, 0.0);
  SetParam(cloud, CSimpleCloud::kCloudColor, Color(0, 0, 0));
  TestLight *light = AddLight(Color(0.5, 0.25, 1.0), Vec3d(0, 0, -1));
  const Vec3d point = ctx.point;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.density);
    EXPECT_NEAR(CSimpleCloud::GlowWeight(c.density), c.w, 1e-6);
    Set(CSimpleCloud::kCloudDensity, c.density);
    light->illuminationPoints.clear();
    light->illuminationSwitch.clear();
    ColorA col(0, 0, 0, 0.5);
    Shade(col);
    ExpectColour(col, 1.2 * c.w * 0.5, 1.2 * c.w * 0.25, 1.2 * c.w * 1.0, 0.5, 1e-6);
    ASSERT_EQ(light->illuminationPoints.size(), 1u);
    EXPECT_EQ(light->illuminationPoints[0], point + Vec3d(0, 0, 0.1));
    EXPECT_EQ(light->illuminationSwitch[0], 0);  // shadows are not received
    EXPECT_EQ(ctx.point, point);
    EXPECT_EQ(ctx.shadows, 1);
  }
}

TEST_F(CloudFixture, GlowOnlyFromLightsFacingTheEye) {
  Set(CSimpleCloud::kTerrainAvoidance, 0.0);
  Set(CSimpleCloud::kCloudDensity, 0.4);
  SetParam(cloud, CSimpleCloud::kCloudColor, Color(0, 0, 0));
  AddLight(Color(1, 1, 1), Vec3d(0, 1, 1e-9));  // c just below 0
  AddLight(Color(1, 1, 1), Vec3d(0, 0, 0));     // nothing arrives
  AddLight(Color(1, 1, 1), Vec3d(0, 0, 1));     // along the ray
  ColorA col(0, 0, 0, 1);
  Shade(col);
  ExpectColour(col, 0, 0, 0, 1);
  // No glow at density 0 either, however the lights stand.
  AddLight(Color(1, 1, 1), Vec3d(0, 0, -1));
  Set(CSimpleCloud::kCloudDensity, 0.0);
  ColorA col2(0.3, 0.3, 0.3, 1);
  EXPECT_EQ(Shade(col2), 1.0);
  EXPECT_EQ(col2, ColorA(0.3, 0.3, 0.3, 1));
}

// The lights tint the cloud; a light that sends nothing is skipped. The
// lights stand across the ray, so no glow is added.
TEST_F(CloudFixture, SunShadingTintsTheCloud) {
  Set(CSimpleCloud::kTerrainAvoidance, 0.0);
  SetInt(CSimpleCloud::kShadeFromSun, 1);
  TestLight *a = AddLight(Color(0.5, 0.5, 0.25), Vec3d(1, 0, 0));
  AddLight(Color(0.5, 1.0, 2.0), Vec3d(0, 1, 0));
  AddLight(Color(0, 0, 0), Vec3d(0, 0, 0));
  ColorA col(0, 0, 0, 1);
  Shade(col);
  ExpectColour(col, 0.25, 0.5, 0.5, 1);
  // Shading and glow each ask every light once, at the cloud point first.
  ASSERT_EQ(a->illuminationPoints.size(), 2u);
  EXPECT_EQ(a->illuminationPoints[0], ctx.point);
  EXPECT_EQ(a->illuminationSwitch[0], 0);

  // Without the flag the lights do not tint.
  SetInt(CSimpleCloud::kShadeFromSun, 0);
  ColorA plain(0, 0, 0, 1);
  Shade(plain);
  ExpectColour(plain, 1, 1, 1, 1);
}

// With received shadows the lights' queries see the switch on (the light
// takes its blocked part off), and the cloud is darkened by the product of
// the lights' unblocked parts.
TEST_F(CloudFixture, ReceivedShadowsDarkenTheCloud) {
  Set(CSimpleCloud::kTerrainAvoidance, 0.0);
  SetInt(CSimpleCloud::kReceiveShadows, 1);
  TestLight *a = AddLight(Color(1, 1, 1), Vec3d(1, 0, 0), 0.5);
  TestLight *b = AddLight(Color(1, 1, 1), Vec3d(0, 1, 0), 0.25);
  ColorA col(0, 0, 0, 1);
  Shade(col);
  ExpectColour(col, 0.375, 0.375, 0.375, 1);
  EXPECT_EQ(a->shadowPoints.size(), 2u);  // the product, then the glow's light query
  EXPECT_EQ(b->illuminationSwitch.back(), 1);
  EXPECT_EQ(ctx.shadows, 1);

  // The caller's switch off: no shadow falls on the layer.
  ctx.shadows = 0;
  a->shadowPoints.clear();
  ColorA lit(0, 0, 0, 1);
  Shade(lit);
  ExpectColour(lit, 1, 1, 1, 1);
  EXPECT_TRUE(a->shadowPoints.empty());
  EXPECT_EQ(a->illuminationSwitch.back(), 0);
  EXPECT_EQ(ctx.shadows, 0);

  // Sun shading with received shadows: the lights' unshadowed colours tint,
  // and the shadow darkens once (not once more inside the lights' queries).
  ctx.shadows = 1;
  SetInt(CSimpleCloud::kShadeFromSun, 1);
  a->illuminationSwitch.clear();
  ColorA both(0, 0, 0, 1);
  Shade(both);
  double once = (1 - 0.5) * (1 - 0.25);
  ExpectColour(both, once, once, once, 1);
  ASSERT_FALSE(a->illuminationSwitch.empty());
  EXPECT_EQ(a->illuminationSwitch.front(), 0);  // the tint's query

  // Shadows not received: no darkening.
  SetInt(CSimpleCloud::kShadeFromSun, 0);
  SetInt(CSimpleCloud::kReceiveShadows, 0);
  ColorA none(0, 0, 0, 1);
  Shade(none);
  ExpectColour(none, 1, 1, 1, 1);
}

TEST_F(CloudFixture, TransmittanceWithoutAColour) {
  Set(CSimpleCloud::kCloudDensity, 0.3);
  terrain = 29950.0;  // halves the density
  double t = -1;
  cloud.Shade(&ctx, nullptr, &t);
  EXPECT_NEAR(t, 0.85, 1e-12);
  SetInt(CSimpleCloud::kCastShadows, 0);
  cloud.Shade(&ctx, nullptr, &t);
  EXPECT_EQ(t, 1.0);
}

// ---------------------------------------------------------------- old versions

using handstream::Record;

struct Stored {
  int version;
  std::string records;
};

std::string Records(const std::vector<std::string> &r) {
  std::string s;
  for (const std::string &x : r) s += x;
  return s;
}

std::string V1() { return Records({Record(12345.0), Record(Color(0.2, 0.3, 0.4)), Record(0.6)}); }
std::string V2(int enabled) { return V1() + Record(enabled); }
std::string V3() { return V2(1) + Record(0) + Record(0) + Record(55.0); }

ObjectStream::Result LoadStored(const std::vector<Stored> &objects) {
  Electrician registry;
  registry.Register(new CSimpleCloudPlug);
  std::vector<handstream::Object> o;
  for (const Stored &s : objects) o.push_back(handstream::Object{0x50010, s.version, handstream::Body(s.records)});
  ObjectStream::Result r = handstream::Load(handstream::Stream(o), registry);
  handstream::DrainMessages();
  return r;
}

struct Expected {
  double height;
  Color colour;
  double density;
  int enabled, cast, receive;
  double avoidance;
  int firstSet;  // the first parameter the loader sets rather than reads
};

void ExpectLoaded(Plugged *p, const Expected &e) {
  auto *c = dynamic_cast<CSimpleCloud *>(p);
  ASSERT_NE(c, nullptr);
  FunContext *dc = Dc();
  EXPECT_EQ(c->params[0]->GetDouble(dc), e.height);
  EXPECT_EQ(c->params[1]->GetColor(dc), e.colour);
  EXPECT_EQ(c->params[2]->GetDouble(dc), e.density);
  EXPECT_EQ(c->params[3]->GetInt(dc), e.enabled);
  EXPECT_EQ(c->params[4]->GetInt(dc), e.cast);
  EXPECT_EQ(c->params[5]->GetInt(dc), e.receive);
  EXPECT_EQ(c->params[6]->GetDouble(dc), e.avoidance);
  EXPECT_EQ(c->params[7]->GetInt(dc), 0);
  for (int i = e.firstSet; i < c->numParams; ++i) EXPECT_EQ(c->params[i]->aux1, 0u) << i;
  EXPECT_EQ(c->disabled, e.enabled ? 0 : 1);
  EXPECT_EQ(c->castShadows, e.cast);
  EXPECT_EQ(c->receiveShadows, e.receive);
  EXPECT_EQ(c->sunShading, 0);
}

TEST(CSimpleCloudVersions, StoredCountsOfTheOldVersions) {
  CSimpleCloud c;
  EXPECT_EQ(c.OldVersionNumParams(1), 3);
  EXPECT_EQ(c.OldVersionNumParams(2), 4);
  EXPECT_EQ(c.OldVersionNumParams(3), 7);
  for (int v : {0, 4, 5, -1, 1000}) EXPECT_EQ(c.OldVersionNumParams(v), 0) << v;
}

TEST(CSimpleCloudVersions, OldListsLoadFromStoredRecords) {
  ObjectStream::Result r = LoadStored({{1, V1()}, {2, V2(0)}, {2, V2(1)}, {3, V3()}});
  ASSERT_EQ(r.objects.size(), 4u);
  const Color stored(0.2, 0.3, 0.4);
  {
    SCOPED_TRACE("version 1");
    ExpectLoaded(r.objects[0], {12345.0, stored, 0.6, 1, 1, 1, 0.0, 3});
  }
  {
    SCOPED_TRACE("version 2, disabled");
    ExpectLoaded(r.objects[1], {12345.0, stored, 0.6, 0, 1, 1, 0.0, 4});
  }
  {
    SCOPED_TRACE("version 2");
    ExpectLoaded(r.objects[2], {12345.0, stored, 0.6, 1, 1, 1, 0.0, 4});
  }
  {
    SCOPED_TRACE("version 3");
    ExpectLoaded(r.objects[3], {12345.0, stored, 0.6, 1, 0, 0, 55.0, 7});
  }
  for (Plugged *p : r.objects) delete p;
}

// Called directly, as the engine's loader calls it: the values it sets leave
// no changed mark, and the sun flag is not touched.
TEST(CSimpleCloudVersions, LoaderSetsQuietlyAndLeavesTheSunFlag) {
  CSimpleCloud c;
  SetParam(c, CSimpleCloud::kShadeFromSun, 1);
  c.sunShading = 1;
  c.receiveShadows = 0;
  for (int i = 0; i < c.numParams; ++i) c.params[i]->aux1 = 0xFF;
  std::istringstream bytes(V1());
  VaskInputStream in(bytes);
  ASSERT_EQ(c.OldVersionParamLoad(1, in), 1);
  EXPECT_EQ(in.tellg(), static_cast<int64_t>(V1().size()));
  EXPECT_EQ(c.params[CSimpleCloud::kShadeFromSun]->GetInt(Dc()), 0);
  EXPECT_EQ(c.sunShading, 1);
  EXPECT_EQ(c.receiveShadows, 1);
  EXPECT_EQ(c.castShadows, 1);
  EXPECT_EQ(c.disabled, 0);
  for (int i = 3; i < c.numParams; ++i) EXPECT_EQ(c.params[i]->aux1, 0u) << i;
}

TEST(CSimpleCloudVersions, UnknownVersionIsRefusedWithoutReading) {
  CSimpleCloud c;
  SetParam(c, CSimpleCloud::kLayerHeight, 777.0);
  std::string bytes = V3() + Record(1);
  for (int v : {5, 4, 0, -1, 99}) {
    std::istringstream s(bytes);
    VaskInputStream in(s);
    EXPECT_EQ(c.OldVersionParamLoad(v, in), 0) << v;
    EXPECT_EQ(in.tellg(), 0) << v;
    EXPECT_EQ(c.params[CSimpleCloud::kLayerHeight]->GetDouble(Dc()), 777.0);
  }
  // Through the stream: version 5 is refused, the next object still loads.
  ObjectStream::Result r = LoadStored({{5, V3() + Record(1)}, {1, V1()}});
  ASSERT_EQ(r.objects.size(), 2u);
  EXPECT_EQ(r.objects[0], nullptr);
  ExpectLoaded(r.objects[1], {12345.0, Color(0.2, 0.3, 0.4), 0.6, 1, 1, 1, 0.0, 3});
  for (Plugged *p : r.objects) delete p;
}

// Damaged old lists: too few records, a cut record, a record that is no
// record, a record of another type. Each is refused (or converted) without a
// crash, and the next object in the stream loads.
TEST(CSimpleCloudVersions, DamagedOldListsAreRefused) {
  std::string v3 = V3();
  std::string badTag = Records({Record(12345.0), Record(Color(0.2, 0.3, 0.4))});
  badTag += std::string("\x0f\x00\x00\x00\x03\x00\x00\x00", 8) + Record(0.6).substr(8);
  const Stored damaged[] = {
      {3, V2(1)},                            // version 3 with version 2's records
      {2, V1()},                             // version 2 with version 1's
      {1, V1().substr(0, V1().size() - 3)},  // the last record cut
      {3, v3.substr(0, v3.size() / 2)},      // cut in the middle
      {1, badTag},                           // a record with a wrong tag
      {1, std::string(40, '\xff')},          // no record at all
      {1, ""},                               // nothing
  };
  for (const Stored &d : damaged) {
    SCOPED_TRACE(std::to_string(d.version) + ", " + std::to_string(d.records.size()) + " bytes");
    ObjectStream::Result r = LoadStored({d, {3, V3()}});
    ASSERT_EQ(r.objects.size(), 2u);
    EXPECT_EQ(r.objects[0], nullptr);
    ExpectLoaded(r.objects[1], {12345.0, Color(0.2, 0.3, 0.4), 0.6, 1, 0, 0, 55.0, 7});
    for (Plugged *p : r.objects) delete p;
  }
  // A density stored as an int is taken converted.
  ObjectStream::Result r = LoadStored({{1, Records({Record(12345.0), Record(Color(0.2, 0.3, 0.4)), Record(1)})}});
  ASSERT_EQ(r.objects.size(), 1u);
  ExpectLoaded(r.objects[0], {12345.0, Color(0.2, 0.3, 0.4), 1.0, 1, 1, 1, 0.0, 3});
  for (Plugged *p : r.objects) delete p;
}

}  // namespace

namespace {
// Shade of colour c at the context, as Cover and Glow tell it: c (1 - d) +
// colour d + glow.
void ExpectComposes(CSimpleCloud &cloud, FunContext ctx, double d, const Color &colour) {
  const Color glow = cloud.Glow(&ctx, d);
  for (double c : {0.0, 0.3, 1.0}) {
    ColorA shaded(c, c, c, 1.0);
    FunContext at = ctx;
    cloud.Shade(&at, &shaded, nullptr);
    ExpectColour(shaded, c * (1 - d) + colour.r * d + glow.r, c * (1 - d) + colour.g * d + glow.g,
                 c * (1 - d) + colour.b * d + glow.b, 1.0, 1e-9);
  }
}
}  // namespace

// What the view draws of a layer (its density and colour over a block of
// points, and its glow) composes to what Shade makes of any colour, with
// the lights tinting, shadowing and glowing or not, the terrain avoided or
// not.
TEST_F(CloudFixture, CoverAndGlowOfABlockComposeToWhatShadeGives) {
  struct Case {
    const char *what;
    double density, avoidance, height;
    int sunShading, receiveShadows, enabled;
  } cases[] = {{"plain", 0.6, 0.0, 30000.0, 0, 0, 1},
               {"clamped above 1", 1.7, 0.0, 30000.0, 0, 0, 1},
               {"tinted by the lights", 0.4, 0.0, 30000.0, 1, 0, 1},
               {"shadowed", 0.4, 0.0, 30000.0, 0, 1, 1},
               {"avoiding the terrain below", 0.8, 100.0, 50.0, 0, 0, 1},
               {"disabled", 0.8, 0.0, 30000.0, 0, 0, 0}};
  AddLight(Color(0.9, 0.8, 0.5), Vec3d(0, 0.3, -1).Normalized(), 0.25);  // nearly against the rays: a glow
  AddLight(Color(0.2, 0.3, 0.4), Vec3d(1, 0, 0));                        // across them: none
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Set(CSimpleCloud::kCloudDensity, c.density);
    Set(CSimpleCloud::kTerrainAvoidance, c.avoidance);
    Set(CSimpleCloud::kLayerHeight, c.height);
    SetInt(CSimpleCloud::kShadeFromSun, c.sunShading);
    SetInt(CSimpleCloud::kReceiveShadows, c.receiveShadows);
    SetInt(CSimpleCloud::kEnabled, c.enabled);
    SetParam(cloud, CSimpleCloud::kCloudColor, Color(0.7, 0.6, 0.9));
    // A 2 x 2 block on the layer, each along its own ray from the eye.
    FunContext block[4];
    for (int k = 0; k < 4; ++k) {
      block[k] = ctx;
      block[k].point = Vec3d(1000.0 * (k % 2), 1000.0 * (k / 2), globalCore->PlanetRadius() + c.height);
      block[k].dir = block[k].point.Normalized();
    }
    double density[4];
    Color colour[4];
    cloud.Cover(block, 2, 2, density, colour);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_GE(density[k], 0.0);
      EXPECT_LE(density[k], 1.0);
      ExpectComposes(cloud, block[k], density[k], colour[k]);
    }
  }
}
