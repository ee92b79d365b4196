// Single-sample evaluation of every noise basis at 3D positions, beside the
// peer library's gradient coherent noise and cellular noise at the same
// positions; and the block evaluation of the lattice bases that have a
// vector form, on each instruction path.
#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "LatticeBlock.h"
#include "NoisePlugs.h"

namespace {

// Every basis of the noise-basis module, by id.
constexpr uint32_t kFirstBasis = 0x60001;
constexpr uint32_t kLastBasis = 0x6000F;

void BasisEval(benchmark::State &state, uint32_t id) {
  std::unique_ptr<Noise> basis(bench::Create<Noise>(id));
  if (!basis) {
    state.SkipWithError(("no noise basis " + bench::Hex(id) + " in the registry").c_str());
    return;
  }
  bench::Refresh(basis.get());
  const std::vector<Vec3d> &points = bench::RandomPositions();
  for (auto _ : state)
    for (const Vec3d &p : points) benchmark::DoNotOptimize(basis->Eval(p));
  bench::SetPerSample(state, static_cast<int64_t>(points.size()));
}

// As many positions as RandomPositions, in runs of four inside one lattice
// cell (a march block's neighbours at the coarse octaves), each run in a
// pseudo-random cell of the same cube, the same in every run.
const std::vector<Vec3d> &CellSharingPositions() {
  static const std::vector<Vec3d> points = [] {
    std::mt19937_64 gen(0xCE11);
    std::uniform_int_distribution<int> cell(-64, 63);
    std::uniform_real_distribution<double> inside(0.05, 0.95);
    std::vector<Vec3d> v(bench::RandomPositions().size());
    for (size_t k = 0; k < v.size(); k += 4) {
      const Vec3d corner(cell(gen), cell(gen), cell(gen));
      for (size_t i = k; i < k + 4 && i < v.size(); ++i) v[i] = corner + Vec3d(inside(gen), inside(gen), inside(gen));
    }
    return v;
  }();
  return points;
}

// The same positions as BasisEval (or runs of four sharing a cell) in blocks
// of n (8: about one sample's octaves in a fractal; 256: a block of the
// march's samples at one octave), on one path, from the module's own
// objects linked in.
void BasisBlock(benchmark::State &state, LatticeForm form, SimdPath::Kind path, int n, bool sharing) {
  if (path == SimdPath::kAvx2 && !SimdPath::CpuHasAvx2()) {
    state.SkipWithError("this processor has no AVX2");
    return;
  }
  NValueGradient tables;  // builds the lattice tables of the linked-in objects
  const std::vector<Vec3d> &points = sharing ? CellSharingPositions() : bench::RandomPositions();
  std::vector<double> out(points.size());
  const int total = static_cast<int>(points.size());
  for (auto _ : state) {
    for (int k = 0; k < total; k += n)
      LatticeBlock::Run(path, form, points.data() + k, std::min(n, total - k), out.data() + k);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  bench::SetPerSample(state, total);
}

void PeerGradient(benchmark::State &state, noise::NoiseQuality quality) {
  const std::vector<Vec3d> &points = bench::RandomPositions();
  for (auto _ : state)
    for (const Vec3d &p : points) benchmark::DoNotOptimize(noise::GradientCoherentNoise3D(p.x, p.y, p.z, 0, quality));
  bench::SetPerSample(state, static_cast<int64_t>(points.size()));
}

// The peer's cellular noise: the nearest equivalent of our Voronoi basis.
void PeerVoronoi(benchmark::State &state) {
  noise::module::Voronoi voronoi;
  const std::vector<Vec3d> &points = bench::RandomPositions();
  for (auto _ : state)
    for (const Vec3d &p : points) benchmark::DoNotOptimize(voronoi.GetValue(p.x, p.y, p.z));
  bench::SetPerSample(state, static_cast<int64_t>(points.size()));
}

std::string BenchName(uint32_t id) {
  std::unique_ptr<Noise> basis(bench::Create<Noise>(id));
  std::string name = basis ? basis->ClassName() : std::string("missing");
  for (char &c : name)
    if (c == ' ' || c == '/') c = '_';
  return "NoiseBasis/" + bench::Hex(id) + "_" + name;
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::LoadPlugins();
  for (uint32_t id = kFirstBasis; id <= kLastBasis; ++id)
    benchmark::RegisterBenchmark(BenchName(id).c_str(), BasisEval, id);
  // Every basis with a block form; the variable ones at their default proportion.
  const double p = NVarValGrad().proportion;
  const struct {
    uint32_t id;
    LatticeForm form;
  } forms[] = {
      {NGradient::kUniqueID, {LatticeForm::kGradient}},
      {NRidgeGradient::kUniqueID, {LatticeForm::kRidgedGradient}},
      {NValue::kUniqueID, {LatticeForm::kValue}},
      {NRidgeValue::kUniqueID, {LatticeForm::kRidgedValue}},
      {NValueGradient::kUniqueID, {LatticeForm::kValueGradient}},
      {NRidgeValGrad::kUniqueID, {LatticeForm::kRidgedValueGradient}},
      {NVarValGrad::kUniqueID, {LatticeForm::kVariable, p, 1.0 - p}},
      {NRidgeVarValGrad::kUniqueID, {LatticeForm::kVariableSquare, p, 1.0 - p}},
  };
  for (const auto &f : forms)
    for (SimdPath::Kind path : {SimdPath::kScalar, SimdPath::kSse2, SimdPath::kAvx2})
      for (int n : {8, 256, bench::kBlockSamples}) {
        const std::string name = BenchName(f.id) + "/block" + std::to_string(n) + "/" + SimdPath::Name(path);
        benchmark::RegisterBenchmark(name.c_str(), BasisBlock, f.form, path, n, false);
      }
  for (const auto &f : forms)
    for (SimdPath::Kind path : {SimdPath::kSse2, SimdPath::kAvx2}) {
      const std::string name = BenchName(f.id) + "/block256_cell_sharing/" + SimdPath::Name(path);
      benchmark::RegisterBenchmark(name.c_str(), BasisBlock, f.form, path, 256, true);
    }
  // The peer's default quality (cubic fade) and its best (quintic fade).
  benchmark::RegisterBenchmark("Peer/libnoise_GradientCoherentNoise3D_std", PeerGradient, noise::QUALITY_STD);
  benchmark::RegisterBenchmark("Peer/libnoise_GradientCoherentNoise3D_best", PeerGradient, noise::QUALITY_BEST);
  benchmark::RegisterBenchmark("Peer/libnoise_Voronoi", PeerVoronoi);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
