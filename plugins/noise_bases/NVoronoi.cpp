#include "NVoronoi.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Core.h"
#include "ParamMaker.h"

const char *const NVoronoi::kModeChoices[kNumModes] = {
    "Closest Neighbor",  "2nd Closest",       "3rd Closest",       "4th Closest",
    "1st & 2nd Closest", "2nd & 3rd Closest", "3rd & 4th Closest",
};

const NVoronoiNormConstants::Pair *const NVoronoi::normTable = NVoronoiNormConstants::normTable;

namespace {
constexpr char kCaption[] = "Voronoi";

bool IsPairMode(int mode) { return mode >= 5; }
}  // namespace

NVoronoi::NVoronoi() {
  name = kClassName;
  SetParamCount(3);
  typeOption.Append("Cell ID");
  typeOption.Append("Distance");
  typeOption.Append("Distance Squared");
  typeOption.SetSelection(voronoiType);
  for (const char *c : kModeChoices) neighborOption.Append(c);
  neighborOption.SetSelection(neighborMode - 1);
  for (const char *c : kTableChoices) tableOption.Append(c);
  tableOption.SetSelection(seedTableIndex);
  const struct {
    int index;
    const EnumStringParser &option;
    const char *name;
  } made[] = {{1, typeOption, "Voronoi Type"}, {0, neighborOption, "Neighbor Mode"}, {2, tableOption, "Seed Table"}};
  for (const auto &m : made)
    MakeParam(*this, m.index, m.option.GetEnumString(), m.name, Attr().Editor(Param::kEnumEditor));
  if (!SeedTablesInited) InitSeedTables();
  SetTable();
  SetNeighbors();
  SetNorm();
}

NVoronoi::~NVoronoi() = default;

void NVoronoi::SetTable() {
  // Callers keep the index in range; a stray one falls back to the first table.
  table = TableFor(seedTableIndex);
  if (!table) table = seedTable1;
}

void NVoronoi::SetNeighbors() {
  static const unsigned kKept[kNumModes] = {1, 2, 3, 4, 2, 3, 4};
  numVals = kKept[std::clamp(neighborMode, 1, kNumModes) - 1];
  lastIndex = numVals - 1;
}

void NVoronoi::SetNorm() {
  const NVoronoiNormConstants::Pair &p =
      normTable[NVoronoiNormConstants::Index(std::clamp(voronoiType, 0, 2), std::clamp(neighborMode, 1, kNumModes),
                                             std::clamp(seedTableIndex, 0, kNumTables - 1))];
  normOffset = p.offset;
  normScale = p.scale;
}

void NVoronoi::InsertSort(CResults &r, float q, uint32_t cell) const {
  const unsigned n = numVals >= 1 && numVals <= kVoronoiMaxNeighbors ? numVals : 1;
  if (n == 1) {
    r.dist[0] = q;
    r.cell[0] = cell;
    return;
  }
  unsigned i = 0;
  while (i < n && !(r.dist[i] > q)) ++i;
  if (i == n) return;
  for (unsigned k = n - 1; k > i; --k) {
    r.dist[k] = r.dist[k - 1];
    r.cell[k] = r.cell[k - 1];
  }
  r.dist[i] = q;
  r.cell[i] = cell;
}

double NVoronoi::ReturnVal(const CResults &r) const {
  const unsigned j = lastIndex < kVoronoiMaxNeighbors ? lastIndex : 0;
  double v;
  if (!IsPairMode(neighborMode) || j == 0) {
    v = voronoiType == 0 ? static_cast<double>(r.cell[j]) / 255.0 - 1.0 : r.dist[j];
  } else if (voronoiType == 0) {
    // Cell ids are unsigned; their difference is signed.
    v = (static_cast<double>(r.cell[j]) - static_cast<double>(r.cell[j - 1])) / 511.0;
  } else {
    v = r.dist[j] - r.dist[j - 1];
  }
  if (voronoiType == 1) v = std::sqrt(v);
  return (v - normOffset) * normScale;
}

// The k-th nearest seed's squared distance the search keeps is min(d_k^2, 1):
// every seed nearer than 1 lies in the cells it visits, and the places start
// at 1. d_k, the k-th smallest of distances each changing no faster than the
// position, changes no faster either, and d^2 at most 2 d <= 2 as fast. So
// the distance (type 1) changes at most 1 per unit, its square 2, the gap of
// two squares 4; the square root of a gap and the cell ids jump.
bool NVoronoi::Bounds(int, NoiseBound &out) {
  const unsigned j = lastIndex < kVoronoiMaxNeighbors ? lastIndex : 0;
  const bool pair = IsPairMode(neighborMode) && j > 0;
  double lo = 0.0, hi = 1.0, gradient = HUGE_VAL;
  if (voronoiType == 0) {
    lo = -1.0;
    hi = pair ? 1.0 : 1023.0 / 255.0 - 1.0;  // record indices 0..1023
  } else if (voronoiType == 1) {
    gradient = pair ? HUGE_VAL : 1.0;
  } else {
    gradient = pair ? 4.0 : 2.0;
  }
  const double s = normScale, o = normOffset;
  out.lo = std::min((lo - o) * s, (hi - o) * s);
  out.hi = std::max((lo - o) * s, (hi - o) * s);
  // The value is a float: its rounding may pass the ends.
  const double slack = 1e-6 * (1.0 + std::max(std::fabs(out.lo), std::fabs(out.hi)));
  out.lo -= slack;
  out.hi += slack;
  out.gradient = gradient == HUGE_VAL ? HUGE_VAL : std::fabs(s) * gradient;
  return true;
}

