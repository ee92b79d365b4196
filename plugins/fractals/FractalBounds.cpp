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

// Octave k >= 1 of a loop that starts from its first octave, whole at n.
double WholeAt(int k, double n) { return n > 1.0 && k < n ? 1.0 : 0.0; }

// Somewhere between 0 and 1 at the counts of a range: a change of spacing
// alone may move it by 1.
constexpr Bounded kSomeShare{0.0, 1.0, 0.0, 1.0};
}  // namespace

int CountRange::Last() const {
  if (!(most > 0.0)) return -1;
  return std::min(static_cast<int>(std::ceil(most)), OctaveCount::kWeights - 1);
}

Bounded CountRange::Coefficient(int k) const {
  if (fewest == most) return Bounded::Exactly(ShareAt(k, fewest));
  if (k < fewest) return Bounded::Exactly(1.0);
  if (k > Last()) return Bounded::Exactly(0.0);
  return kSomeShare;
}

Bounded CountRange::First() const {
  const double lo = std::clamp(fewest, 0.0, 1.0), hi = std::clamp(most, 0.0, 1.0);
  // min(n, 1) rises with n: the ends of the range bound it and its change.
  return {lo, hi, 0.0, hi - lo};
}

Bounded CountRange::Later(int k) const {
  // Where no count exceeds 1 only the first octave is taken; above 1 the
  // shares are those of the plain loop.
  if (!(most > 1.0)) return Bounded::Exactly(0.0);
  if (fewest == most || fewest > 1.0 || k > Last()) return Coefficient(k);
  return kSomeShare;
}

Bounded CountRange::Whole(int k) const {
  const double a = WholeAt(k, fewest), b = WholeAt(k, most);
  // A step up in n: the same at both ends, the same between them.
  return a == b ? Bounded::Exactly(a) : kSomeShare;
}

Bounded CountRange::Part(int k) const {
  auto at = [k](double n) { return n > 1.0 ? ShareAt(k, n) - WholeAt(k, n) : 0.0; };
  if (fewest == most) return Bounded::Exactly(at(fewest));
  // Whole at every count of the range, or past the last octave any reads.
  if (!(most > 1.0) || k > Last() || (fewest > 1.0 && k < fewest)) return Bounded::Exactly(0.0);
  return kSomeShare;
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
  auto octave = [&](int, const double *p, double scale) {
    return OctaveBasisBound(basis, nb, dimensions, p, scale, rate, spread, radius);
  };
  return OctaveSum(octave, dimensions, q, lacunarity, weights, counts);
}

}  // namespace fractalbounds
