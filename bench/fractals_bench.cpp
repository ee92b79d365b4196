// The fractals at 8 octaves on the gradient basis, one sample at a time and,
// for the domain-selectable ones, in blocks; a small planet graph in blocks;
// and the peer library's 8-octave Perlin module on the same positions.
#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchPoint.h"
#include "BenchSupport.h"
#include "CountingNoise.h"
#include "SParam.h"
// The fractal classes, only to read back the octave count they keep.
#include "DistortFrac.h"
#include "FFuncFractal.h"
#include "FHeterofractal.h"
#include "FMonofractal.h"
#include "FMountainFrac.h"
#include "FMultifractal.h"
#include "FNewMultiFrac.h"
#include "Monofractal.h"

namespace {

constexpr double kOctaves = 8.0;
constexpr uint32_t kGradient = 0x60002;
constexpr uint32_t kSamplePosition = 0x20030;
constexpr uint32_t kAdd = 0x10003;
constexpr uint32_t kMultiply = 0x10005;
constexpr uint32_t kMonofractal3D = 0x80003;
constexpr uint32_t kDomainMono = 0x180001;
constexpr uint32_t kDomainMulti = 0x180009;

struct Entry {
  uint32_t id;
  const char *name;
};
const Entry kClassic[] = {
    {kMonofractal3D, "Monofractal3D"},
    {0x81003, "DistortedMonofractal3D"},
    {0x81007, "DistortedHeterofractal3D"},
    {0x8100b, "DistortedMultifractal3D"},
};
const Entry kFunctionBasis[] = {
    {0x90001, "FunctionMonofractal"},
    {0x90002, "FunctionHeterofractal"},
    {0x90003, "FunctionMultifractal"},
};
const Entry kDomain[] = {
    {kDomainMono, "MonoFractal"},     {0x180005, "HeteroFractal"},   {kDomainMulti, "MultiFractal"},
    {0x18001e, "NewMultiFractal"},    {0x18001f, "MountainFractal"},
};

// The octave count a fractal used for its last sample (ctx that sample's context).
double OctavesOf(Function *f, const FunContext &ctx) {
  switch (f->UniqueID()) {
    case kMonofractal3D: return static_cast<Monofractal *>(f)->octaves;
    case 0x81003:
    case 0x81007:
    case 0x8100b: return static_cast<DistortFrac *>(f)->octaves;
    case 0x90001:
    case 0x90002:
    case 0x90003: {
      // These keep no count: the one their evaluation computes.
      FFuncFractal *ff = static_cast<FFuncFractal *>(f);
      const double m = std::max(ff->posScale.x, std::max(ff->posScale.y, ff->posScale.z));
      return OctaveCount::Bound(-std::log(ctx.dP * m) / std::log(ff->lacunarity));
    }
    case kDomainMono: return static_cast<FMonofractal *>(f)->octaves;
    case 0x180005: return static_cast<FHeterofractal *>(f)->octaves;
    case kDomainMulti: return static_cast<FMultifractal *>(f)->octaves;
    case 0x18001e: return static_cast<FNewMultiFrac *>(f)->octaves;
    case 0x18001f: return static_cast<FMountainFrac *>(f)->octaves;
    default: return NAN;
  }
}

// What block evaluation adds to "Detail" beyond what one sample adds.
double BlockDetailOffset(uint32_t id) {
  switch (id) {
    case kDomainMono: return FMonofractal::kBlockDetailOffset;
    case 0x180005: return FHeterofractal::kBlockDetailOffset;
    case kDomainMulti: return FMultifractal::kBlockDetailOffset;
    case 0x18001e: return FNewMultiFrac::kBlockDetailOffset;
    case 0x18001f: return FMountainFrac::kBlockDetailOffset;
    default: return 0.0;
  }
}

// The parameter a planet's height would be read from.
class GraphRoot : public ParamObj {
 public:
  GraphRoot() {
    SetParamCount(1);
    params[0] = new SParam<double>(this, 0.0);
    params[0]->name = "Height";
    name = ClassName();
  }
  uint32_t UniqueID() override { return 0x7FFF0003; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Bench Graph Root"; }
};

enum class Mode { kSingle, kBlock, kGraph };

// The objects of one benchmark, freed in the reverse order of their creation.
struct Rig {
  std::vector<Plugged *> owned;
  std::string error;
  Mode mode = Mode::kSingle;
  Function *top = nullptr;
  Param *root = nullptr;  // kGraph: the parameter evaluated
  Noise *basis = nullptr;
  std::vector<ParamObj *> basisHolders;               // slot 0 holds the gradient basis
  struct Count {
    Function *fractal;
    double octaves;     // the count it must run
    const char *label;  // its column
  };
  std::vector<Count> counts;
  std::vector<FunContext> ctx;
  std::vector<double> out;