void NVoronoi::FillTypeChoices() {
  typeOption.Clear();
  if (IsPairMode(neighborMode)) {
    typeOption.Append("Difference");
    typeOption.Append("Difference Squared");
    if (voronoiType < 1) voronoiType = 1;
    typeOption.SetSelection(voronoiType - 1);
  } else {
    typeOption.Append("Cell ID");
    typeOption.Append("Distance");
    typeOption.Append("Distance Squared");
    typeOption.SetSelection(voronoiType);
  }
}

void NVoronoi::WriteOption(int index, const EnumStringParser &option, FunContext *ctx) {
  if (Param *p = GetParam(index)) p->Set(option.GetEnumString(), ctx);
}

void NVoronoi::Update(int index, FunContext *ctx) {
  // The parsers keep every selection among their choices; the clamps only
  // guard the indices the tables are read with.
  if (Param *p = GetParam(0)) neighborOption.SetSelection(p->GetString(ctx));
  const int m = std::clamp(neighborOption.GetSelection() + 1, 1, kNumModes);
  if (m != neighborMode) {
    neighborMode = m;
    FillTypeChoices();
    WriteOption(1, typeOption, ctx);
    ParameterSetChanged();
  }
  if (Param *p = GetParam(1)) typeOption.SetSelection(p->GetString(ctx));
  voronoiType = IsPairMode(neighborMode) ? std::clamp(typeOption.GetSelection() + 1, 1, 2)
                                         : std::clamp(typeOption.GetSelection(), 0, 2);
  if (Param *p = GetParam(2)) tableOption.SetSelection(p->GetString(ctx));
  seedTableIndex = std::clamp(tableOption.GetSelection(), 0, kNumTables - 1);
  SetTable();
  SetNeighbors();
  SetNorm();
  ParamObj::Update(index, ctx);
}

void NVoronoi::ReadStoredOptions() {
  FunContext *ctx = DefaultContext();
  if (Param *p = GetParam(0)) neighborOption.SetSelection(p->GetString(ctx));
  neighborMode = std::clamp(neighborOption.GetSelection() + 1, 1, kNumModes);
  // The stored type string names its choice among the lists of the stored mode.
  FillTypeChoices();
  if (Param *p = GetParam(1)) typeOption.SetSelection(p->GetString(ctx));
  voronoiType = IsPairMode(neighborMode) ? std::clamp(typeOption.GetSelection() + 1, 1, 2)
                                         : std::clamp(typeOption.GetSelection(), 0, 2);
}

int NVoronoi::PostLoad(TList<Plugged *> *objects) {
  const int r = ParamObj::PostLoad(objects);
  if (!r) return 0;
  // Records of the current version arrive without the option state, which
  // would otherwise still be the constructor's and overwrite the stored type.
  if (!optionsFromOldVersion_) ReadStoredOptions();
  optionsFromOldVersion_ = false;
  FillTypeChoices();
  WriteOption(1, typeOption, DefaultContext());
  ParameterSetChanged();
  return r;
}

int NVoronoi::OldVersionParamLoad(int version, VaskInputStream &in) {
  if (version != 1 && version != 2) return 0;
  int type = 1, mode = 1, tableIndex = 0;
  if (version == 2) {
    SParam<int> stored(this, 0);
    int *const into[3] = {&type, &mode, &tableIndex};
    for (int *v : into) {
      if (!stored.Load(in)) return 0;
      *v = stored.GetInt(DefaultContext());
    }
    // A damaged value takes the default choice rather than reach the tables.
    if (type < 0 || type > 2) {
      Report(kCaption, "stored Voronoi type " + std::to_string(type) + " is out of range; \"Distance\" is used");
      type = 1;
    }
    if (mode < 1 || mode > kNumModes) {
      Report(kCaption,
             "stored neighbour mode " + std::to_string(mode) + " is out of range; \"Closest Neighbor\" is used");
      mode = 1;
    }
    if (tableIndex < 0 || tableIndex >= kNumTables) {
      Report(kCaption,
             "stored seed table " + std::to_string(tableIndex) + " is out of range; \"1 Seed per Cell\" is used");
      tableIndex = 0;
    }
  }
  FunContext *ctx = DefaultContext();
  // The stored type is an index into the three single-mode choices.
  voronoiType = type;
  neighborMode = 1;
  FillTypeChoices();
  neighborMode = mode;
  WriteOption(1, typeOption, ctx);
  neighborOption.SetSelection(neighborMode - 1);
  WriteOption(0, neighborOption, ctx);
  seedTableIndex = tableIndex;
  tableOption.SetSelection(seedTableIndex);
  WriteOption(2, tableOption, ctx);
  for (int i = 0; i < 3; ++i)
    if (Param *p = GetParam(i)) p->ClearChangedMark();
  optionsFromOldVersion_ = true;
  return 1;
}

// Versions 1 and 2 are the older forms; -1 marks a version this class never wrote.
int NVoronoi::OldVersionNumParams(int version) { return version == 1 ? 0 : version == 2 ? 3 : -1; }
