// The renderer's stills against a march of the test's own, on planets made
// steeper than users make them (SteepPlanets.h), each seen from four poses
// where a march is likely to pass terrain (low and grazing towards a peak,
// skimming its top, 2 km over the rough ground before it, 30 km up at a
// shallow angle), at the dice scales of "1. Low" and "3. Normal". Every pixel's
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
#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "RayEngine.h"
#include "Renderer.h"
#include "SteepPlanets.h"
#include "render/TerrainMarch.h"

namespace {

constexpr int kW = 40, kH = 25;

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
  for (const SteepPlanets::Planet &planet : SteepPlanets::All(dir)) {
    std::string problem;
    ASSERT_TRUE(SteepPlanets::Load(*core, planet, dir, problem)) << problem;
    int terrain = 0;
    for (const SteepPlanets::Pose &pose : SteepPlanets::Poses(*core, highest)) {
      SteepPlanets::Apply(*core, pose, kW, kH);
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
