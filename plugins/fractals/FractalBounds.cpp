#include "FractalBounds.h"

#include <algorithm>
#include <cmath>

#include "OctaveBasisBound.h"
#include "OctaveCount.h"

namespace fractalbounds {

namespace {
// The share of octave k at one count n.
double ShareAt(int k, double n) {
  if (!(n > 0.0)) return 0.0;
  if (k < n) return 1.0;
  // The loop stops at the first index not below n; that one takes the fraction.
  return k == static_cast<int>(std::ceil(n)) ? n - std::trunc(n) : 0.0;
}
}  // namespace

int CountRange::Last() const {
  if (!(most > 0.0)) return -1;
  return std::min(static_cast<int>(std::ceil(most)), OctaveCount::kWeights - 1);
}

Bounded CountRange::Coefficient(int k) const {
  if (fewest == most) return Bounded::Exactly(ShareAt(k, fewest));
  if (k < fewest) return Bounded::Exactly(1.0);
  if (k > Last()) return Bounded::Exactly(0.0);
  return {0.0, 1.0, 0.0, 1.0};
}

bool CountsOver(double spacingLo, double spacingHi, double smallestScale, double lacunarity, double logLacunarity,
                double detail, CountRange &out) {
  if (!(lacunarity > 1.0) || !std::isfinite(lacunarity) || !(logLacunarity > 0.0) || !std::isfinite(detail) ||
      !(smallestScale > 0.0) || !std::isfinite(smallestScale) || !(spacingLo <= spacingHi) || spacingLo < 0.0)
    return false;
  // The count falls as the spacing grows.
  auto count = [&](double spacing) {
    return OctaveCount::Bound(-std::log(spacing * smallestScale) / logLacunarity + detail);
  };
  out.fewest = count(spacingHi);
  out.most = count(spacingLo);
  return out.fewest <= out.most;
}

Bounded MonoSum(Noise *basis, const NoiseBound &nb, int dimensions, const double *q, double lacunarity,
                const double *weights, const CountRange &counts, double rate, double spread, double radius) {
  auto octave = [&](const double *p, double scale) {
    return OctaveBasisBound(basis, nb, dimensions, p, scale, rate, spread, radius);
  };
  return OctaveSum(octave, dimensions, q, lacunarity, weights, counts);
}

}  // namespace fractalbounds
