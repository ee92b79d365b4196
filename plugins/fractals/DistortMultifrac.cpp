#include "DistortMultifrac.h"

#include <cmath>

#include "ParamRead.h"

namespace {
const KernelDouble<DistortMultifrac> kDoubles[] = {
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
  AddKernelDoubles(kDoubles);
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
  ReadKernelDoubles(kDoubles, ctx);
}

template <class V>
void DistortMultifrac::OctaveLoop(V p, double &result) {
  // One feature size for every octave: one band and damping choice. Locals
  // while the loop runs; the members get the final weight, signal and
  // displacement.
  const double n = OctaveCount::Bound(octaves);
  const bool displaced = distortionActive != 0;
  const Shape shape = ShapeAt(featureSize, displaced);
  const double lac = lacunarity;
  const double sea = seaLevel;
  const double g = gain;
  const double leak = leakage;
  const double *const w = expArray;
  V &displacement = DisplacementOf(p);
  V d = displacement;
  const double first = Sample(shape, p, d) - sea;
  if (!(n > 1.0)) {
    result = first * n;
    return;
  }
  double value = first;
  double weight = LimitWeight(g * value + leak);
  p = p * lac;
  if (displaced) d = d * lac;
  int i = 1;
  for (; i < n; ++i) {
    const double s = (Sample(shape, p, d) - sea) * w[i];
    value = value + weight * s;
    weight = LimitWeight(g * s + leak);
    p = p * lac;
    if (displaced) d = d * lac;
    signal = s;
  }
  runningWeight = weight;
  // std::trunc: no NaN, infinite or huge count passes an integer conversion.
  const double rest = n - std::trunc(n);
  remainder = rest;
  if (rest != 0) value += (Sample(shape, p, d) - sea) * rest * weight * w[i];
  if (displaced) displacement = d;
  result = value;
}

template void DistortMultifrac::OctaveLoop<double>(double, double &);
template void DistortMultifrac::OctaveLoop<Vec2d>(Vec2d, double &);
template void DistortMultifrac::OctaveLoop<Vec3d>(Vec3d, double &);
template void DistortMultifrac::OctaveLoop<Vec4d>(Vec4d, double &);
