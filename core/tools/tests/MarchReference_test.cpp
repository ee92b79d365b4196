// The renderer's stills against a march of the test's own, on planets made
// steeper than users make them: the default planet, the default with its
// heights x4, ridged multifractal ranges, 250 m terraces from a modulo,
// needles of high-frequency gradient octaves and a heightfield read from an
// elevation file (core/tests/planets). Each is seen from four poses where a
// march is likely to pass terrain (low and grazing towards a peak, skimming
// its top, 2 km over the rough ground before it, 30 km up at a shallow
// angle), at the dice scales of "1. Low" and "3. Normal". Every pixel's
// first primary ray (Renderer::PrimaryRay) is marched again through
// Core::PlanetHeight in steps of an eighth of Renderer::SampleSpacing: a ray
// that lies inside the terrain for a spacing or more there must be drawn as
// terrain (Renderer::distances), no more than two spacings farther.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "DemWriter.h"
#include "PlanetDescription.h"
#include "RayEngine.h"
#include "Renderer.h"
#include "render/TerrainMarch.h"

namespace {

constexpr int kW = 40, kH = 25;

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A grid of steep peaks: cones of up to 2.5 km on a 1.2 km plateau, a texel
// every 40 km / 128, some one texel wide.
std::string WriteDem(const std::string &dir) {
  constexpr int kSize = 128;
  std::vector<int> h(kSize * kSize, 1200);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> at(0, kSize - 1), radius(0, 6), top(500, 2500);
  for (int k = 0; k < 60; ++k) {
    const int cx = at(rng), cy = at(rng), r = radius(rng), peak = top(rng);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double d = std::hypot(x - cx, y - cy) / (r + 1);
        if (d < 1) h[y * kSize + x] = std::max(h[y * kSize + x], 1200 + static_cast<int>(peak * (1 - d)));
      }
  }
  dem_writer::Dem dem;
  for (int y = 0; y < kSize; ++y) {
    dem_writer::Profile p;
    p.y = y;
    p.samples.assign(h.begin() + y * kSize, h.begin() + (y + 1) * kSize);
    dem.profiles.push_back(p);
  }
  const std::string path = dir + "/peaks.dem";
  std::ofstream(path) << dem.Text();
  return path;
}

struct PlanetCase {
  const char *name;
  std::string text;  // the description; empty: the default planet as built
};

std::vector<PlanetCase> Planets(const std::string &dir) {
  const std::string planets = TEST_PLANETS_DIR;
  // The default's terrain through one more node, four times as high, put
  // where the terrain's graph is described.
  std::string times4 = ReadFile(DEFAULT_PLANET_SOURCE);
  const size_t at = times4.find("drive planet \"Terrain Height\" terrain");
  if (at != std::string::npos)
    times4.replace(at, std::string("drive planet \"Terrain Height\" terrain").size(),
                   "object times4 0x10005 \"Multiply\"\n"
                   "drive planet \"Terrain Height\" times4\n"
                   "drive times4 \"Mult 1\" terrain\n"
                   "set times4 \"Mult 2\" 4");
  return {
      {"default", ""},
      {"default x4", times4},
      {"ridged", ReadFile(planets + "/steep-ridged.vkd")},
      {"terraces", ReadFile(planets + "/steep-terraces.vkd")},
      {"needles", ReadFile(planets + "/steep-needles.vkd")},
      {"elevation file", ReadFile(planets + "/steep-dem.vkd") + "set dem \"File Name\" \"" + WriteDem(dir) + "\"\n"}};
}

struct Pose {
  const char *name;
  Vec3d eye, look, up;
};

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

