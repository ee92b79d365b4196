#include "FFuncHeteroFrac.h"

#include <cmath>

namespace {
const FFuncFractal::OwnParam kOwn[] = {{"Sea Level", 0.5}};
}

FFuncHeteroFrac::FFuncHeteroFrac() : FFuncFractal("Heterofractal", kOwn, 1, 2.0) { name = ClassName(); }

FFuncHeteroFrac::~FFuncHeteroFrac() = default;

double FFuncHeteroFrac::Recurrence(Vec3d p, double n, FunContext *ctx) {
  const double seaLevel = own[0];
  double value = Basis(p, ctx) + seaLevel;
  if (n <= 1) return value * n;
  p = p * lacunarity;
  int i = 1;
  for (; i < n; ++i) {
    value += (Basis(p, ctx) + seaLevel) * expArray[i] * value;
    p = p * lacunarity;
  }
  const double f = n - std::trunc(n);
  if (f != 0) value += f * (Basis(p, ctx) + seaLevel) * expArray[i] * value;
  return value;
}
