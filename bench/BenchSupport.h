#pragma once
// What the benchmark programs share: the plug-ins through the engine's
// registry, fixed sample sets, per-sample contexts and the per-sample figures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Core.h"
#include "Function.h"
#include "Noise.h"

namespace bench {

constexpr int kBlockSide = 64;
constexpr int kBlockSamples = kBlockSide * kBlockSide;

// Starts the engine as the program does (Core::Initialize: the built-in
// leaves, then every module of the plug-in directory, VASK_PLUGIN_DIR when
// set, else the build's); once per process.
void LoadPlugins();
std::string PluginDirectory();

// The planet the renderer and preview benches measure: VASK_BENCH_PLANET when
// set, else vaskdata/default.vkg beside the program.
std::string BenchPlanetPath();
// Starts the engine and loads the planet at path into the core. Empty when it
// loaded without a reported problem; else the reason (a planet whose load
// reported problems is not the planet asked for, so it is not timed).
std::string LoadPlanet(const std::string &path);

// A new object of the class with that id, when the registry offers it and it
// is of type T; null otherwise.
template <class T>
T *Create(uint32_t id) {
  Plugged *p = globalCore->Create(id);
  T *t = dynamic_cast<T *>(p);
  if (!t) delete p;
  return t;
}

std::string Hex(uint32_t id);

// kBlockSamples pseudo-random points in the cube [-64, 64]^3, the same in every run.
const std::vector<Vec3d> &RandomPositions();
// The kBlockSide x kBlockSide grid a block covers: neighbours exactly 1 apart
// (so the block's measured spacing is exactly 1), row after row.
const std::vector<Vec3d> &GridPositions();
// One context per position, with the given sample spacing.
std::vector<FunContext> Contexts(const std::vector<Vec3d> &points, double dP);

// The parameter of that name; null when there is none.
Param *FindParam(ParamObj *o, const std::string &name);
// Every parameter's Update, then Update(-1), as after a load.
void Refresh(ParamObj *o);

// The sample spacing s with -log(s) / log(lacunarity) == octaves exactly, as
// the fractals compute their count; NaN when no double gives it.
double SpacingForOctaves(double lacunarity, double octaves);

// Items per second and a "per_sample" column (seconds per sample).
void SetPerSample(benchmark::State &state, int64_t samplesPerIteration);

}  // namespace bench
