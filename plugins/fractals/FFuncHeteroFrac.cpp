/*
 * Evaluates an octave sum whose increments grow with the value so far, and bounds the same
 * recurrence over a region.
 */
#include "FFuncHeteroFrac.h"

#include <cmath>

namespace {
const FFuncFractal::OwnParam kOwn[] = {{"Sea Level", 0.5}};
}

FFuncHeteroFrac::FFuncHeteroFrac() : FFuncFractal("Heterofractal", kOwn, 1, 2.0) { name = ClassName(); }

FFuncHeteroFrac::~FFuncHeteroFrac() = default;

double FFuncHeteroFrac::Recurrence(Vec3d p, double n, FunContext *ctx) {
  const double seaLevel = own[0];
  const double lac = lacunarity;
  const double *const w = expArray;
  double value = Basis(p, ctx) + seaLevel;
  // A count of 1 or less takes only that share of the first octave: n = 0.4 gives 0.4 of it.
  if (n <= 1) return value * n;
  p = p * lac;
  int i = 1;
  for (; i < n; ++i) {
    value += (Basis(p, ctx) + seaLevel) * w[i] * value;
    p = p * lac;
  }
  const double f = n - std::trunc(n);
  // With n = 2.5 the loop added octaves 1 and 2 and left i at 3, so half of octave 3 goes in.
  if (f != 0) value += f * (Basis(p, ctx) + seaLevel) * w[i] * value;
  return value;
}

void FFuncHeteroFrac::Bound(const BoundRegion &region, int components, ValueBound &out) {
  // Every octave's basis takes the sea level; no leakage.
  BoundOfSum(region, components, out, [&](const auto &octave, const double *q, const fractalbounds::CountRange &c) {
    return fractalbounds::HeteroSum(octave, 3, q, lacunarity, expArray, c, own[0], 0.0);
  });
}
