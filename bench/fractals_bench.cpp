// The fractals at 8 octaves on the gradient basis, one sample at a time and,
// for the domain-selectable ones, in blocks; a small planet graph in blocks;
// the peer library's 8-octave Perlin module on the same positions; and the
// default planet's terrain as the renderer's march evaluates it, with its
// own bases and with bases that cost nothing, so the cost beyond the noise
// shows.
#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchPoint.h"
#include "BenchSupport.h"
#include "BlockRecorder.h"
#include "Camera.h"
#include "CountingNoise.h"
#include "Planet.h"
#include "SParam.h"
#include "ZeroNoise.h"
#include "render/BucketShader.h"
#include "render/TerrainMarch.h"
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
    {kDomainMono, "MonoFractal"},  {0x180005, "HeteroFractal"},   {kDomainMulti, "MultiFractal"},
    {0x18001e, "NewMultiFractal"}, {0x18001f, "MountainFractal"},
};

// The octave count a fractal used for its last sample (ctx that sample's context).
double OctavesOf(Function *f, const FunContext &ctx) {
  switch (f->UniqueID()) {
    case kMonofractal3D:
      return static_cast<Monofractal *>(f)->octaves;
    case 0x81003:
    case 0x81007:
    case 0x8100b:
      return static_cast<DistortFrac *>(f)->octaves;
    case 0x90001:
    case 0x90002:
    case 0x90003: {
      // These keep no count: the one their evaluation computes.
      FFuncFractal *ff = static_cast<FFuncFractal *>(f);
      const double m = std::max(ff->posScale.x, std::max(ff->posScale.y, ff->posScale.z));
      return OctaveCount::Bound(-std::log(ctx.dP * m) / std::log(ff->lacunarity));
    }
    case kDomainMono:
      return static_cast<FMonofractal *>(f)->octaves;
    case 0x180005:
      return static_cast<FHeterofractal *>(f)->octaves;
    case kDomainMulti:
      return static_cast<FMultifractal *>(f)->octaves;
    case 0x18001e:
      return static_cast<FNewMultiFrac *>(f)->octaves;
    case 0x18001f:
      return static_cast<FMountainFrac *>(f)->octaves;
    default:
      return NAN;
  }
}

