#include "DistortMultifrac.h"

#include <cmath>

namespace {
struct DoubleRow {
  int index;
  const char *name;
  double DistortMultifrac::*member;
  int generatorAllowed;
};
const DoubleRow kDoubles[] = {
    {3, "amplitude", &DistortMultifrac::amplitude, 1},
    {4, "roughness", &DistortMultifrac::roughness, 1},
    {5, "detail", &DistortMultifrac::detail, 1},
    {6, "\"sea level\"", &DistortMultifrac::seaLevel, 1},
    {7, "gain", &DistortMultifrac::gain, 1},
    {8, "leakage", &DistortMultifrac::leakage, 1},
    {DistortMultifrac::kLacunarityIndex, "frequency change per octave", &DistortMultifrac::lacunarity, 0},
};
}  // namespace

DistortMultifrac::DistortMultifrac() {
  SetParamCount(kNumParams);
  for (const DoubleRow &r : kDoubles) AddDouble(r.index, this->*r.member, r.generatorAllowed, r.name);
  AddBands(kDistortionIndex + 1);
  InitExpArray();
  name = DistortFrac::ClassName();
}

DistortMultifrac::~DistortMultifrac() = default;

void DistortMultifrac::Update(int index, FunContext *ctx) {
  Function::Update(index, ctx);
  if (ReadWeightParams(index, kLacunarityIndex, ctx)) InitExpArray();
}

void DistortMultifrac::ReadKernelParams(FunContext *ctx) {
  for (const DoubleRow &r : kDoubles) this->*r.member = params[r.index]->GetDouble(ctx);
}

template <class V>
void DistortMultifrac::OctaveLoop(V p, double &result) {
  const double n = OctaveCount::Bound(octaves);
  const double first = Sample(p) - seaLevel;
  result = first;
  if (!(n > 1.0)) {
    result = first * n;
    return;
  }
  runningWeight = LimitWeight(gain * result + leakage);
  Advance(p);
  int i = 1;
  for (; i < n; ++i) {
    signal = (Sample(p) - seaLevel) * expArray[i];
    result = result + runningWeight * signal;
    runningWeight = LimitWeight(gain * signal + leakage);
    Advance(p);
  }
  // std::trunc: no NaN, infinite or huge count passes an integer conversion.
  remainder = n - std::trunc(n);
  if (remainder != 0) result += (Sample(p) - seaLevel) * remainder * runningWeight * expArray[i];
}

template void DistortMultifrac::OctaveLoop<double>(double, double &);
template void DistortMultifrac::OctaveLoop<Vec2d>(Vec2d, double &);
template void DistortMultifrac::OctaveLoop<Vec3d>(Vec3d, double &);
template void DistortMultifrac::OctaveLoop<Vec4d>(Vec4d, double &);
