/*
 * Bounds one octave by intersecting the basis's overall range with its bound near the centre.
 */
#include "OctaveBasisBound.h"

#include <algorithm>

Bounded OctaveBasisBound(Noise *basis, const NoiseBound &nb, int dimensions, const double *centre, double scale,
                         double rate, double spread, double radius) {
  const double moves = ScaledRate(scale, ScaledRate(radius, rate) + spread);
  NoiseBound local;
  // An infinite or NaN movement fails the comparison, so the overall bound stands in for the local
  // one.
  if (!(moves < HUGE_VAL) || !basis->BoundsNear(dimensions, centre, moves, local)) local = nb;
  Bounded n;
  n.lo = std::max(nb.lo, local.lo);
  n.hi = std::min(nb.hi, local.hi);
  const double g = std::min(nb.gradient, local.gradient) * scale;
  n.rate = ScaledRate(g, rate);
  n.spread = ScaledRate(g, spread);
  // Limits that cross would admit no value, so the full range returns.
  if (!(n.lo <= n.hi)) {
    n.lo = nb.lo;
    n.hi = nb.hi;
  }
  return n;
}
