#pragma once
// A fractal's bound (ValueBound.h) put together from its components' octave
// sums: each component's interval, the vector's rate sqrt(sum of the
// components' rates squared) and its spread sqrt(n) x the largest; then
// times the result scale's bound, the interval made to hold the value the
// fractal gives at the centre.
#include "ValueBound.h"

class FractalSumBound {
 public:
  explicit FractalSumBound(int components);
  void Set(int component, const Bounded &sum);
  // Nothing known where an end or a value at the centre is not finite.
  ValueBound Scaled(const ValueBound &scale, const double *value) const;

 private:
  ValueBound raw_;
  double rates_ = 0.0, spreads_ = 0.0;
};
