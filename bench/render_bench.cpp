// Speed of the renderer on the default planet (vaskdata/default.vkg beside
// the program, or VASK_BENCH_PLANET) with its own camera at 640 x 480, with
// the settings of the presets "1. Low" and "3. Normal", on 1, 2, 4 and all
// workers; and the start view as a 1024 x 768 still at "3. Normal" on 8
// workers. Counters: pixels per second, terrain evaluations per primary ray
// (a sub-pixel sample is one) and the speed-up over one worker.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "Renderer.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// The planet, loaded once.
const std::string &Load() {
  static const std::string error = bench::LoadPlanet(bench::BenchPlanetPath());
  return error;
}

void SetImageSize(int width, int height) {
  Camera *camera = globalCore->camera;
  camera->imageWidth = width;
  camera->imageHeight = height;
  camera->SetAspect(double(width) / height, &globalCore->defaultContext);
}

struct Preset {
  const char *name;
  int subPixel;
  double diceScale;
};
const Preset kPresets[] = {{"1. Low", 1, 0.1}, {"3. Normal", 2, 0.5}};

// Seconds per image on one worker, by preset.
std::map<int, double> &OneWorker() {
  static std::map<int, double> t;
  return t;
}

// Renders the camera's view at width x height with a preset on that many
// workers, once per iteration.
void Render(benchmark::State &state, int preset, int workers, int width, int height) {
  if (!Load().empty()) {
    state.SkipWithError(Load().c_str());
    return;
  }
  SetImageSize(width, height);
  setenv("VASK_RENDER_THREADS", std::to_string(workers).c_str(), 1);
  RayEngine::CloseRayEngine();
  RayEngine::InitRayEngine();
  const Preset &p = kPresets[preset];
  Renderer r;
  r.subPixel = p.subPixel;
  r.diceScale = p.diceScale;
  r.diceThreshold = 1.5;
  r.bucketSize = 20;
  if (!r.Prepare(&globalCore->previewObjects, globalCore->camera, 0, 0)) {
    state.SkipWithError(r.Status().c_str());
    return;
  }
  Bitmap image(width, height, 3, 0);
  RenderStatistics total;
  int renders = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!r.Render(&image, nullptr)) {
      state.SkipWithError(r.Status().c_str());
      break;
    }
    total += r.Statistics();
    ++renders;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         std::max(1, renders);
  // The speed-up compares renders of the same size.
  const bool standard = width == kWidth && height == kHeight;
  if (standard && workers == 1) OneWorker()[preset] = seconds;
  state.SetLabel(std::string(p.name) + ", " + std::to_string(workers) + " workers");
  state.counters["pixels_per_s"] = benchmark::Counter(double(width) * height * renders, benchmark::Counter::kIsRate);
  if (total.primaryRays)
    state.counters["evals_per_ray"] = double(total.terrainEvaluations) / double(total.primaryRays);
  if (standard && OneWorker().count(preset)) state.counters["speedup"] = OneWorker()[preset] / seconds;
  r.Finish();
  RayEngine::CloseRayEngine();
}

void BM_Render(benchmark::State &state) {
  int workers = static_cast<int>(state.range(1));
  if (workers == 0) workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Render(state, static_cast<int>(state.range(0)), workers, kWidth, kHeight);
}

// The start view as a still of the size a user renders, "3. Normal".
void BM_StartViewStill(benchmark::State &state) {
  Render(state, 1, static_cast<int>(state.range(0)), 1024, 768);
}

// One worker first, so the others have its time to compare with.
BENCHMARK(BM_Render)->ArgsProduct({{0, 1}, {1, 2, 4, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_StartViewStill)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
