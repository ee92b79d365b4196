// Speed of the renderer on the default planet (vaskdata/default.vkg beside
// the program, or VASK_BENCH_PLANET) with its own camera at 640 x 480, with
// the settings of the presets "1. Low" and "3. Normal", on 1, 2, 4 and all
// workers; the start view at 640 x 400 with "3. Normal" on 1, 2, 4, 8 and
// all workers, three repetitions; the start view as a 1024 x 768 still at
// "3. Normal" on 8 workers; and the start view at the view's size (1024 x
// 466) with "5. Maximum" on 8 workers. With VASK_BENCH_IMAGES set to a
// directory, each row's image goes there (preset3-640x400-8.png: preset,
// size, workers), so that two builds' pixels can be compared file by file.
// Counters: pixels per second, terrain evaluations per primary ray (a
// sub-pixel sample is one), the speed-up over one worker, how evenly the
// workers were busy (processor time) and how close together they ended, the
// process's processor time over one worker's and the load average as the row
// started.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "BenchSupport.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "ImageWriter.h"
#include "Renderer.h"
#include "StandardViews.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kStartWidth = 640, kStartHeight = 400;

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
  int shadows = 0, landShadows = 0;
};
const Preset kPresets[] = {{"1. Low", 1, 0.1}, {"3. Normal", 2, 0.5}, {"5. Maximum", 5, 1.0, 1, 1}};
constexpr int kMaximum = 2;

// The processors this process may run on: "all workers".
int AllWorkers() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// One worker's wall and processor seconds per image, by preset and size,
// one entry per repetition.
struct OneWorkerTimes {
  std::vector<double> wall, cpu;
};
std::map<std::tuple<int, int, int>, OneWorkerTimes> &OneWorker() {
  static std::map<std::tuple<int, int, int>, OneWorkerTimes> t;
  return t;
}

// Renders the camera's view at width x height with a preset on that many
// workers, once per iteration.
void Render(benchmark::State &state, int preset, int workers, int width, int height) {
  if (!Load().empty()) {
    state.SkipWithError(Load().c_str());
    return;
  }
  double load = 0.0;
  getloadavg(&load, 1);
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
  r.shadows = p.shadows;
  r.landShadows = p.landShadows;
  if (!r.Prepare(&globalCore->previewObjects, globalCore->camera, 0, 0)) {
    state.SkipWithError(r.Status().c_str());
    return;
  }
  Bitmap image(width, height, 3, 0);
  RenderStatistics total;
  int renders = 0;
  double busyShare = 1.0, endShare = 1.0;  // the least of the renders'
  const double cpuStart = ProcessSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!r.Render(&image, nullptr)) {
      state.SkipWithError(r.Status().c_str());
      break;
    }
    total += r.Statistics();
    ++renders;
    double least = HUGE_VAL, most = 0.0, first = HUGE_VAL, last = 0.0;
    for (const RenderWorkerStatistics &w : r.WorkerStatistics()) {
      least = std::min(least, w.busySeconds);
      most = std::max(most, w.busySeconds);
      first = std::min(first, w.lastBucketSeconds);
      last = std::max(last, w.lastBucketSeconds);
    }
    if (most > 0.0) busyShare = std::min(busyShare, least / most);
    if (last > 0.0) endShare = std::min(endShare, first / last);
  }
  const int n = std::max(1, renders);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
  const double cpu = (ProcessSeconds() - cpuStart) / n;
  const auto key = std::make_tuple(preset, width, height);
  if (workers == 1 && renders) {
    OneWorker()[key].wall.push_back(seconds);
    OneWorker()[key].cpu.push_back(cpu);
  }
  state.SetLabel(std::string(p.name) + ", " + std::to_string(workers) + " workers");
  state.counters["pixels_per_s"] = benchmark::Counter(double(width) * height * renders, benchmark::Counter::kIsRate);
  if (total.primaryRays) state.counters["evals_per_ray"] = double(total.terrainEvaluations) / double(total.primaryRays);
  // One worker's median over its repetitions so far.
  if (OneWorker().count(key)) {
    state.counters["speedup"] = Median(OneWorker()[key].wall) / seconds;
    state.counters["cpu_ratio"] = cpu / Median(OneWorker()[key].cpu);
  }
  state.counters["busy_share"] = busyShare;
  state.counters["end_share"] = endShare;
  state.counters["load"] = load;
  r.Finish();
  RayEngine::CloseRayEngine();
  if (const char *dir = std::getenv("VASK_BENCH_IMAGES"); dir && *dir && renders) {
    // The preset's number, the size and the workers: preset3-640x400-8.png.
    const std::string name = std::string("preset") + p.name[0] + "-" + std::to_string(width) + "x" +
                             std::to_string(height) + "-" + std::to_string(workers) + ".png";
    std::string problem;
    if (!WriteImageFile(std::string(dir) + "/" + name, image, ImageFormat::PNG, true, &problem))
      state.SkipWithError(problem.c_str());
  }
}

void BM_Render(benchmark::State &state) {
  int workers = static_cast<int>(state.range(1));
  if (workers == 0) workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  Render(state, static_cast<int>(state.range(0)), workers, kWidth, kHeight);
}

// The start view at 640 x 400, "3. Normal"; 0 workers: one per processor
// the process may run on.
void BM_StartView(benchmark::State &state) {
  int workers = static_cast<int>(state.range(0));
  if (workers == 0) workers = AllWorkers();
  Render(state, 1, workers, kStartWidth, kStartHeight);
}

// The start view as a still of the size a user renders, "3. Normal".
void BM_StartViewStill(benchmark::State &state) { Render(state, 1, static_cast<int>(state.range(0)), 1024, 768); }

// The start view at the view's size with "5. Maximum" (5 x 5 samples, dice
// scale 1, shadows and land shadows), the longest still a user renders.
void BM_StartViewMaximum(benchmark::State &state) {
  Render(state, kMaximum, static_cast<int>(state.range(0)), bench::kViewWidth, bench::kViewHeight);
}

// One worker first, so the others have its time to compare with.
BENCHMARK(BM_Render)->ArgsProduct({{0, 1}, {1, 2, 4, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_StartView)
    ->ArgsProduct({{1, 2, 4, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_StartViewStill)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StartViewMaximum)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
