#include "LatticeBound.h"

#include <algorithm>
#include <cmath>

#include "NValueGradient.h"

namespace {
struct TableRange {
  double low = 0.0, high = 0.0;
};
// Read once the table is built (every lattice basis builds it first).
const TableRange &Range() {
  static const TableRange range = [] {
    NValueGradient::InitTables();
    TableRange r;
    for (const auto &e : NValueGradient::gv) {
      r.low = std::min(r.low, e[4]);
      r.high = std::max(r.high, e[4]);
    }
    return r;
  }();
  return range;
}
double TableMagnitude() { return std::max(-Range().low, Range().high); }
}  // namespace

double LatticeBound::TableLow() { return Range().low; }
double LatticeBound::TableHigh() { return Range().high; }

NoiseBound LatticeBound::Faded(int n, double p, double q, double scale) {
  const double half = 0.5 * std::sqrt(static_cast<double>(n));
  const double vmax = TableMagnitude();
  NoiseBound b;
  // sqrt(sum W C^2) <= |p| sqrt(N)/2 + |q| max|v| (Minkowski), the second
  // term of the gradient |p| (g . u <= 1).
  const double spread = std::fabs(p) * half + std::fabs(q) * vmax;
  b.gradient = std::fabs(scale) * (std::sqrt(kFadeVariance) * spread + std::fabs(p));
  if (p == 0.0) {
    // A blend of values stays between them.
    const double lo = q >= 0.0 ? q * Range().low : q * Range().high;
    const double hi = q >= 0.0 ? q * Range().high : q * Range().low;
    b.lo = std::min(scale * lo, scale * hi);
    b.hi = std::max(scale * lo, scale * hi);
  } else {
    b.lo = -std::fabs(scale) * spread;
    b.hi = std::fabs(scale) * spread;
  }
  return b;
}

NoiseBound LatticeBound::Ramped(int n, double slope) {
  NoiseBound b;
  b.lo = Range().low;
  b.hi = Range().high;
  const double g = std::sqrt(static_cast<double>(n)) * slope * (Range().high - Range().low);
  b.gradient = std::isfinite(g) ? g : HUGE_VAL;
  return b;
}

NoiseBound LatticeBound::Stepped() {
  NoiseBound b;
  b.lo = Range().low;
  b.hi = Range().high;
  b.gradient = HUGE_VAL;
  return b;
}

NoiseBound LatticeBound::Ridged(const NoiseBound &in, double scale, double offset) {
  // (1 - u)^2 for u = |n| in [a, b]: falling to 0 at u = 1, rising after;
  // its slope 2 |1 - u| largest at an end.
  const double a = in.lo <= 0.0 && in.hi >= 0.0 ? 0.0 : std::min(std::fabs(in.lo), std::fabs(in.hi));
  const double b = std::max(std::fabs(in.lo), std::fabs(in.hi));
  const double sa = (1.0 - a) * (1.0 - a), sb = (1.0 - b) * (1.0 - b);
  const double low = a <= 1.0 && b >= 1.0 ? 0.0 : std::min(sa, sb);
  const double high = std::max(sa, sb);
  NoiseBound r;
  r.lo = std::min(scale * low, scale * high) + offset;
  r.hi = std::max(scale * low, scale * high) + offset;
  r.gradient = std::fabs(scale) * 2.0 * std::max(std::fabs(1.0 - a), std::fabs(1.0 - b)) * in.gradient;
  return r;
}
