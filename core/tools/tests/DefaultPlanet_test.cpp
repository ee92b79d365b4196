#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "Atmosphere.h"
#include "Camera.h"
#include "Core.h"
#include "Moon.h"
#include "Planet.h"
#include "PlanetDescription.h"
#include "Sun.h"

namespace {

// Where two byte strings first differ (their length when one is a prefix), or
// nothing: binary planets are not printed whole.
std::string Mismatch(const std::string &a, const std::string &b) {
  if (a == b) return "";
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "differ at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

constexpr double kPi = 3.14159265358979323846;

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The built default planet, loaded into a core with every plug-in.
class DefaultPlanet : public ::testing::Test {
 protected:
  static Core *core;
  static Core *saved;
  static std::string bytes;
  // The suite's core is the process's core: the altitude reads its planet.
  static void SetUpTestSuite() {
    core = new Core;
    saved = globalCore;
    globalCore = core;
    core->Initialize(nullptr);
    bytes = ReadFile(DEFAULT_PLANET);
  }
  static void TearDownTestSuite() {
    globalCore = saved;
    delete core;
    core = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(bytes.size(), 8u) << DEFAULT_PLANET;
    while (core->QueuedMessageCount()) {
      std::string c, m;
      core->GetQueuedMessage(c, m);
    }
    std::istringstream s(bytes);
    VaskInputStream in(s);
    ASSERT_EQ(core->LoadTheFile(in), 1);
    after = static_cast<size_t>(s.tellg());
  }
  size_t after = 0;
  FunContext *ctx() { return &core->defaultContext; }
};
Core *DefaultPlanet::core = nullptr;
Core *DefaultPlanet::saved = nullptr;
std::string DefaultPlanet::bytes;

TEST_F(DefaultPlanet, LoadsCleanlyRoundTripsAndEndsWithTheSmallestBlock) {
  std::string caption, message;
  EXPECT_EQ(core->QueuedMessageCount(), 0) << (core->GetQueuedMessage(caption, message), message);
  const unsigned char block[8] = {0x8D, 0x8C, 0x8B, 0x8A, 0xFF, 0xFF, 0, 0};
  ASSERT_EQ(after, bytes.size() - 8);
  EXPECT_EQ(Mismatch(bytes.substr(after), std::string(reinterpret_cast<const char *>(block), 8)), "");
  std::ostringstream out;
  VaskOutputStream o(out);
  ASSERT_TRUE(core->SaveTheFile(o));
  EXPECT_EQ(Mismatch(out.str(), bytes.substr(0, after)), "");
}

TEST_F(DefaultPlanet, TheSameDescriptionGivesTheSameBytes) {
  const std::string text = ReadFile(DEFAULT_PLANET_SOURCE);
  std::string again, error;
  ASSERT_TRUE(PlanetDescription::Build(text, "default.vkd", *core, again, error)) << error;
  EXPECT_EQ(Mismatch(again, bytes), "");
}

TEST_F(DefaultPlanet, SeaLandAndDistinctColours) {
  const double radius = core->PlanetRadius();
  EXPECT_EQ(radius, 6000000.0);
  ASSERT_TRUE(core->HasSea());
  const double sea = radius + core->SeaLevel();
  Param *colour = core->planet->params[Planet::kSurfaceColor];
  int below = 0, high = 0;
  double lowest = 1e300, highest = -1e300;
  std::vector<Color> colours;
  for (int j = 0; j < 32; ++j) {
    const double lat = (j + 0.5) / 32 * kPi - kPi / 2;
    for (int i = 0; i < 64; ++i) {
      const double lon = i / 64.0 * 2 * kPi;
      const Vec3d dir(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
      const double h = core->PlanetHeight(dir, 1.0);
      ASSERT_TRUE(std::isfinite(h));
      lowest = std::min(lowest, h - sea);
      highest = std::max(highest, h - sea);
      if (h < sea) ++below;
      if (h > sea + 2000) ++high;
      FunContext c = *ctx();
      c.point = dir * h;
      c.dP = 1.0;
      c.StartSample();
      colours.push_back(colour->GetColor(&c));
    }
  }
  EXPECT_GT(below, 0);
  EXPECT_GT(high, 0);
  EXPECT_GT(lowest, -6000.0);
  EXPECT_LT(highest, 8000.0);
  // Clearly distinct: further than 0.25 apart in RGB from every other kept.
  std::vector<Color> distinct;
  for (const Color &c : colours) {
    bool near = false;
    for (const Color &d : distinct)
      near = near || std::hypot(c.r - d.r, c.g - d.g, c.b - d.b) < 0.25;
    if (!near) distinct.push_back(c);
  }
  EXPECT_GE(distinct.size(), 3u);
}

TEST_F(DefaultPlanet, HoldsTheSceneObjects) {
  ASSERT_NE(core->atmosphere, nullptr);
  EXPECT_EQ(core->atmosphere->UniqueID(), 0x5000Fu);  // the cloudy atmosphere
  ASSERT_EQ(core->cloudLayers.Count(), 1);
  ASSERT_NE(core->backdrop, nullptr);
  EXPECT_EQ(core->backdrop->ClassName(), "Simple Sky");
  int suns = 0;
  for (int i = 0; i < core->lights.Count(); ++i) suns += dynamic_cast<Sun *>(core->lights.Get(i)) != nullptr;
  EXPECT_EQ(suns, 1);
  ASSERT_EQ(core->satellites.Count(), 1);
  EXPECT_NE(dynamic_cast<Moon *>(core->satellites.Get(0)), nullptr);
  // The camera about 2000 above land, looking along the horizon.
  ASSERT_NE(core->camera, nullptr);
  const Vec3d p = core->camera->GetPosition(ctx());
  const double ground = core->PlanetHeight(p, 1.0);
  EXPECT_GT(ground, core->PlanetRadius() + core->SeaLevel());
  EXPECT_NEAR(p.Length() - ground, 2000.0, 200.0);
  EXPECT_NEAR(core->camera->GetDirection(ctx()).Dot(p.Normalized()), 0.0, 0.05);
}

// Every parameter value of every object the states reach, as text.
std::map<std::string, std::string> Values(Core *core) {
  std::map<std::string, std::string> out;
  std::vector<ParamObj *> objects;
  core->CollectObjects(objects);
  for (size_t k = 0; k < objects.size(); ++k)
    for (int i = 0; i < objects[k]->numParams; ++i)
      if (Param *p = objects[k]->params[i]) out[std::to_string(k) + " " + p->name] = p->GetBaseString();
  return out;
}

TEST_F(DefaultPlanet, EachStateChangesWhatItNames) {
  // The parameters each state names, from the description.
  std::map<std::string, std::set<std::string>> named;
  std::istringstream text(ReadFile(DEFAULT_PLANET_SOURCE));
  std::string line;
  while (std::getline(text, line)) {
    if (line.compare(0, 7, "state \"") != 0) continue;
    std::vector<std::string> quoted;
    for (size_t a = line.find('"'); a != std::string::npos; a = line.find('"', line.find('"', a + 1) + 1))
      quoted.push_back(line.substr(a + 1, line.find('"', a + 1) - a - 1));
    ASSERT_GE(quoted.size(), 2u) << line;
    named[quoted[0]].insert(quoted[1]);
  }
  ASSERT_GE(named.size(), 2u);
  std::vector<SceneState> states;
  core->GetSceneStateValues(states);
  ASSERT_EQ(states.size(), named.size());
  const auto base = Values(core);
  for (const SceneState &s : states) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(named.count(s.name));
    std::vector<SceneState> on{{s.name, s.index, 1.0}};
    core->SetSceneStateValues(on);
    std::set<std::string> changed;
    for (const auto &v : Values(core))
      if (base.at(v.first) != v.second) changed.insert(v.first.substr(v.first.find(' ') + 1));
    EXPECT_EQ(changed, named[s.name]);
    on[0].weight = 0.0;
    core->SetSceneStateValues(on);
    EXPECT_EQ(Values(core), base);
  }
}

}  // namespace
