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