// What block evaluation adds to "Detail" beyond what one sample adds.
double BlockDetailOffset(uint32_t id) {
  switch (id) {
    case kDomainMono:
      return FMonofractal::kBlockDetailOffset;
    case 0x180005:
      return FHeterofractal::kBlockDetailOffset;
    case kDomainMulti:
      return FMultifractal::kBlockDetailOffset;
    case 0x18001e:
      return FNewMultiFrac::kBlockDetailOffset;
    case 0x18001f:
      return FMountainFrac::kBlockDetailOffset;
    default:
      return 0.0;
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
  std::vector<ParamObj *> basisHolders;  // slot 0 holds the gradient basis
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
      case Mode::kBlock:
        top->SIMDEval(out.data(), ctx.data(), bench::kBlockSide, bench::kBlockSide);
        break;
      case Mode::kGraph:
        root->SIMDGetDouble(out.data(), ctx.data(), bench::kBlockSide, bench::kBlockSide);
        break;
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

// The default planet's terrain under the start view at 640 x 400 with the
// settings of "3. Normal" (2 x 2 samples, dice scale 0.5, threshold 1.5,
// buckets 20): every fourth bucket of the column down the middle of the
// image, their rays marched as a render marches them (the sea first, then
// the terrain).
class TerrainScene {
 public:
  static constexpr int kWidth = 640, kHeight = 400, kSubPixel = 2, kBucket = 20;
  static constexpr double kDiceScale = 0.5, kThreshold = 1.5;

  // Built once; error() says why not.
  static TerrainScene &Get() {
    static TerrainScene scene;
    return scene;
  }
  const std::string &error() const { return error_; }

  // Every bucket marched once; the evaluations it made.
  uint64_t MarchAll() {
    march_.evaluations = 0;
    for (Bucket &b : buckets_)
      march_.March(kSide, kSide, eye_, b.dir.data(), b.limit.data(), b.tHit.data(), b.height.data());
    return march_.evaluations;
  }
  // The blocks the march sent, each evaluated again as the march evaluates them.
  void ReplayAll() {
    for (const BlockRecorder::Block &b : blocks_)
      march_.Heights(b.nx, b.ny, b.points.data(), b.spacing.data(), b.active.data(), out_.data());
  }
  uint64_t ReplayEvaluations() const { return replayEvaluations_; }
  size_t BlockCount() const { return blocks_.size(); }
  size_t BlockSamples() const { return blockSamples_; }

  // The terrain's bases in their slots: their own, counting ones, or none.
  void UseOwnBases() {
    SetBases([](size_t, const Slot &s) { return s.own; });
  }
  void UseZeroBases() {
    SetBases([this](size_t, const Slot &) { return &zero_; });
  }
  // Basis evaluations per evaluation of the replayed blocks.
  double BasisEvaluations() const { return basisEvaluations_; }

 private:
  static constexpr int kSide = kBucket * kSubPixel;
  struct Bucket {
    std::vector<Vec3d> dir;
    std::vector<double> limit, tHit, height;
  };
  struct Slot {
    ParamObj *holder;
    int index;
    Noise *own;
  };

  TerrainScene() {
    error_ = bench::LoadPlanet(bench::BenchPlanetPath());
    if (!error_.empty()) return;
    Planet *planet = globalCore->CurrentScene()->planet;
    Param *terrain = planet ? planet->params[Planet::kTerrainHeight] : nullptr;
    Function *root = terrain ? terrain->GetFunction() : nullptr;
    if (!root) {
      error_ = "the planet's terrain has no graph";
      return;
    }
    std::set<ParamObj *> seen;
    FindBases(root, seen);
    if (slots_.empty()) {
      error_ = "the planet's terrain has no noise basis";
      return;
    }
    Camera *camera = globalCore->camera;
    camera->imageWidth = kWidth;
    camera->imageHeight = kHeight;
    camera->SetAspect(double(kWidth) / kHeight, &globalCore->defaultContext);
    eye_ = camera->GetPosition();
    MakeBuckets(*camera, planet);

    march_.core = globalCore;
    march_.shell = Shell(*camera);
    march_.footprint = camera->SampleSpacing(eye_ + camera->GetDirection());
    march_.diceScale = kDiceScale;
    march_.threshold = kThreshold;
    march_.base = globalCore->defaultContext;
    march_.base.camera = camera;

    // One march with the recorder between the terrain and its graph.
    BlockRecorder recorder(root);
    terrain->SetFunction(&recorder);
    MarchAll();
    terrain->SetFunction(root);
    blocks_ = recorder.Blocks();
    for (const BlockRecorder::Block &b : blocks_) {
      blockSamples_ += b.active.size();
      for (unsigned char a : b.active) replayEvaluations_ += a;
      out_.resize(std::max(out_.size(), b.active.size()));
    }
    if (!replayEvaluations_) {
      error_ = "the start view's march evaluated nothing";
      return;
    }
    // One replay with counting bases.
    std::vector<std::unique_ptr<CountingNoise>> counters;
    for (const Slot &s : slots_) counters.push_back(std::make_unique<CountingNoise>(s.own));
    SetBases([&counters](size_t i, const Slot &) { return counters[i].get(); });
    ReplayAll();
    UseOwnBases();
    int64_t count = 0;
    for (auto &c : counters) count += c->Count();
    basisEvaluations_ = static_cast<double>(count) / static_cast<double>(replayEvaluations_);
  }

  void FindBases(ParamObj *o, std::set<ParamObj *> &seen) {
    if (!o || !seen.insert(o).second) return;
    for (int i = 0; i < o->numSubPlugs; ++i)
      if (Noise *n = dynamic_cast<Noise *>(o->GetSubPlug(i))) slots_.push_back({o, i, n});
    for (int i = 0; i < o->numParams; ++i)
      if (Param *p = o->GetParam(i)) FindBases(p->GetFunction(), seen);
  }

  template <class Pick>
  void SetBases(Pick pick) {
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].holder->SetSubPlug(slots_[i].index, pick(i, slots_[i]));
  }

  void MakeBuckets(Camera &camera, Planet *planet) {
    const double sea = planet->Radius() + planet->SeaLevel();
    const int x0 = (kWidth / 2) / kBucket * kBucket;
    for (int y0 = 2 * kBucket; y0 < kHeight; y0 += 4 * kBucket) {
      Bucket b;
      for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
          const int px = x0 + i / kSubPixel, py = y0 + j / kSubPixel;
          const Vec2d o = BucketShader::SampleOffset(px, py, i % kSubPixel, j % kSubPixel, kSubPixel);
          const Ray r = camera.GetRay((px + o.x) / kWidth, 1.0 - (py + o.y) / kHeight);
          double t0, t1;
          b.dir.push_back(r.dir);
          b.limit.push_back(planet->HasSea() && SphereCrossings(eye_, r.dir, sea, t0, t1) && t1 >= 0.0
                                ? std::max(t0, 0.0)
                                : HUGE_VAL);
        }
      b.tHit.resize(b.dir.size());
      b.height.resize(b.dir.size());
      buckets_.push_back(std::move(b));
    }
  }

  // The terrain's range from the heights over the sphere and under the
  // buckets' rays where they meet the sphere.
  TerrainShell Shell(const Camera &camera) {
    const double radius = globalCore->PlanetRadius();
    std::vector<Vec3d> points;
    std::vector<double> spacings;
    for (const Vec3d &d : TerrainMarch::SphereDirections(4096)) points.push_back(d * radius);
    for (const Bucket &b : buckets_)
      for (const Vec3d &d : b.dir) {
        double t0, t1;
        if (SphereCrossings(eye_, d, radius, t0, t1) && t1 >= 0.0) points.push_back(eye_ + d * std::max(t0, 0.0));
      }
    for (const Vec3d &p : points) spacings.push_back(camera.SampleSpacing(p));
    return TerrainMarch::Estimate(globalCore, points, spacings);
  }

  std::string error_;
  std::vector<Slot> slots_;
  ZeroNoise zero_;
  Vec3d eye_;
  std::vector<Bucket> buckets_;
  TerrainMarch march_;
  std::vector<BlockRecorder::Block> blocks_;
  std::vector<double> out_;
  uint64_t replayEvaluations_ = 0;
  size_t blockSamples_ = 0;
  double basisEvaluations_ = 0;
};

