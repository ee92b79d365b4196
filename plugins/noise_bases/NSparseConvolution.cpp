#include "NSparseConvolution.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Core.h"
#include "ParamMaker.h"

namespace {
constexpr char kCaption[] = "Sparse Convolution";
}  // namespace

const char *const Kernel::kChoices[kNumProfiles] = {"Disk", "Sharp Dish", "Cone", "Dish", "Hemisphere", "Soft Cone"};

bool Kernel::SetKernel(double r, int index) {
  static float (Kernel::*const kProfiles[kNumProfiles])(const float &) const = {
      &Kernel::Disk, &Kernel::VPock, &Kernel::Cone, &Kernel::HPock, &Kernel::Hemisphere, &Kernel::SCurve,
  };
  if (index < 0 || index >= kNumProfiles) return false;
  radius = static_cast<float>(r);
  inverseRadius = 1.0f / radius;
  squaredRadius = radius * radius;
  profile = kProfiles[index];
  return true;
}

NSparseConvolution::NSparseConvolution() {
  name = kClassName;
  SetParamCount(3);
  for (const char *c : Kernel::kChoices) kernelOption.Append(c);
  kernelOption.SetSelection(kernelIndex);
  MakeParam(*this, 0, kernelOption.GetEnumString(), "Splat Kernel", Attr().Editor(Param::kEnumEditor));
  MakeParam<double>(*this, 1, kernelRadius, "Kernel Radius", Attr().Range(0.0, 1.0).Editor(Param::kPlainNumberEditor));
  for (const char *c : kTableChoices) tableOption.Append(c);
  tableOption.SetSelection(seedTableIndex);
  MakeParam(*this, 2, tableOption.GetEnumString(), "Seed Table", Attr().Editor(Param::kEnumEditor));
  if (!SeedTablesInited) InitSeedTables();
  SetTable();
  kernel.reset(new Kernel);
  kernel->SetKernel(0.5, 5);
}

NSparseConvolution::~NSparseConvolution() = default;

void NSparseConvolution::SetTable() {
  // Callers keep the index in range; a stray one falls back to the first table.
  table = TableFor(seedTableIndex);
  if (!table) table = seedTable1;
}

// Each seed within the radius r adds a splat of 0 to 1. A ball of radius r
// meets at most 2 cells along an axis for r <= 1/2, 3 for r <= 1 (the search
// visits no farther), so at most that many cells' seeds add to a value. The
// splats that fall to 0 at the radius ("Cone" 1 - u, "Hemisphere" 1 - u^2,
// "Soft Cone" (cos(pi u) + 1) / 2, u = d / r) change at most 1 / r, 2 / r
// and pi / (2 r) per unit; the others jump at the radius.
bool NSparseConvolution::Bounds(int dimensions, NoiseBound &out) {
  const int d = dimensions <= 2 ? 2 : (dimensions >= 4 ? 4 : 3);
  uint32_t fullest = 0;
  for (int i = 0; i < 1024; ++i) fullest = std::max(fullest, table[i].count);
  const Kernel &k = *kernel;
  const double cells = std::pow(k.radius <= 0.5f ? 2.0 : 3.0, d);
  const double seeds = fullest * cells;
  double slope = HUGE_VAL;
  if (k.profile == &Kernel::Cone) slope = 1.0;
  if (k.profile == &Kernel::Hemisphere) slope = 2.0;
  if (k.profile == &Kernel::SCurve) slope = 1.5707963267948966;
  // The splats are floats: u may pass 1 by a rounding near the radius.
  const double slack = 1e-6 * seeds;
  out.lo = -slack;
  out.hi = seeds + slack;
  const double inverse = k.inverseRadius;
  out.gradient = seeds == 0.0 ? 0.0 : (inverse > 0.0 && std::isfinite(inverse) ? seeds * slope * inverse : HUGE_VAL);
  return true;
}

void NSparseConvolution::WriteOption(int index, const EnumStringParser &option, FunContext *ctx) {
  if (Param *p = GetParam(index)) {
    p->Set(option.GetEnumString(), ctx);
    p->ClearChangedMark();
  }
}

void NSparseConvolution::Update(int index, FunContext *ctx) {
  // The parsers keep every selection among their choices; the clamps only
  // guard the indices the tables are read with.
  if (Param *p = GetParam(0)) kernelOption.SetSelection(p->GetString(ctx));
  kernelIndex = std::clamp(kernelOption.GetSelection(), 0, Kernel::kNumProfiles - 1);
  if (Param *p = GetParam(1)) kernelRadius = static_cast<float>(p->GetDouble(ctx));
  if (Param *p = GetParam(2)) tableOption.SetSelection(p->GetString(ctx));
  seedTableIndex = std::clamp(tableOption.GetSelection(), 0, kNumTables - 1);
  SetTable();
  kernel->SetKernel(kernelRadius, kernelIndex);
  ParamObj::Update(index, ctx);
}

int NSparseConvolution::OldVersionParamLoad(int version, VaskInputStream &in) {
  FunContext *ctx = DefaultContext();
  int k = 0, t = 0;
  if (version == 1) {
    kernelRadius = 0.5f;
    if (Param *p = GetParam(1)) {
      p->Set(0.5, ctx);
      p->ClearChangedMark();
    }
  } else if (version == 2) {
    // The two choices were stored as integers, the radius as it is now.
    SParam<int> stored(this, 0);
    Param *radius = GetParam(1);
    if (!stored.Load(in)) return 0;
    k = stored.GetInt(ctx);
    if (!radius || !radius->Load(in)) return 0;
    radius->ClearChangedMark();
    if (!stored.Load(in)) return 0;
    t = stored.GetInt(ctx);
    // A damaged value takes the default choice rather than reach the profiles or tables.
    if (k < 0 || k >= Kernel::kNumProfiles) {
      Report(kCaption, "stored splat kernel " + std::to_string(k) + " is out of range; \"Soft Cone\" is used");
      k = 5;
    }
    if (t < 0 || t >= kNumTables) {
      Report(kCaption, "stored seed table " + std::to_string(t) + " is out of range; \"1 Seed per Cell\" is used");
      t = 0;
    }
  } else {
    return 0;
  }
  // The kernel and the table follow at the next Update.
  kernelIndex = k;
  kernelOption.SetSelection(kernelIndex);
  WriteOption(0, kernelOption, ctx);
  seedTableIndex = t;
  tableOption.SetSelection(seedTableIndex);
  WriteOption(2, tableOption, ctx);
  return 1;
}

// Versions 1 and 2 are the older forms; -1 marks a version this class never wrote.
int NSparseConvolution::OldVersionNumParams(int version) { return version == 1 ? 0 : version == 2 ? 3 : -1; }
