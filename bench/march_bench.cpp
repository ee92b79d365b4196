// The renderer on planets steeper than users make them, from the poses the
// march's reference test checks (core/tools/tests/SteepPlanets.h): each
// planet from each pose at 160 x 100 with "3. Normal" (2 x 2 samples, dice
// scale 0.5, threshold 1.5, buckets 20) on VASK_RENDER_THREADS workers (8
// unless set), one render a repetition. BM_SteepPlanet/<planet>/<pose>.
// Counters: terrain evaluations per primary ray (a sub-pixel sample is
// one), bound queries per primary ray and the rays that ran out of their
// step limit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "Renderer.h"
#include "SteepPlanets.h"

namespace {

constexpr int kWidth = 160, kHeight = 100;

const std::string &Dir() {
  static const std::string dir = [] {
    const std::string d = std::filesystem::temp_directory_path().string() + "/march-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

const std::vector<SteepPlanets::Planet> &Planets() {
  static const std::vector<SteepPlanets::Planet> planets = SteepPlanets::All(Dir());
  return planets;
}

void BM_SteepPlanet(benchmark::State &state) {
  bench::LoadPlugins();
  setenv("VASK_RENDER_THREADS", "8", 0);
  const SteepPlanets::Planet &planet = Planets()[state.range(0)];
  std::string problem;
  if (!SteepPlanets::Load(*globalCore, planet, Dir(), problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  double highest = 0.0;
  const std::vector<SteepPlanets::Pose> poses = SteepPlanets::Poses(*globalCore, highest);
  const SteepPlanets::Pose &pose = poses[state.range(1)];
  SteepPlanets::Apply(*globalCore, pose, kWidth, kHeight);
  RayEngine::CloseRayEngine();
  RayEngine::InitRayEngine();
  Renderer r;
  r.subPixel = 2;
  r.diceScale = 0.5;
  r.diceThreshold = 1.5;
  r.bucketSize = 20;
  if (!r.Prepare(&globalCore->previewObjects, globalCore->camera, 0, 0)) {
    state.SkipWithError(r.Status().c_str());
    return;
  }
  Bitmap image(kWidth, kHeight, 3, 0);
  RenderStatistics total;
  for (auto _ : state) {
    if (!r.Render(&image, nullptr)) {
      state.SkipWithError(r.Status().c_str());
      break;
    }
    total += r.Statistics();
  }
  state.SetLabel(std::string(planet.name) + ", " + pose.name);
  if (total.primaryRays) {
    state.counters["evals_per_ray"] = double(total.terrainEvaluations) / double(total.primaryRays);
    state.counters["bounds_per_ray"] = double(total.terrainBounds) / double(total.primaryRays);
  }
  state.counters["step_limited"] = double(total.stepLimited);
  r.Finish();
  RayEngine::CloseRayEngine();
}

BENCHMARK(BM_SteepPlanet)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
