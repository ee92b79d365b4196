// The simulated atmosphere: the one-time build of its simulation (on the
// calling thread, so one core) and one ray's march through it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AVaskAtmosphere.h"

namespace {

const Color kPerspective(1.0, 3.0, 30.0);

void SimulatedAtmosphereBuild(benchmark::State &state) {
  for (auto _ : state) {
    auto sim = OnionRingVoxelMarch::BuildSimulation(6000000.0, 6005000.0, 1.5e-05, 6.0, 0.0, kPerspective);
    benchmark::DoNotOptimize(sim.get());
  }
}
BENCHMARK(SimulatedAtmosphereBuild)->Unit(benchmark::kMillisecond);

// Rays from 2 m above the day side, level to steep, each 200 km long.
void SimulatedAtmosphereMarch(benchmark::State &state) {
  auto sim = OnionRingVoxelMarch::BuildSimulation(6000000.0, 6005000.0, 1.5e-05, 6.0, 0.0, kPerspective);
  OnionRingVoxelMarch march(sim);
  constexpr int kRays = 64;
  Vec3d origins[kRays], directions[kRays];
  for (int i = 0; i < kRays; ++i) {
    double a = 0.4 + 0.01 * i;
    origins[i] = Vec3d(std::cos(a), std::sin(a), 0) * 6000002.0;
    directions[i] =
        (Vec3d(-std::sin(a), std::cos(a), 0) + Vec3d(std::cos(a), std::sin(a), 0.3) * (0.02 * i)).Normalized();
  }
  colsamp s;
  for (auto _ : state) {
    for (int i = 0; i < kRays; ++i) {
      march.VoxelMarch(origins[i], directions[i], 200000.0, s);
      benchmark::DoNotOptimize(s);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(SimulatedAtmosphereMarch);

}  // namespace

BENCHMARK_MAIN();
