/*
 * Adds octaves of a graph-driven basis, weighted by expArray, and bounds the same sum over a
 * region.
 */
#include "FFuncMonoFrac.h"

#include <cmath>

FFuncMonoFrac::FFuncMonoFrac() : FFuncFractal("Monofractal", nullptr, 0, 2.0) { name = ClassName(); }

FFuncMonoFrac::~FFuncMonoFrac() = default;

double FFuncMonoFrac::Recurrence(Vec3d p, double n, FunContext *ctx) {
  const double lac = lacunarity;
  const double *const w = expArray;
  double sum = 0.0;
  int i = 0;
  for (; i < n; ++i) {
    sum += Basis(p, ctx) * w[i];
    p = p * lac;
  }
  // With n = 2.25 octaves 0 to 2 went in whole and a quarter of octave 3 follows; a whole n reads
  // no further octave.
  const double f = n - std::trunc(n);
  if (f != 0) sum += f * Basis(p, ctx) * w[i];
  return sum;
}

void FFuncMonoFrac::Bound(const BoundRegion &region, int components, ValueBound &out) {
  BoundOfSum(region, components, out, [&](const auto &octave, const double *q, const fractalbounds::CountRange &c) {
    return fractalbounds::OctaveSum(octave, 3, q, lacunarity, expArray, c);
  });
}
