#include "DistortMonofrac.h"

#include <cmath>

namespace {
struct DoubleRow {
  int index;
  const char *name;
  double DistortMonofrac::*member;
  int generatorAllowed;
};
const DoubleRow kDoubles[] = {
    {3, "amplitude", &DistortMonofrac::amplitude, 1},
    {4, "roughness", &DistortMonofrac::roughness, 1},
    {5, "detail", &DistortMonofrac::detail, 1},
    {DistortMonofrac::kLacunarityIndex, "frequency change per octave", &DistortMonofrac::lacunarity, 0},
};
}  // namespace

DistortMonofrac::DistortMonofrac() {
  SetParamCount(kNumParams);
  for (const DoubleRow &r : kDoubles) AddDouble(r.index, this->*r.member, r.generatorAllowed, r.name);
  AddBands(kDistortionIndex + 1);
  InitExpArray();
  name = DistortFrac::ClassName();
}

DistortMonofrac::~DistortMonofrac() = default;

void DistortMonofrac::Update(int index, FunContext *ctx) {
  Function::Update(index, ctx);
  if (ReadWeightParams(index, kLacunarityIndex, ctx)) InitExpArray();
}

void DistortMonofrac::ReadKernelParams(FunContext *ctx) {
  for (const DoubleRow &r : kDoubles) this->*r.member = params[r.index]->GetDouble(ctx);
}

template <class V>
void DistortMonofrac::OctaveLoop(V p, double &result) {
  const double n = OctaveCount::Bound(octaves);
  result = 0.0;
  int i = 0;
  for (; i < n; ++i) {
    result += Sample(p) * expArray[i];
    Advance(p);
    featureSize = featureSize * invLacunarity;
  }
  // std::trunc: no NaN, infinite or huge count passes an integer conversion.
  const double r = n - std::trunc(n);
  if (r != 0) result += r * (Sample(p) * expArray[i]);
}

template void DistortMonofrac::OctaveLoop<double>(double, double &);
template void DistortMonofrac::OctaveLoop<Vec2d>(Vec2d, double &);
template void DistortMonofrac::OctaveLoop<Vec3d>(Vec3d, double &);
template void DistortMonofrac::OctaveLoop<Vec4d>(Vec4d, double &);