// The whole march of the buckets, per terrain evaluation (the march's own
// bookkeeping included).
void TerrainMarchRow(benchmark::State &state) {
  TerrainScene &s = TerrainScene::Get();
  if (!s.error().empty()) {
    state.SkipWithError(s.error().c_str());
    return;
  }
  s.UseOwnBases();
  const uint64_t evaluations = s.MarchAll();
  for (auto _ : state) benchmark::DoNotOptimize(s.MarchAll());
  bench::SetPerSample(state, static_cast<int64_t>(evaluations));
}

// The timed loop on its own, so that a profiler can collect it alone
// (valgrind --tool=callgrind --toggle-collect='*TimedReplays*').
[[gnu::noinline]] void TimedReplays(benchmark::State &state, TerrainScene &s) {
  for (auto _ : state) {
    s.ReplayAll();
    benchmark::ClobberMemory();
  }
}

// The march's blocks again, as it sent them, per active sample; zero: every
// basis answers 0 at no cost, so what is left lies beyond the noise. Three
// passes, always, so that instruction counts (callgrind) compare too.
void TerrainBlocksRow(benchmark::State &state, bool zero) {
  TerrainScene &s = TerrainScene::Get();
  if (!s.error().empty()) {
    state.SkipWithError(s.error().c_str());
    return;
  }
  const double evaluations = static_cast<double>(s.ReplayEvaluations());
  state.counters["basis_evals"] = s.BasisEvaluations();
  state.counters["active"] = evaluations / static_cast<double>(s.BlockSamples());
  state.counters["blocks"] = static_cast<double>(s.BlockCount());
  state.counters["evals"] = evaluations;
  if (zero) s.UseZeroBases();
  TimedReplays(state, s);
  s.UseOwnBases();
  bench::SetPerSample(state, static_cast<int64_t>(s.ReplayEvaluations()));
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
  benchmark::RegisterBenchmark("Terrain/default_planet/march", TerrainMarchRow)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Terrain/default_planet/march_blocks", TerrainBlocksRow, false)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("Terrain/default_planet/march_blocks_zero_basis", TerrainBlocksRow, true)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