  Rig() = default;
  Rig(const Rig &) = delete;
  Rig &operator=(const Rig &) = delete;
  ~Rig() {
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) delete *it;
  }

  template <class T>
  T *Keep(T *t) {
    if (t) owned.push_back(t);
    return t;
  }
  bool Fail(const std::string &e) {
    if (error.empty()) error = e;
    return false;
  }
  bool Ok() const { return error.empty(); }

  template <class T>
  T *Make(uint32_t id, const char *what) {
    T *t = Keep(bench::Create<T>(id));
    if (!t) Fail(std::string("no ") + what + " " + bench::Hex(id) + " in the registry");
    return t;
  }
  Noise *Gradient() {
    if (!basis && (basis = Make<Noise>(kGradient, "gradient basis"))) bench::Refresh(basis);
    return basis;
  }
  Param *Named(ParamObj *o, const std::string &n) {
    Param *p = o ? bench::FindParam(o, n) : nullptr;
    if (!p) Fail("no parameter \"" + n + "\"");
    return p;
  }
  void Drive(Param *p, Function *f) {
    if (p && f) ConnectGenerator(p, f);
  }
  void SetD(Param *p, double v) {
    if (p) p->Set(v, &globalCore->defaultContext);
  }
  void PlugBasis(ParamObj *o) {
    if (!o || !Gradient()) return;
    o->SetSubPlug(0, basis);
    basisHolders.push_back(o);
  }