class MarchReference : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core = new Core;
    saved = globalCore;
    globalCore = core;
    core->Initialize(nullptr);
    setenv("VASK_RENDER_THREADS", "2", 1);
    core->rayEngine.Init();
  }
  static void TearDownTestSuite() {
    core->rayEngine.Close();
    globalCore = saved;
    delete core;
    core = nullptr;
  }
  void SetUp() override {
    dir = testing::TempDir() + "march-reference";
    std::filesystem::create_directories(dir);
  }

  bool Load(const PlanetCase &p, std::string &problem) {
    std::string bytes;
    if (p.text.empty()) {
      bytes = ReadFile(DEFAULT_PLANET);
    } else if (!PlanetDescription::Build(p.text, p.name, *core, bytes, problem)) {
      return false;
    }
    // The elevation loader leaves a copy of its grid in the working folder.
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::istringstream in(bytes);
    VaskInputStream stream(in);
    const bool loaded = core->LoadTheFile(stream) && core->camera;
    std::filesystem::current_path(here);
    if (!loaded) problem = std::string("the planet did not load: ") + p.name;
    return loaded;
  }

  static double Ground(const Vec3d &u) { return core->PlanetHeight(u * core->PlanetRadius(), 1.0); }

  // Four poses about the highest of 4000 points within 40 km of the point
  // under the planet's camera.
  static std::vector<Pose> Poses() {
    const double R = core->PlanetRadius();
    const Vec3d c = core->camera->GetPosition(&core->defaultContext).Normalized();
    Vec3d e1 = std::fabs(c.z) < 0.9 ? Vec3d(0, 0, 1) : Vec3d(1, 0, 0);
    e1 = (e1 - c * e1.Dot(c)).Normalized();
    const Vec3d e2 = c.Cross(e1);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    Vec3d peak = c;
    double best = -HUGE_VAL;
    for (int k = 0; k < 4000; ++k) {
      const Vec3d p = (c * R + e1 * (40000 * u(rng)) + e2 * (40000 * u(rng))).Normalized();
      const double g = Ground(p);
      if (g > best) best = g;
      if (g == best) peak = p;
    }
    highest = best;
    // Along the ground from the peak towards e1: d metres away, h above it.
    auto away = [&](double d) { return (peak * R + e1 * d).Normalized(); };
    auto look = [&](const Vec3d &from, const Vec3d &to) { return (to - from).Normalized(); };
    const Vec3d top = peak * best;
    const Vec3d low = away(8000) * (Ground(away(8000)) + 3.0);
    const Vec3d skim = away(15000) * (best + 30.0);
    const Vec3d over = away(5000) * (Ground(away(5000)) + 2000.0);
    const Vec3d high = away(150000) * (R + 30000.0);
    auto level = [&](const Vec3d &from, const Vec3d &to) {
      const Vec3d up = from.Normalized(), d = look(from, to);
      return (d - up * d.Dot(up)).Normalized();
    };
    auto down = [&](const Vec3d &from, const Vec3d &to, double degrees) {
      const Vec3d up = from.Normalized(), h = level(from, to);
      const double a = degrees * M_PI / 180;
      return (h * std::cos(a) - up * std::sin(a)).Normalized();
    };
    return {{"low towards the peak", low, look(low, top), low.Normalized()},
            {"skimming its top", skim, level(skim, top), skim.Normalized()},
            {"2 km over the ground", over, down(over, top, 20), over.Normalized()},
            {"30 km up", high, look(high, top), high.Normalized()}};
  }

  void Apply(const Pose &p) {
    FunContext *ctx = &core->defaultContext;
    Camera *cam = core->camera;
    const Vec3d right = p.look.Cross(p.up).Normalized();
    cam->SetPosition(p.eye, ctx);
    cam->SetOrientation(p.look, right.Cross(p.look), ctx);
    cam->imageWidth = kW;
    cam->imageHeight = kH;
    cam->SetAspect(double(kW) / kH, ctx);
    cam->Invalidate();
  }

  struct Found {
    int terrain = 0, missed = 0;
    std::string first;  // the first miss, described
  };

  // The reference march of every pixel's ray, all rays in one block a step.
  Found Check(const Renderer &r, const std::vector<float> &distance) {
    const int n = kW * kH;
    std::vector<Vec3d> origin(n), dir(n), points(n);
    std::vector<double> t(n, 0.0), end(n), in(n, -1.0), spacing(n), height(n);
    std::vector<unsigned char> active(n, 1);
    const double R = core->PlanetRadius();
    const bool sea = core->HasSea() != 0;
    const double seaRadius = R + core->SeaLevel();
    // Above the render's shell and twice the highest of the poses' ground.
    const double top = std::max(core->rayEngine.shadowSettings.outerRadius, R + 2.0 * (highest - R));
    for (int k = 0; k < n; ++k) {
      EXPECT_TRUE(r.PrimaryRay(k % kW, k / kW, origin[k], dir[k]));
      double t0, t1;
      // The ray's part below the top of the terrain, and before the sea.
      const bool crosses = SphereCrossings(origin[k], dir[k], top, t0, t1) && t1 > 0;
      t[k] = crosses ? std::max(t0, 0.0) : 0.0;
      end[k] = crosses ? t1 : -1.0;
      if (sea && SphereCrossings(origin[k], dir[k], seaRadius, t0, t1) && t1 >= 0) end[k] = std::min(end[k], t0);
      // Past the renderer's hit only a run starting within two spacings of
      // it, and a spacing long, is followed: it is not missed.
      if (std::isfinite(distance[k])) end[k] = std::min(end[k], distance[k] + 4.0 * r.SampleSpacing(distance[k]));
    }
    TerrainMarch m;
    m.core = core;
    m.base = core->CurrentScene()->defaultContext;
    Found found;
    std::vector<double> hit(n, -1.0);
    for (int live = n; live > 0;) {
      live = 0;
      for (int k = 0; k < n; ++k) {
        active[k] = active[k] && t[k] <= end[k];
        if (!active[k]) continue;
        ++live;
        points[k] = origin[k] + dir[k] * t[k];
        spacing[k] = r.SampleSpacing(t[k]);
      }
      m.Heights(n, 1, points.data(), spacing.data(), active.data(), height.data());
      for (int k = 0; k < n; ++k) {
        if (!active[k]) continue;
        if (points[k].Length() > height[k]) {
          in[k] = -1.0;
        } else if (in[k] < 0.0) {
          in[k] = t[k];
        } else if (t[k] - in[k] >= r.SampleSpacing(in[k])) {
          hit[k] = in[k];
          active[k] = 0;
        }
        t[k] += r.SampleSpacing(t[k]) / 8;
      }
    }
    for (int k = 0; k < n; ++k) {
      if (hit[k] < 0.0) continue;
      ++found.terrain;
      const double slack = 2.0 * r.SampleSpacing(hit[k]);
      if (std::isfinite(distance[k]) && distance[k] <= hit[k] + slack) continue;
      if (found.missed++ == 0)
        found.first = "pixel " + std::to_string(k % kW) + "," + std::to_string(k / kW) + ": terrain at " +
                      std::to_string(hit[k]) + " m, drawn at " + std::to_string(distance[k]);
    }
    return found;
  }

  static Core *core;
  static Core *saved;
  static double highest;  // the highest ground Poses found
  std::string dir;
};
double MarchReference::highest = 0.0;
Core *MarchReference::core = nullptr;
Core *MarchReference::saved = nullptr;

