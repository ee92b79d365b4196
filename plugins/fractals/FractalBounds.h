#pragma once
// The bounds of the classic fractals over a region (ValueBound.h), written
// once for their octave loops: whole octaves while the index is below the
// count n, then n - trunc(n) of the next one, and nothing where n <= 0.
// Over a region the count runs from what its widest spacing gives to what
// its narrowest gives; an octave that some spacing adds, drops or blends
// takes a coefficient between 0 and 1, which the spacing alone may move by
// 1. Each octave's basis is bounded by OctaveBasisBound.
#include "Noise.h"
#include "ValueBound.h"

namespace fractalbounds {

// The counts of a region's spacings, already through OctaveCount::Bound.
struct CountRange {
  double fewest = 0.0, most = 0.0;
  // The last octave index a loop of these counts may read (-1: none).
  int Last() const;
  // The share octave k takes in the sum at some count of the range.
  Bounded Coefficient(int k) const;
};

// The counts -log(spacing x smallest scale) / log lacunarity + detail for the
// spacings from lo to hi (0 counts every octave of the table); false when
// they do not follow the spacing (a lacunarity of 1 or less, a scale of 0
// or less, a NaN), where no bound is given.
bool CountsOver(double spacingLo, double spacingHi, double smallestScale, double lacunarity, double logLacunarity,
                double detail, CountRange &out);

// The sum over k of c_k w_k basis_k, basis_k the bound octave(p, scale)
// gives of the basis at octave point p = q lacunarity^k (`dimensions`
// coordinates; q the mapped position at the region's centre), whose
// frequency is scale = lacunarity^k.
template <class Octave>
Bounded OctaveSum(const Octave &octave, int dimensions, const double *q, double lacunarity, const double *weights,
                  const CountRange &counts) {
  double p[4] = {0, 0, 0, 0};
  for (int c = 0; c < dimensions; ++c) p[c] = q[c];
  double scale = 1.0;
  Bounded sum = Bounded::Exactly(0.0);
  const int last = counts.Last();
  for (int k = 0; k <= last; ++k) {
    sum = sum + counts.Coefficient(k) * (weights[k] * octave(p, scale));
    for (int c = 0; c < dimensions; ++c) p[c] *= lacunarity;
    scale *= lacunarity;
  }
  return sum;
}

// The monofractal's octave sum of a noise basis, its mapped position
// changing at most `rate` per metre and `spread` between spacings.
Bounded MonoSum(Noise *basis, const NoiseBound &nb, int dimensions, const double *q, double lacunarity,
                const double *weights, const CountRange &counts, double rate, double spread, double radius);

}  // namespace fractalbounds
