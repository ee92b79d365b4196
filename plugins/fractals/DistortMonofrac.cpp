#include "DistortMonofrac.h"

#include <cmath>

namespace {
const KernelDouble<DistortMonofrac> kDoubles[] = {
    {3, "amplitude", &DistortMonofrac::amplitude, 1},
    {4, "roughness", &DistortMonofrac::roughness, 1},
    {5, "detail", &DistortMonofrac::detail, 1},
    {DistortMonofrac::kLacunarityIndex, "frequency change per octave", &DistortMonofrac::lacunarity, 0},
};
}  // namespace

DistortMonofrac::DistortMonofrac() { MakeKernelParams(*this, kDoubles); }

DistortMonofrac::~DistortMonofrac() = default;

void DistortMonofrac::Update(int index, FunContext *ctx) { UpdateKernel(*this, index, ctx); }

void DistortMonofrac::ReadKernelParams(FunContext *ctx) { ReadKernelDoubles(kDoubles, ctx); }

template <class V>
void DistortMonofrac::OctaveLoop(V p, double &result) {
  // Locals while the loop runs: the basis calls would make every member be
  // read again. The members get the final feature size and displacement.
  const double n = OctaveCount::Bound(octaves);
  const double lac = lacunarity;
  const double invLac = invLacunarity;
  const double *const w = expArray;
  const bool displaced = distortionActive != 0;
  V &displacement = DisplacementOf(p);
  V d = displacement;
  double fs = featureSize;
  double sum = 0.0;
  int i = 0;
  for (; i < n; ++i) {
    sum += Sample(ShapeAt(fs, displaced), p, d) * w[i];
    p = p * lac;
    if (displaced) d = d * lac;
    fs = fs * invLac;
  }
  // std::trunc: no NaN, infinite or huge count passes an integer conversion.
  const double r = n - std::trunc(n);
  if (r != 0) sum += r * (Sample(ShapeAt(fs, displaced), p, d) * w[i]);
  featureSize = fs;
  if (displaced) displacement = d;
  result = sum;
}

template void DistortMonofrac::OctaveLoop<double>(double, double &);
template void DistortMonofrac::OctaveLoop<Vec2d>(Vec2d, double &);
template void DistortMonofrac::OctaveLoop<Vec3d>(Vec3d, double &);
template void DistortMonofrac::OctaveLoop<Vec4d>(Vec4d, double &);

Bounded DistortMonofrac::SumBound(const OctaveRegion &r, const fractalbounds::CountRange &counts) const {
  // The feature size walks down the octaves as the loop walks it.
  const bool displaced = distortionActive != 0;
  double fs = featureSize;
  auto octave = [&](int, const double *p, double scale) {
    const Bounded b = OctaveBound(ShapeAt(fs, displaced), r, p, scale);
    fs = fs * invLacunarity;
    return b;
  };
  return fractalbounds::OctaveSum(octave, r.dimensions, r.p, lacunarity, expArray, counts);
}
