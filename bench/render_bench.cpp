// Speed of the renderer on the default planet (vaskdata/default.vkg beside
// the program, or VASK_BENCH_PLANET) with its own camera at 640 x 480, with
// the settings of the presets "1. Low" and "3. Normal", on 1, 2, 4 and all
// workers. Counters: pixels per second, terrain evaluations per primary ray
// (a sub-pixel sample is one) and the speed-up over one worker.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "Renderer.h"
#include "VaskStream.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

std::string ProgramDirectory() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The planet, loaded once.
const std::string &Load() {
  static std::string error = [] {
    const char *env = std::getenv("VASK_BENCH_PLANET");
    const std::string path = env ? env : ProgramDirectory() + "/vaskdata/default.vkg";
    VaskInitialize();
    bench::LoadPlugins();
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot open the planet " + path;
    VaskInputStream in(file);
    globalCore->loading = 1;
    const int loaded = globalCore->LoadTheFile(in);
    globalCore->loading = 0;
    if (!loaded) return "the planet did not load: " + path;
    Camera *camera = globalCore->camera;
    if (!camera) return std::string("the planet has no camera");
    camera->imageWidth = kWidth;
    camera->imageHeight = kHeight;
    camera->SetAspect(double(kWidth) / kHeight, &globalCore->defaultContext);
    return std::string();
  }();
  return error;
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

void BM_Render(benchmark::State &state) {
  if (!Load().empty()) {
    state.SkipWithError(Load().c_str());
    return;
  }
  const int preset = static_cast<int>(state.range(0));
  int workers = static_cast<int>(state.range(1));
  if (workers == 0) workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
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
  Bitmap image(kWidth, kHeight, 3, 0);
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
  if (workers == 1) OneWorker()[preset] = seconds;
  state.SetLabel(std::string(p.name) + ", " + std::to_string(workers) + " workers");
  state.counters["pixels_per_s"] = benchmark::Counter(double(kWidth) * kHeight * renders, benchmark::Counter::kIsRate);
  if (total.primaryRays)
    state.counters["evals_per_ray"] = double(total.terrainEvaluations) / double(total.primaryRays);
  if (OneWorker().count(preset)) state.counters["speedup"] = OneWorker()[preset] / seconds;
  r.Finish();
  RayEngine::CloseRayEngine();
}

// One worker first, so the others have its time to compare with.
BENCHMARK(BM_Render)->ArgsProduct({{0, 1}, {1, 2, 4, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
