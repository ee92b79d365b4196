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
  if (n <= 1) return value * n;
  p = p * lac;
  int i = 1;
  for (; i < n; ++i) {
    value += (Basis(p, ctx) + seaLevel) * w[i] * value;
    p = p * lac;
  }
  const double f = n - std::trunc(n);
  if (f != 0) value += f * (Basis(p, ctx) + seaLevel) * w[i] * value;
  return value;
}
