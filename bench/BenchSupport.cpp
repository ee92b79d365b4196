/*
 * Prepares what a benchmark needs before its timed loop and turns the iteration count into a time
 * per sample. LoadPlanet starts the engine through LoadPlugins, then reads the planet into
 * globalCore, whose default context Refresh also uses. The sample sets are built on first use and
 * shared by reference afterwards; Contexts copies their points into fresh contexts.
 */
#include "BenchSupport.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "VaskStream.h"

#ifndef BENCH_PLUGIN_DIR
#define BENCH_PLUGIN_DIR "plugins"
#endif

namespace bench {

std::string PluginDirectory() {
  if (const char *env = std::getenv("VASK_PLUGIN_DIR"))
    if (*env) return env;
  return BENCH_PLUGIN_DIR;
}

void LoadPlugins() {
  static bool loaded = false;
  if (loaded) return;
  // Set before the start-up runs, so a later call returns at once.
  loaded = true;
  VaskInitialize();
  // The core reads the directory from the environment; the build's is the
  // benches' default wherever the program lies.
  const std::string dir = PluginDirectory();
  setenv("VASK_PLUGIN_DIR", dir.c_str(), 0);
  globalCore->Initialize(nullptr);
  std::fprintf(stderr, "plug-ins: %d classes from %s\n", globalCore->GetElectrician().NumPlugins(), dir.c_str());
}

std::string BenchPlanetPath() {
  // A variable that is set but empty counts as unset.
  if (const char *env = std::getenv("VASK_BENCH_PLANET"))
    if (*env) return env;
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length. On failure
  // n is -1 and dir stays the working directory.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string dir = ".";
  if (n > 0) {
    const std::string self(buf, static_cast<size_t>(n));
    const size_t slash = self.rfind('/');
    if (slash != std::string::npos) dir = self.substr(0, slash);
  }
  return dir + "/vaskdata/default.vkg";
}

std::string LoadPlanet(const std::string &path) {
  LoadPlugins();
  std::ifstream file(path, std::ios::binary);
  if (!file) return "cannot open the planet " + path;
  // Only the load's own messages count.
  std::string caption, message;
  while (globalCore->GetQueuedMessage(caption, message)) {
  }
  VaskInputStream in(file);
  globalCore->loading = 1;
  const int loaded = globalCore->LoadTheFile(in);
  globalCore->loading = 0;
  // Collected whether or not the load succeeded, so a failure's reason carries the messages too.
  std::string problems;
  while (globalCore->GetQueuedMessage(caption, message)) problems += "\n  " + caption + ": " + message;
  if (!loaded) return "the planet did not load: " + path + problems;
  if (!problems.empty()) return "the planet's load reported problems, so it is not timed: " + path + problems;
  if (!globalCore->camera) return "the planet has no camera: " + path;
  return std::string();
}

std::string Hex(uint32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(id));
  return buf;
}

const std::vector<Vec3d> &RandomPositions() {
  static const std::vector<Vec3d> points = [] {
    // The raw 64-bit output is fixed by the standard; only the top 53 bits are used.
    std::mt19937_64 gen(0x5EED);
    // The shift leaves 53 bits, which a double holds exactly, and the factor 2^-53 maps them to
    // [0, 1) without rounding.
    auto unit = [&gen] { return static_cast<double>(gen() >> 11) * 0x1.0p-53; };
    constexpr double kHalf = 64.0;
    std::vector<Vec3d> v(kBlockSamples);
    for (Vec3d &p : v) {
      // A unit value of 0.75 gives (1.5 - 1) * 64 = 32. Separate statements fix the order of the
      // draws, which the repeatable sequence depends on.
      p.x = (2.0 * unit() - 1.0) * kHalf;
      p.y = (2.0 * unit() - 1.0) * kHalf;
      p.z = (2.0 * unit() - 1.0) * kHalf;
    }
    return v;
  }();
  return points;
}

const std::vector<Vec3d> &GridPositions() {
  static const std::vector<Vec3d> points = [] {
    // Binary fractions off the lattice: every coordinate and every neighbour
    // difference is exact, and no sample sits on a lattice point.
    std::vector<Vec3d> v(kBlockSamples);
    // Index 65 is i = 1, j = 1, the point (101.375, 201.625, 50.8125).
    for (int j = 0; j < kBlockSide; ++j)
      for (int i = 0; i < kBlockSide; ++i) v[j * kBlockSide + i] = Vec3d(100.375 + i, 200.625 + j, 50.8125);
    return v;
  }();
  return points;
}

std::vector<FunContext> Contexts(const std::vector<Vec3d> &points, double dP) {
  std::vector<FunContext> c(points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    c[k].point = points[k];
    c[k].dP = dP;
  }
  return c;
}

// Null slots are skipped, and the first match wins.
Param *FindParam(ParamObj *o, const std::string &name) {
  for (int i = 0; i < o->numParams; ++i)
    if (o->params[i] && o->params[i]->name == name) return o->params[i];
  return nullptr;
}

void Refresh(ParamObj *o) {
  FunContext *ctx = &globalCore->defaultContext;
  for (int i = 0; i < o->numParams; ++i) o->Update(i, ctx);
  o->Update(-1, ctx);
}

// Starts at lacunarity^-octaves, 2^-8 = 0.00390625 for lacunarity 2 and 8 octaves, then corrects
// for rounding by testing the formula itself. The direction of the steps relies on a lacunarity
// above 1.
double SpacingForOctaves(double lacunarity, double octaves) {
  const double logLacunarity = std::log(lacunarity);
  auto count = [&](double s) { return -std::log(s) / logLacunarity; };
  double s = std::pow(lacunarity, -octaves);
  // A larger spacing gives fewer octaves; walk one double at a time.
  for (int step = 0; step < 256; ++step) {
    const double n = count(s);
    if (n == octaves) return s;
    s = std::nextafter(s, n > octaves ? HUGE_VAL : 0.0);
  }
  return NAN;
}

// Call it after the timed loop, when the iteration count is final. The inverted rate is time over
// samples: 4096 samples in 1 ms show as about 244 ns.
void SetPerSample(benchmark::State &state, int64_t samplesPerIteration) {
  const int64_t samples = static_cast<int64_t>(state.iterations()) * samplesPerIteration;
  state.SetItemsProcessed(samples);
  state.counters["per_sample"] =
      benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace bench
