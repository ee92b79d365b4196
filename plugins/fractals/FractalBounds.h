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

  // The loops that start from their first octave (the heterofractals and
  // multifractals) take it min(n, 1) times, and a later octave k only
  // where n > 1: whole while k < n (Whole), the fraction n - trunc(n) at
  // the first index not below n (Part); Later is the share of either.
  Bounded First() const;
  Bounded Later(int k) const;
  Bounded Whole(int k) const;
  Bounded Part(int k) const;
};

// The counts -log(spacing x smallest scale) / log lacunarity + detail for the
// spacings from lo to hi (0 counts every octave of the table); false when
// they do not follow the spacing (a lacunarity of 1 or less, a scale of 0
// or less, a NaN), where no bound is given.
bool CountsOver(double spacingLo, double spacingHi, double smallestScale, double lacunarity, double logLacunarity,
                double detail, CountRange &out);

// Visits octaves 0 to last in order: visit(k, p, scale) with the octave
// point p = q lacunarity^k (`dimensions` coordinates; q the mapped position
// at the region's centre) as the loops step it, and its frequency
// scale = lacunarity^k.
template <class Visit>
void ForOctaves(int dimensions, const double *q, double lacunarity, int last, const Visit &visit) {
  double p[4] = {0, 0, 0, 0};
  for (int c = 0; c < dimensions; ++c) p[c] = q[c];
  double scale = 1.0;
  for (int k = 0; k <= last; ++k) {
    visit(k, static_cast<const double *>(p), scale);
    for (int c = 0; c < dimensions; ++c) p[c] *= lacunarity;
    scale *= lacunarity;
  }
}

// The sum over k of c_k w_k basis_k, basis_k the bound octave(k, p, scale)
// gives of the basis at octave k's point p and frequency scale.
template <class Octave>
Bounded OctaveSum(const Octave &octave, int dimensions, const double *q, double lacunarity, const double *weights,
                  const CountRange &counts) {
  Bounded sum = Bounded::Exactly(0.0);
  ForOctaves(dimensions, q, lacunarity, counts.Last(), [&](int k, const double *p, double scale) {
    sum = sum + counts.Coefficient(k) * (weights[k] * octave(k, p, scale));
  });
  return sum;
}

// The heterofractal's value: v_0 = x_0 for the first octave, then
// v_k = v_(k-1) + x_k w_k (v_(k-1) + leak) for each later one, where
// x_k = basis_k + offset and the shares are those of CountRange::First and
// Later; octave as for OctaveSum.
template <class Octave>
Bounded HeteroSum(const Octave &octave, int dimensions, const double *q, double lacunarity, const double *weights,
                  const CountRange &counts, double offset, double leak) {
  Bounded value = Bounded::Exactly(0.0);
  ForOctaves(dimensions, q, lacunarity, counts.Last(), [&](int k, const double *p, double scale) {
    const Bounded x = octave(k, p, scale) + Bounded::Exactly(offset);
    if (k == 0)
      value = counts.First() * x;
    else
      value = value + counts.Later(k) * ((weights[k] * x) * (value + Bounded::Exactly(leak)));
  });
  return value;
}

// The monofractal's octave sum of a noise basis, its mapped position
// changing at most `rate` per metre and `spread` between spacings.
Bounded MonoSum(Noise *basis, const NoiseBound &nb, int dimensions, const double *q, double lacunarity,
                const double *weights, const CountRange &counts, double rate, double spread, double radius);

}  // namespace fractalbounds
