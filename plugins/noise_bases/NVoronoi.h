#pragma once
// "Voronoi": cellular noise from the nearest seed points of the seed tables.
// "Neighbor Mode" picks the nearest to fourth nearest seed or the gap between
// two consecutive ones, "Voronoi Type" what is measured, "Seed Table" how many
// seeds a cell holds; a fixed pair per combination normalises the output.
#include "EnumStringParser.h"
#include "NPerlin.h"
#include "NVoronoiNormConstants.h"
#include "Noise.h"
#include "SeedTable.h"

constexpr unsigned kVoronoiMaxNeighbors = 4;

class NVoronoi : public Noise, public SeedTable {
 public:
  static constexpr uint32_t kUniqueID = 0x60009;
  static constexpr const char *kClassName = "Voronoi";
  static constexpr int kNumModes = 7;
  static const char *const kModeChoices[kNumModes];

  static const NVoronoiNormConstants::Pair *const normTable;

  // The kept seeds, nearest first: squared distance and record index of its cell.
  struct CResults {
    uint32_t cell[kVoronoiMaxNeighbors];
    float dist[kVoronoiMaxNeighbors];
  };

  EnumStringParser neighborOption, typeOption, tableOption;
  int neighborMode = 1;    // 1..7: "Neighbor Mode" selection + 1
  int voronoiType = 1;     // 0 Cell ID, 1 Distance / Difference, 2 the squares
  int seedTableIndex = 0;  // 0..10
  unsigned numVals = 1;    // seeds the search keeps
  unsigned lastIndex = 0;  // numVals - 1
  const SeedCell *table = nullptr;
  float normOffset = 0.0f, normScale = 1.0f;

  NVoronoi();
  ~NVoronoi() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }
  int PostLoad(TList<Plugged *> *objects) override;

  void Update(int index, FunContext *ctx) override;
  int ParamVersion() override { return 3; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  int OldVersionNumParams(int version) override;

  double Eval(double x) override { return Value<2>({x, 0.5}); }
  double Eval(const Vec2d &p) override { return Value<2>({p.x, p.y}); }
  double Eval(const Vec3d &p) override { return static_cast<float>(Value<3>({p.x, p.y, p.z})); }
  double Eval(const Vec4d &p) override { return Value<4>({p.x, p.y, p.z, p.w}); }
  // The vector forms give the nearest seed's squared distance, not normalised.
  void VEval(double x, double &out) override { out = Nearest<2>({x, 0.5}); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    NPerlin::Samples(p, out, [this](const Vec2d &q) { return Nearest<2>({q.x, q.y}); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    NPerlin::Samples(p, out, [this](const Vec3d &q) { return Nearest<3>({q.x, q.y, q.z}); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    NPerlin::Samples(p, out, [this](const Vec4d &q) { return Nearest<4>({q.x, q.y, q.z, q.w}); });
  }

  // From the mode, the type and the normalisation (NVoronoi.cpp).
  bool Bounds(int dimensions, NoiseBound &out) override;

  void Voronoi2(const Vec2d &p, CResults &r) const { Search<2>({p.x, p.y}, r); }
  void Voronoi3(const Vec3d &p, CResults &r) const { Search<3>({p.x, p.y, p.z}, r); }
  void Voronoi4(const Vec4d &p, CResults &r) const { Search<4>({p.x, p.y, p.z, p.w}, r); }
  double ReturnVal(const CResults &r) const;

  // Keeps the numVals nearest seeds sorted; a tie stays behind the kept one.
  void InsertSort(CResults &r, float q, uint32_t cell) const;

  void SetTable();
  void SetNeighbors();
  void SetNorm();

 private:
  // Whether the option state came from an old-version loader rather than
  // from the stored option strings.
  bool optionsFromOldVersion_ = false;

  template <int D>
  void Search(const double (&pos)[D], CResults &r) const {
    Axis axis[D];
    for (int a = 0; a < D; ++a) axis[a] = Setup(pos[a]);
    for (unsigned i = 0; i < kVoronoiMaxNeighbors; ++i) {
      r.cell[i] = 0;  // a place no seed fills reads as cell 0
      r.dist[i] = 1.0f;
    }
    float threshold = 1.0f;
    const SeedCell *const seeds = table;
    VisitCells<D>(
        axis, [&threshold] { return threshold; },
        [&](uint32_t record, const float(&offset)[D]) {
          const SeedCell &c = seeds[record];
          for (uint32_t s = 0; s < c.count; ++s) {
            const float q = SquaredDist<D>(c.values + D * s, offset);
            if (q < threshold) {
              InsertSort(r, q, record);
              threshold = r.dist[lastIndex];
            }
          }
        });
  }
  template <int D>
  double Value(const double (&pos)[D]) const {
    CResults r;
    Search<D>(pos, r);
    return ReturnVal(r);
  }
  template <int D>
  double Nearest(const double (&pos)[D]) const {
    CResults r;
    Search<D>(pos, r);
    return r.dist[0];
  }

  // The type choices of the current neighbour mode, the type selected.
  void FillTypeChoices();
  void WriteOption(int index, const EnumStringParser &option, FunContext *ctx);
  // Takes neighbour mode and type from the loaded option strings.
  void ReadStoredOptions();
};