TEST_F(MarchReference, NoRayPassesTerrainThatTheReferenceFindsOnSteepPlanets) {
  struct Preset {
    const char *name;
    int subPixel;
    double dice;
  };
  const Preset presets[] = {{"1. Low", 1, 0.1}, {"3. Normal", 2, 0.5}};
  const double cpu0 = ProcessSeconds();
  for (const PlanetCase &planet : Planets(dir)) {
    std::string problem;
    ASSERT_TRUE(Load(planet, problem)) << problem;
    int terrain = 0;
    for (const Pose &pose : Poses()) {
      Apply(pose);
      for (const Preset &p : presets) {
        SCOPED_TRACE(std::string(planet.name) + ", " + pose.name + ", " + p.name);
        Renderer r(core);
        r.subPixel = p.subPixel;
        r.diceScale = p.dice;
        r.bucketSize = 20;
        std::vector<float> distance;
        r.distances = &distance;
        ASSERT_EQ(r.Prepare(&core->previewObjects, core->camera, 0, 0), 1) << r.Status();
        Bitmap image(kW, kH, 3, 0);
        ASSERT_EQ(r.Render(&image, nullptr), 1) << r.Status();
        ASSERT_EQ(distance.size(), static_cast<size_t>(kW * kH));
        const Found f = Check(r, distance);
        r.Finish();
        terrain += f.terrain;
        std::printf("%-15s %-22s %-10s terrain rays %4d missed %d\n", planet.name, pose.name, p.name, f.terrain,
                    f.missed);
        EXPECT_EQ(f.missed, 0) << f.first;
        EXPECT_EQ(r.Statistics().stepLimited, 0u);
      }
    }
    // The poses show the planet's terrain.
    EXPECT_GT(terrain, kW * kH) << planet.name;
  }
  std::printf("reference: %.1f s of processor time\n", ProcessSeconds() - cpu0);
}

}  // namespace
