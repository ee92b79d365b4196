/*
 * Checks a built planet file as bytes, as a loaded scene and as rendered pictures. One core serves
 * the whole suite and is the process's global core meanwhile, but the planet is loaded afresh from
 * the file's bytes before each test, so a test may move the camera or set states without harming
 * the next. The byte tests save and rebuild the planet and compare. The others sample heights,
 * colours and cloud density over the sphere, or render small stills and compare their pixels with
 * thresholds or with each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "Atmosphere.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "Moon.h"
#include "Planet.h"
#include "PlanetDescription.h"
#include "RayEngine.h"
#include "Renderer.h"
#include "Sun.h"

namespace {

// Where two byte strings first differ (their length when one is a prefix), or
// nothing: binary planets are not printed whole.
std::string Mismatch(const std::string &a, const std::string &b) {
  if (a == b) return "";
  // Stops at the end of the shorter string: "abc" and "abcd" give "differ at byte 3 of 3 and 4".
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "differ at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

constexpr double kPi = 3.14159265358979323846;

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string and
// no error, so callers notice it by the size or a failed comparison.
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
    // The former global core is kept so that the teardown can put it back.
    saved = globalCore;
    globalCore = core;
    core->Initialize(nullptr);
    bytes = ReadFile(DEFAULT_PLANET);
  }
  static void TearDownTestSuite() {
    // Put back before the delete, so that globalCore does not point at a freed core.
    globalCore = saved;
    delete core;
    core = nullptr;
  }
  void SetUp() override {
    // The closing block alone is eight bytes, so a planet needs more. A missing file reads as
    // empty and ends the test here, before the load.
    ASSERT_GT(bytes.size(), 8u) << DEFAULT_PLANET;
    // Drops what earlier tests left queued, so that a count taken after the load covers this load
    // alone.
    while (core->QueuedMessageCount()) {
      std::string c, m;
      core->GetQueuedMessage(c, m);
    }
    std::istringstream s(bytes);
    VaskInputStream in(s);
    ASSERT_EQ(core->LoadTheFile(in), 1);
    // The loader stops where the planet data ends; this offset splits bytes into that data and the
    // block behind it.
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
  // The streamed part runs only when the check fails. The comma expression then fetches the first
  // queued message and prints its text.
  EXPECT_EQ(core->QueuedMessageCount(), 0) << (core->GetQueuedMessage(caption, message), message);
  // The two block constants as little-endian 32-bit words: 0x8A8B8C8D is stored as 8D 8C 8B 8A,
  // and 0xFFFF as FF FF 00 00.
  const unsigned char block[8] = {0x8D, 0x8C, 0x8B, 0x8A, 0xFF, 0xFF, 0, 0};
  ASSERT_EQ(after, bytes.size() - 8);
  EXPECT_EQ(Mismatch(bytes.substr(after), std::string(reinterpret_cast<const char *>(block), 8)), "");
  std::ostringstream out;
  VaskOutputStream o(out);
  // Saving writes the planet data without the block, so the comparison ends at after.
  ASSERT_TRUE(core->SaveTheFile(o));
  EXPECT_EQ(Mismatch(out.str(), bytes.substr(0, after)), "");
}

// Passes only while the planet file matches the present description text and the build puts
// nothing variable, such as a time or an address, into its output.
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
  // The half step keeps the rows off the poles: they run from -87.2 to 87.2 degrees. Points of
  // such a grid crowd towards the poles, so it serves for extremes and colours here, not for
  // shares of the area.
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
      // A copy for each point leaves the core's default context as it was. The point and dP are
      // set before the sample starts and the colour is read last.
      FunContext c = *ctx();
      // h is a distance from the planet's centre, so this point lies on the surface.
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
  // Greedy, so the count depends on the order of the samples. Of the greys 0, 0.1 and 0.3 the
  // second is dropped, being 0.17 from the first, and the third is kept at 0.52.
  for (const Color &c : colours) {
    bool near = false;
    for (const Color &d : distinct) near = near || std::hypot(c.r - d.r, c.g - d.g, c.b - d.b) < 0.25;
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
  // Lights of other types may be present; exactly one has to be a Sun.
  for (int i = 0; i < core->lights.Count(); ++i) suns += dynamic_cast<Sun *>(core->lights.Get(i)) != nullptr;
  EXPECT_EQ(suns, 1);
  ASSERT_EQ(core->satellites.Count(), 1);
  EXPECT_NE(dynamic_cast<Moon *>(core->satellites.Get(0)), nullptr);
  // The camera a few hundred metres above land, looking along the horizon.
  ASSERT_NE(core->camera, nullptr);
  const Vec3d p = core->camera->GetPosition(ctx());
  const double ground = core->PlanetHeight(p, 1.0);
  EXPECT_GT(ground, core->PlanetRadius() + core->SeaLevel());
  // Height above the ground under the camera, not above the sea: 350 to 450 m pass.
  EXPECT_NEAR(p.Length() - ground, 400.0, 50.0);
  // The dot product with the local vertical is the sine of the angle above the horizon, so 0.05
  // allows about 2.9 degrees up or down.
  EXPECT_NEAR(core->camera->GetDirection(ctx()).Dot(p.Normalized()), 0.0, 0.05);
}

// n directions spread evenly over the unit sphere (a spiral of equal areas).
std::vector<Vec3d> SphereDirections(int n) {
  std::vector<Vec3d> out;
  for (int i = 0; i < n; ++i) {
    // z takes the middles of n slabs of equal height, which cut equal areas from a sphere: n = 4
    // gives 0.75, 0.25, -0.25 and -0.75. No point falls on a pole. Each point turns about 137.5
    // degrees further than the last, so neighbours in z lie apart in longitude.
    const double z = 1.0 - (2.0 * i + 1.0) / n, r = std::sqrt(1.0 - z * z), phi = i * 2.399963229728653;
    out.emplace_back(r * std::cos(phi), r * std::sin(phi), z);
  }
  return out;
}

TEST_F(DefaultPlanet, AThirdOfTheSphereIsLand) {
  const double sea = core->PlanetRadius() + core->SeaLevel();
  int land = 0;
  // The directions stand for equal areas, so the count is a share of the surface: 3000 to 4000 of
  // 10000 is 30 to 40 percent.
  for (const Vec3d &d : SphereDirections(10000)) land += core->PlanetHeight(d, 1000.0) > sea;
  EXPECT_GE(land, 3000);
  EXPECT_LE(land, 4000);
}

// The start camera at the view's size, its pixels' rays.
struct StartView {
  static constexpr int kWidth = 1024, kHeight = 466;
  // Binds to the core's own camera, not a copy, so its size and aspect stay changed until the next
  // load.
  explicit StartView(Core *core) : camera(*core->camera) {
    camera.imageWidth = kWidth;
    camera.imageHeight = kHeight;
    // The cast keeps the division from truncating: 2.197 instead of 2.
    camera.SetAspect(double(kWidth) / kHeight, &core->defaultContext);
    camera.Invalidate();
  }
  // Half a pixel is added to aim at the pixel's centre, as a fraction of the image's width and
  // height.
  Ray PixelRay(int x, int y) const { return camera.GetRay((x + 0.5) / kWidth, (y + 0.5) / kHeight); }
  Camera &camera;
};

TEST_F(DefaultPlanet, TheStartViewSpansMountainsAndLowland) {
  StartView view(core);
  double lowest = HUGE_VAL, highest = -HUGE_VAL;
  int hits = 0;
  for (int j = 0; j < 48; ++j)
    for (int i = 0; i < 64; ++i) {
      // Spreads 64 by 48 rays over the image: columns 8 to 1016 in steps of 16, rows 4 to 461.
      const Ray ray = view.PixelRay(i * 16 + 8, static_cast<int>((j + 0.5) * StartView::kHeight / 48));
      // One spacing, taken 1000 m along the ray, serves the whole ray.
      const double spacing = view.camera.SampleSpacing(ray.origin + ray.dir * 1000.0);
      Vec3d hit;
      // Rays that meet no terrain, such as those into the sky, count for nothing.
      if (!TerrainHit(ray.origin, ray.dir, spacing, hit)) continue;
      ++hits;
      const double h = hit.Length() - core->PlanetRadius();
      lowest = std::min(lowest, h);
      highest = std::max(highest, h);
    }
  // More than 1024 of the 3072 rays must hit, so that the height span does not rest on a few of
  // them.
  ASSERT_GT(hits, 64 * 48 / 3);
  EXPECT_GE(highest - lowest, 800.0) << lowest << " to " << highest;
}

TEST_F(DefaultPlanet, TheCloudLayerHasBanksAndGaps) {
  ASSERT_EQ(core->cloudLayers.Count(), 1);
  CloudLayer *layer = core->cloudLayers.Get(0);
  Param *density = nullptr;
  for (int i = 0; i < layer->numParams; ++i)
    if (layer->params[i] && layer->params[i]->name == "Cloud Density") density = layer->params[i];
  ASSERT_NE(density, nullptr);
  // A constant density could not be both below 0.1 and above 0.5, so a generator has to drive it.
  ASSERT_NE(density->GetFunction(), nullptr);
  const double radius = core->PlanetRadius() + layer->GetHeight();
  int thin = 0, thick = 0;
  for (const Vec3d &d : SphereDirections(10000)) {
    FunContext c = *ctx();
    c.point = d * radius;
    c.dP = 1000.0;
    c.StartSample();
    const double v = density->GetDouble(&c);
    // Densities from 0.1 to 0.5 count as neither. Each of the two groups must cover at least a
    // fifth of the sphere.
    thin += v < 0.1;
    thick += v > 0.5;
  }
  EXPECT_GE(thin, 2000);
  EXPECT_GE(thick, 2000);
}

// The still's colour (0..1) of the centre of a small render from eye along dir.
Color StillColour(Core *core, const Vec3d &eye, const Vec3d &dir, const Vec3d &up) {
  // Works on a clone, so the core's camera keeps its place and size for the caller.
  std::unique_ptr<Camera> copy(static_cast<Camera *>(core->camera->Clone()));
  Camera &camera = *copy;
  camera.SetPosition(eye, &core->defaultContext);
  camera.SetOrientation(dir, up, &core->defaultContext);
  camera.imageWidth = camera.imageHeight = 8;
  camera.SetAspect(1.0, &core->defaultContext);
  camera.Invalidate();
  RayEngine::InitRayEngine();
  Renderer r(core);
  r.subPixel = 2;
  r.diceScale = 0.5;
  Bitmap image(8, 8, 3, 0);
  // EXPECT instead of ASSERT, because ASSERT returns without a value and this function has to
  // return a colour.
  EXPECT_TRUE(r.Prepare(&core->previewObjects, &camera, 0, 0)) << r.Status();
  EXPECT_TRUE(r.Render(&image, nullptr)) << r.Status();
  r.Finish();
  Color sum(0, 0, 0);
  // An image 8 pixels wide has its centre between pixels 3 and 4, so the four pixels around it are
  // averaged.
  for (int y = 3; y <= 4; ++y)
    for (int x = 3; x <= 4; ++x) {
      const unsigned char *px = image.Pixel(x, y);
      sum.r += px[0] / 255.0 / 4;
      sum.g += px[1] / 255.0 / 4;
      sum.b += px[2] / 255.0 / 4;
    }
  return sum;
}

TEST_F(DefaultPlanet, TheSkyIsBlueFromTheGroundAndSpaceIsBlack) {
  ASSERT_NE(core->atmosphere, nullptr);
  const Vec3d eye = core->camera->GetPosition(ctx());
  const Vec3d up = eye.Normalized();
  Vec3d heading = core->camera->GetDirection(ctx());
  // Takes out the vertical part of the view direction, leaving a unit vector along the ground.
  // This needs a view that is not straight up or down.
  heading = (heading - up * heading.Dot(up)).Normalized();
  // 30 degrees above the horizon, as the still and as the view's sky.
  Vec3d ray = heading * std::cos(kPi / 6) + up * std::sin(kPi / 6);
  // At right angles to ray: the products cos 30 sin 30 cancel.
  const Vec3d rayUp = up * std::cos(kPi / 6) - heading * std::sin(kPi / 6);
  Color background;
  FunContext c = *ctx();
  ASSERT_EQ(core->atmosphere->BackgroundColor(&c, &ray, 1, &background), 1);
  const Color still = StillColour(core, eye, ray, rayUp);
  // The atmosphere's own background and the rendered still must both pass the same limits.
  for (const Color &sky : {background, still}) {
    EXPECT_GE(sky.b - sky.r, 0.15) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GE(sky.b, 0.4) << sky.r << " " << sky.g << " " << sky.b;
  }
  // From three radii out, away from the planet: black.
  const Vec3d far = up * (3.0 * core->PlanetRadius());
  // The camera looks along up, so heading, which is perpendicular to it, serves as the picture's
  // upward direction.
  const Color space = StillColour(core, far, up, heading);
  EXPECT_LT(std::max({space.r, space.g, space.b}), 0.03);
  // Unlike the stills this moves the core's own camera, which the next load replaces.
  core->camera->SetPosition(far, ctx());
  Vec3d away = up;
  Color viewSky(0, 0, 0);
  FunContext f = *ctx();
  // The view clears to black where the atmosphere paints no background.
  if (core->atmosphere->BackgroundColor(&f, &away, 1, &viewSky))
    EXPECT_LT(std::max({viewSky.r, viewSky.g, viewSky.b}), 0.03);
}

// A small still of the start view, as bytes.
std::vector<unsigned char> StartStill(Core *core) {
  std::unique_ptr<Camera> copy(static_cast<Camera *>(core->camera->Clone()));
  Camera &camera = *copy;
  camera.imageWidth = 96;
  camera.imageHeight = 44;
  camera.SetAspect(96.0 / 44.0, &core->defaultContext);
  camera.Invalidate();
  RayEngine::InitRayEngine();
  Renderer r(core);
  Bitmap image(96, 44, 3, 0);
  EXPECT_TRUE(r.Prepare(&core->previewObjects, &camera, 0, 0)) << r.Status();
  EXPECT_TRUE(r.Render(&image, nullptr)) << r.Status();
  r.Finish();
  // Copies the 12672 bytes, three a pixel, before the bitmap is destroyed.
  return std::vector<unsigned char>(image.data, image.data + 96 * 44 * 3);
}

TEST_F(DefaultPlanet, EachStateAtFullWeightChangesTheStartView) {
  const std::vector<unsigned char> base = StartStill(core);
  std::vector<SceneState> states;
  core->GetSceneStateValues(states);
  ASSERT_EQ(states.size(), 2u);
  for (const SceneState &s : states) {
    SCOPED_TRACE(s.name);
    std::vector<SceneState> on{{s.name, s.index, 1.0}};
    core->SetSceneStateValues(on);
    const std::vector<unsigned char> changed = StartStill(core);
    // Back to weight 0, so that the next state is compared with the same base.
    on[0].weight = 0.0;
    core->SetSceneStateValues(on);
    double difference = 0;
    for (size_t i = 0; i < base.size(); ++i) difference += std::abs(int(base[i]) - int(changed[i]));
    // On average over four levels a channel: plainly seen.
    EXPECT_GT(difference / base.size(), 4.0);
  }
}

// Every parameter value of every object the states reach, as text.
std::map<std::string, std::string> Values(Core *core) {
  // The object's index in the key keeps equal parameter names of different objects apart. Two maps
  // can be compared only while CollectObjects gives the same objects in the same order.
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
    // Takes only lines that start with the word, one space and a quote; other spacing is passed
    // over.
    if (line.compare(0, 7, "state \"") != 0) continue;
    std::vector<std::string> quoted;
    // a stands on an opening quote; the step jumps past the closing one to the next opening one. A
    // line state "Dusk" s "Size" 2 yields Dusk and Size. Strings with escaped quotes would be
    // split wrongly.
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
    // Checked first because named[s.name] would add an empty set for an unknown name.
    ASSERT_TRUE(named.count(s.name));
    std::vector<SceneState> on{{s.name, s.index, 1.0}};
    core->SetSceneStateValues(on);
    std::set<std::string> changed;
    // Drops the index again: "12 Cloud Density" becomes "Cloud Density". The names form a set, so
    // one changed in several objects counts once.
    for (const auto &v : Values(core))
      if (base.at(v.first) != v.second) changed.insert(v.first.substr(v.first.find(' ') + 1));
    // Equality works both ways: a state must change each parameter it names and no other.
    EXPECT_EQ(changed, named[s.name]);
    on[0].weight = 0.0;
    core->SetSceneStateValues(on);
    EXPECT_EQ(Values(core), base);
  }
}

}  // namespace
