/*
 * Gathers one octave sum per component through Set, then Scaled builds the vector's bound from the
 * running totals without altering them. Set each component once: a second Set replaces its
 * interval but still adds its rate to the total.
 */
#include "FractalSumBound.h"

#include <algorithm>
#include <cmath>

FractalSumBound::FractalSumBound(int components) { raw_.components = components; }

void FractalSumBound::Set(int c, const Bounded &sum) {
  raw_.lo[c] = sum.lo;
  raw_.hi[c] = sum.hi;
  rates_ += sum.rate * sum.rate;
  spreads_ = std::max(spreads_, sum.spread);
}

ValueBound FractalSumBound::Scaled(const ValueBound &scale, const double *value) const {
  ValueBound raw = raw_;
  raw.rate = std::sqrt(rates_);
  raw.spread = std::sqrt(static_cast<double>(raw.components)) * spreads_;
  ValueBound out = Product(raw, scale.As(raw.components));
  for (int c = 0; c < raw.components; ++c) {
    if (!std::isfinite(out.lo[c]) || !std::isfinite(out.hi[c]) || !std::isfinite(value[c]))
      return ValueBound::Unknown();
    // Widens the interval where the product leaves the value out: [0.2, 0.5] with a value of 0.6
    // becomes [0.2, 0.6].
    out.value[c] = value[c];
    out.lo[c] = std::min(out.lo[c], value[c]);
    out.hi[c] = std::max(out.hi[c], value[c]);
  }
  return out;
}
