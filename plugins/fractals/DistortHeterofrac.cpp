#include "DistortHeterofrac.h"

#include <cmath>

namespace {
struct DoubleRow {
  int index;
  const char *name;
  double DistortHeterofrac::*member;
  int generatorAllowed;
};
const DoubleRow kDoubles[] = {
    {3, "amplitude", &DistortHeterofrac::amplitude, 1},
    {4, "roughness", &DistortHeterofrac::roughness, 1},
    {5, "detail", &DistortHeterofrac::detail, 1},
    {6, "\"sea level\"", &DistortHeterofrac::seaLevel, 1},
    {7, "leakage", &DistortHeterofrac::leakage, 1},
    {DistortHeterofrac::kLacunarityIndex, "frequency change per octave", &DistortHeterofrac::lacunarity, 0},
};
}  // namespace

DistortHeterofrac::DistortHeterofrac() {
  SetParamCount(kNumParams);
  for (const DoubleRow &r : kDoubles) AddDouble(r.index, this->*r.member, r.generatorAllowed, r.name);
  AddBands(kDistortionIndex + 1);
  InitExpArray();
  name = DistortFrac::ClassName();
}

DistortHeterofrac::~DistortHeterofrac() = default;

void DistortHeterofrac::Update(int index, FunContext *ctx) {
  Function::Update(index, ctx);
  if (ReadWeightParams(index, kLacunarityIndex, ctx)) InitExpArray();
}

void DistortHeterofrac::ReadKernelParams(FunContext *ctx) {
  for (const DoubleRow &r : kDoubles) this->*r.member = params[r.index]->GetDouble(ctx);
}

template <class V>
void DistortHeterofrac::OctaveLoop(V p, double &result) {
  const double n = OctaveCount::Bound(octaves);
  const double first = Sample(p) - seaLevel;
  result = first;
  if (!(n > 1.0)) {
    result = first * n;
    return;
  }
  Advance(p);
  int i = 1;
  for (; i < n; ++i) {
    result = result + (Sample(p) - seaLevel) * expArray[i] * (result + leakage);
    Advance(p);
  }
  // std::trunc: no NaN, infinite or huge count passes an integer conversion.
  remainder = n - std::trunc(n);
  if (remainder != 0) result += (Sample(p) - seaLevel) * remainder * expArray[i] * (result + leakage);
}

template void DistortHeterofrac::OctaveLoop<double>(double, double &);
template void DistortHeterofrac::OctaveLoop<Vec2d>(Vec2d, double &);
template void DistortHeterofrac::OctaveLoop<Vec3d>(Vec3d, double &);
template void DistortHeterofrac::OctaveLoop<Vec4d>(Vec4d, double &);