  // One pass over the samples.
  void Pass() {
    const int n = static_cast<int>(ctx.size());
    out.resize(ctx.size());
    switch (mode) {
      case Mode::kSingle:
        for (int k = 0; k < n; ++k) {
          ctx[k].StartSample();
          top->Eval(out[k], &ctx[k]);
        }
        break;
      case Mode::kBlock: top->SIMDEval(out.data(), ctx.data(), bench::kBlockSide, bench::kBlockSide); break;
      case Mode::kGraph: root->SIMDGetDouble(out.data(), ctx.data(), bench::kBlockSide, bench::kBlockSide); break;
    }
  }
};

// A domain-selectable fractal on the gradient basis, its "Position" the
// sample's point. Features of size 1 at spacing 1 (the grid's) leave the
// count to "Detail".
Function *DomainFractal(Rig &r, uint32_t id, bool block, BenchPoint *point) {
  Function *f = r.Make<Function>(id, "fractal");
  if (!f) return nullptr;
  r.Drive(r.Named(f, "Position"), point);
  if (Param *l = r.Named(f, "Largest Feature")) l->Set(Vec3d(1, 1, 1), &globalCore->defaultContext);
  r.SetD(r.Named(f, "Detail"), kOctaves - (block ? BlockDetailOffset(id) : 0.0));
  r.PlugBasis(f);
  bench::Refresh(f);
  r.counts.push_back({f, kOctaves, r.counts.empty() ? "octaves" : "octaves_2"});
  return f;
}

// F3 monofractal and distorted fractals: the sample's position drives their
// position; at spacing 1 and scale 1 the count is "detail" exactly.
void BuildClassic(Rig &r, uint32_t id) {
  Function *where = r.Make<Function>(kSamplePosition, "leaf node");
  Function *f = r.Make<Function>(id, "fractal");
  if (!where || !f) return;
  const bool mono = id == kMonofractal3D;
  r.Drive(r.Named(f, mono ? "Monofractal 3D position" : "evaluation point"), where);
  r.SetD(r.Named(f, mono ? "Monofractal detail" : "detail"), kOctaves);
  r.PlugBasis(f);
  bench::Refresh(f);
  r.top = f;
  r.counts.push_back({f, kOctaves, "octaves"});
  r.ctx = bench::Contexts(bench::GridPositions(), 1.0);
}

// A function-basis fractal whose basis is a one-octave gradient monofractal
// at the octave's point, so that each of its 8 octaves costs one basis
// evaluation. Their count has no detail: the spacing sets it.
void BuildFunctionBasis(Rig &r, uint32_t id) {
  Function *where = r.Make<Function>(kSamplePosition, "leaf node");
  Function *inner = r.Make<Function>(kMonofractal3D, "fractal");
  Function *f = r.Make<Function>(id, "fractal");
  if (!where || !inner || !f) return;
  const double spacing = bench::SpacingForOctaves(static_cast<FFuncFractal *>(f)->lacunarity, kOctaves);
  if (!std::isfinite(spacing)) {
    r.Fail("no sample spacing gives exactly 8 octaves");
    return;
  }
  constexpr double kInnerOctaves = 1.0;
  r.Drive(r.Named(inner, "Monofractal 3D position"), where);
  r.SetD(r.Named(inner, "Monofractal detail"), kInnerOctaves - kOctaves);
  r.PlugBasis(inner);
  bench::Refresh(inner);
  Param *basisParam = f->GetParam(f->numParams - 1);
  const std::string &n = basisParam ? basisParam->name : std::string();
  if (n.size() < 5 || n.compare(n.size() - 5, 5, "Basis") != 0) {
    r.Fail("the last parameter is not the basis");
    return;
  }
  r.Drive(f->GetParam(0), where);
  r.Drive(basisParam, inner);
  bench::Refresh(f);
  r.top = f;
  r.counts.push_back({f, kOctaves, "octaves"});
  r.counts.push_back({inner, kInnerOctaves, "inner_octaves"});
  r.ctx = bench::Contexts(bench::GridPositions(), spacing);
}

void BuildDomain(Rig &r, uint32_t id, bool block) {
  BenchPoint *point = r.Keep(new BenchPoint);
  r.top = DomainFractal(r, id, block, point);
  r.mode = block ? Mode::kBlock : Mode::kSingle;
  r.ctx = bench::Contexts(bench::GridPositions(), 1.0);
}

// height = mono + multi * 0.25, both fractals at 8 octaves.
void BuildGraph(Rig &r) {
  BenchPoint *point = r.Keep(new BenchPoint);
  Function *mono = DomainFractal(r, kDomainMono, true, point);
  Function *multi = DomainFractal(r, kDomainMulti, true, point);
  Function *add = r.Make<Function>(kAdd, "node");
  Function *mul = r.Make<Function>(kMultiply, "node");
  GraphRoot *root = r.Keep(new GraphRoot);
  if (!r.Ok()) return;
  ConnectGenerator(root->params[0], add);
  if (!add->GetParam(0) || !add->GetParam(1)) {
    r.Fail("Add made no inputs");
    return;
  }
  ConnectGenerator(add->GetParam(0), mono);
  ConnectGenerator(add->GetParam(1), mul);
  if (!mul->GetParam(0) || !mul->GetParam(1)) {
    r.Fail("Multiply made no inputs");
    return;
  }
  ConnectGenerator(mul->GetParam(0), multi);
  r.SetD(mul->GetParam(1), 0.25);
  bench::Refresh(mul);
  bench::Refresh(add);
  r.root = root->params[0];
  r.mode = Mode::kGraph;
  r.ctx = bench::Contexts(bench::GridPositions(), 1.0);
}

// One pass with a counting basis in every basis slot: the basis evaluations
// per sample, and the octave count each fractal kept. False (and the
// benchmark skipped) when a count is not the one wanted.
bool Check(benchmark::State &state, Rig &r) {
  if (!r.Ok()) {
    state.SkipWithError(r.error.c_str());
    return false;
  }
  CountingNoise counter(r.basis);
  for (ParamObj *o : r.basisHolders) o->SetSubPlug(0, &counter);
  r.Pass();
  for (ParamObj *o : r.basisHolders) o->SetSubPlug(0, r.basis);
  state.counters["basis_evals"] = static_cast<double>(counter.Count()) / static_cast<double>(r.ctx.size());
  for (const Rig::Count &c : r.counts) {
    const double o = OctavesOf(c.fractal, r.ctx.back());
    state.counters[c.label] = o;
    if (o != c.octaves) {
      const std::string e =
          c.fractal->ClassName() + " runs " + std::to_string(o) + " octaves, not " + std::to_string(c.octaves);
      state.SkipWithError(e.c_str());
      return false;
    }
  }
  return true;
}

void Run(benchmark::State &state, Rig &r) {
  if (!Check(state, r)) return;
  for (auto _ : state) {
    r.Pass();
    benchmark::DoNotOptimize(r.out.data());
    benchmark::ClobberMemory();
  }
  bench::SetPerSample(state, static_cast<int64_t>(r.ctx.size()));
}

void Classic(benchmark::State &state, uint32_t id) {
  Rig r;
  BuildClassic(r, id);
  Run(state, r);
}

void FunctionBasis(benchmark::State &state, uint32_t id) {
  Rig r;
  BuildFunctionBasis(r, id);
  Run(state, r);
}

void Domain(benchmark::State &state, uint32_t id, bool block) {
  Rig r;
  BuildDomain(r, id, block);
  Run(state, r);
}

void Graph(benchmark::State &state) {
  Rig r;
  BuildGraph(r);
  Run(state, r);
}

// The peer's modules at their defaults (lacunarity 2, persistence 0.5, its
// standard quality) but for the octave count.
void PeerPerlin(benchmark::State &state) {
  noise::module::Perlin perlin;
  perlin.SetOctaveCount(static_cast<int>(kOctaves));
  const std::vector<Vec3d> &points = bench::GridPositions();
  for (auto _ : state)
    for (const Vec3d &p : points) benchmark::DoNotOptimize(perlin.GetValue(p.x, p.y, p.z));
  bench::SetPerSample(state, static_cast<int64_t>(points.size()));
}

void PeerGraph(benchmark::State &state) {
  noise::module::Perlin a, b;
  a.SetOctaveCount(static_cast<int>(kOctaves));
  b.SetOctaveCount(static_cast<int>(kOctaves));
  b.SetSeed(1);
  noise::module::Const quarter;
  quarter.SetConstValue(0.25);
  noise::module::Multiply mul;
  mul.SetSourceModule(0, b);
  mul.SetSourceModule(1, quarter);
  noise::module::Add add;
  add.SetSourceModule(0, a);
  add.SetSourceModule(1, mul);
  const std::vector<Vec3d> &points = bench::GridPositions();
  for (auto _ : state)
    for (const Vec3d &p : points) benchmark::DoNotOptimize(add.GetValue(p.x, p.y, p.z));
  bench::SetPerSample(state, static_cast<int64_t>(points.size()));
}

std::string Name(const char *group, const Entry &e, const char *mode) {
  return std::string(group) + "/" + bench::Hex(e.id) + "_" + e.name + "/" + mode;
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::LoadPlugins();
  benchmark::RegisterBenchmark("Peer/libnoise_Perlin8/single", PeerPerlin);
  for (const Entry &e : kClassic) benchmark::RegisterBenchmark(Name("Fractal", e, "single").c_str(), Classic, e.id);
  for (const Entry &e : kFunctionBasis)
    benchmark::RegisterBenchmark(Name("FunctionFractal", e, "single").c_str(), FunctionBasis, e.id);
  for (const Entry &e : kDomain) {
    benchmark::RegisterBenchmark(Name("DomainFractal", e, "single").c_str(), Domain, e.id, false);
    benchmark::RegisterBenchmark(Name("DomainFractal", e, "block64x64").c_str(), Domain, e.id, true);
  }
  benchmark::RegisterBenchmark("Peer/libnoise_Add(Perlin8,Multiply(Perlin8,Const))/single", PeerGraph);
  benchmark::RegisterBenchmark("Graph/Add(MonoFractal,Multiply(MultiFractal,0.25))/block64x64", Graph);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
