#include "DistortHeterofrac.h"

#include <cmath>

#include "ParamRead.h"

namespace {
const KernelDouble<DistortHeterofrac> kDoubles[] = {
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
  AddKernelDoubles(kDoubles);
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
  ReadKernelDoubles(kDoubles, ctx);
}

template <class V>
void DistortHeterofrac::OctaveLoop(V p, double &result) {
  // One feature size for every octave: one band and damping choice. Locals
  // while the loop runs; the members get the final displacement.
  const double n = OctaveCount::Bound(octaves);
  const bool displaced = distortionActive != 0;
  const Shape shape = ShapeAt(featureSize, displaced);
  const double lac = lacunarity;
  const double sea = seaLevel;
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
  p = p * lac;
  if (displaced) d = d * lac;
  int i = 1;
  for (; i < n; ++i) {
    value = value + (Sample(shape, p, d) - sea) * w[i] * (value + leak);
    p = p * lac;
    if (displaced) d = d * lac;
  }
  // std::trunc: no NaN, infinite or huge count passes an integer conversion.
  const double rest = n - std::trunc(n);
  remainder = rest;
  if (rest != 0) value += (Sample(shape, p, d) - sea) * rest * w[i] * (value + leak);
  if (displaced) displacement = d;
  result = value;
}

template void DistortHeterofrac::OctaveLoop<double>(double, double &);
template void DistortHeterofrac::OctaveLoop<Vec2d>(Vec2d, double &);
template void DistortHeterofrac::OctaveLoop<Vec3d>(Vec3d, double &);
template void DistortHeterofrac::OctaveLoop<Vec4d>(Vec4d, double &);
