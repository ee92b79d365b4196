#include "FFuncMultiFrac.h"

#include <cmath>

namespace {
const FFuncFractal::OwnParam kOwn[] = {{"offset", 0.5}, {"mr_gain", 0.7}};
}

FFuncMultiFrac::FFuncMultiFrac() : FFuncFractal("Multifractal", kOwn, 2, 1.0) { name = ClassName(); }

FFuncMultiFrac::~FFuncMultiFrac() = default;

double FFuncMultiFrac::Recurrence(Vec3d p, double n, FunContext *ctx) {
  const double offset = own[0];
  const double gain = own[1];
  const double lac = lacunarity;
  const double *const w = expArray;
  double result = Basis(p, ctx) + offset;
  if (n <= 1) return result * n;
  double weight = gain * result;
  p = p * lac;
  int i = 1;
  for (; i < n; ++i) {
    const double signal = (Basis(p, ctx) + offset) * w[i];
    result += weight * signal;
    weight = weight * gain * signal;
    p = p * lac;
  }
  // The last, partial octave takes the basis without the offset.
  const double f = n - std::trunc(n);
  if (f != 0) result += f * weight * Basis(p, ctx) * w[i];
  return result;
}

void FFuncMultiFrac::Bound(const BoundRegion &region, int components, ValueBound &out) {
  // Recurrence's steps on bounds: the first octave's value and weight, then
  // each later octave's signal times the weight so far, whole or as the
  // partial octave (its basis without the offset). The own doubles as the
  // inputs have just been read.
  auto sum = [&](const auto &octave, const double *q, const fractalbounds::CountRange &counts) {
    const Bounded offset = Bounded::Exactly(own[0]);
    const double gain = own[1];
    Bounded result = Bounded::Exactly(0.0), weight;
    fractalbounds::ForOctaves(3, q, lacunarity, counts.Last(), [&](int k, const double *p, double scale) {
      const Bounded basis = octave(k, p, scale);
      if (k == 0) {
        const Bounded first = basis + offset;
        result = counts.First() * first;
        weight = gain * first;
        return;
      }
      const Bounded signal = (basis + offset) * Bounded::Exactly(expArray[k]);
      result = result + counts.Whole(k) * (weight * signal) + counts.Part(k) * (weight * (expArray[k] * basis));
      weight = (gain * weight) * signal;
    });
    return result;
  };
  BoundOfSum(region, components, out, sum);
}
