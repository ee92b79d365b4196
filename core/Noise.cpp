#include "Noise.h"

#include <algorithm>
#include <cmath>

// Out of line so that these interfaces have one type identity, in the engine.
Noise::~Noise() = default;

void Noise::EvalBlock(const Vec3d *p, int n, double *out) {
  for (int k = 0; k < n; ++k) out[k] = Eval(p[k]);
}
bool Noise::Bounds(int, NoiseBound &) { return false; }

bool Noise::BoundsNear(int dimensions, const double *c, double radius, NoiseBound &out) {
  if (!Bounds(dimensions, out) || !(radius >= 0.0)) return false;
  double v;
  switch (dimensions) {
    case 1:
      v = Eval(c[0]);
      break;
    case 2:
      v = Eval(Vec2d(c[0], c[1]));
      break;
    case 3:
      v = Eval(Vec3d(c[0], c[1], c[2]));
      break;
    case 4:
      v = Eval(Vec4d(c[0], c[1], c[2], c[3]));
      break;
    default:
      return false;
  }
  out.centre = v;
  // Within the gradient bound times the radius of the centre's value.
  const double reach = out.gradient * radius;
  const double lo = std::max(out.lo, v - reach), hi = std::min(out.hi, v + reach);
  if (lo <= hi) {
    out.lo = lo;
    out.hi = hi;
  }
  return true;
}
