#pragma once
// What a function node can say of its value over a region of the sample
// space: an interval that holds it there, how fast it can change per metre
// of the position (a local Lipschitz bound) and how far a change of the
// sample spacing alone can move it. The march proves stretches of rays
// clear of the terrain with them.
//
// Composed through the graph as the nodes are: sums add the rates, products
// take |a| L_b + |b| L_a, min and max the larger, a fractal sums weight x
// basis gradient bound x frequency over the octaves its spacings allow. A
// node that cannot bound its rate (a step, a modulo across its jump) gives
// its interval and an infinite rate; a node with no bound of its own gives
// nothing (Known() false), and nothing composed from it is known either.
#include <cmath>
#include "FunContext.h"

class BoundMemo;
class Param;

// The ball of `radius` metres around the position the position leaves
// answer at ctx (its point, or its basis point while that is set), sampled
// at spacings from spacingLo to spacingHi; ctx->dP, the spacing of its
// centre, lies between them. memo (may be null): the query's bounds so far.
struct BoundRegion {
  FunContext *ctx = nullptr;
  double radius = 0;
  double spacingLo = 0, spacingHi = 0;
  BoundMemo *memo = nullptr;
};

// The smaller and the larger of two ends; a NaN wins, so that no bound
// made from one looks sound.
inline double BoundMin(double a, double b) { return a < b || a != a ? a : b; }
inline double BoundMax(double a, double b) { return a > b || a != a ? a : b; }

// One number over a region: lo <= v <= hi; |v(a) - v(b)| <= rate |a - b| at
// any one spacing; |v(a, s) - v(a, s')| <= spread for spacings s, s' of the
// region. HUGE_VAL where nothing bounds it.
struct Bounded {
  double lo = -HUGE_VAL, hi = HUGE_VAL;
  double rate = HUGE_VAL;
  double spread = HUGE_VAL;

  static Bounded Exactly(double v) { return {v, v, 0.0, 0.0}; }
  double Magnitude() const { return BoundMax(std::fabs(lo), std::fabs(hi)); }
  bool Finite() const { return std::isfinite(lo) && std::isfinite(hi); }
};

// c * L with c = 0 giving 0 even for an infinite L: a factor that is
// nothing makes whatever it multiplies nothing.
inline double ScaledRate(double c, double rate) { return c == 0.0 ? 0.0 : c * rate; }

// Defined inline below: they run many times in every bound query.
Bounded operator+(const Bounded &a, const Bounded &b);
Bounded operator-(const Bounded &a, const Bounded &b);
Bounded operator*(const Bounded &a, const Bounded &b);
Bounded operator*(double k, const Bounded &a);
Bounded Square(const Bounded &a);
// A function of a with values in [lo, hi] and a slope of at most `slope`.
Bounded Through(const Bounded &a, double lo, double hi, double slope);
// Held to [low, high] (std::clamp's order of tests does not matter here).
Bounded Clamped(const Bounded &a, double low, double high);
Bounded Lesser(const Bounded &a, const Bounded &b);
Bounded Greater(const Bounded &a, const Bounded &b);
// The smallest interval holding both, the larger rate and spread.
Bounded Hull(const Bounded &a, const Bounded &b);

// A node's value (one to four components) over a region.
struct ValueBound {
  static constexpr int kMaxComponents = 4;
  int components = 0;                           // 0: nothing known
  double value[kMaxComponents] = {0, 0, 0, 0};  // at the centre, at its spacing
  double lo[kMaxComponents] = {0, 0, 0, 0};
  double hi[kMaxComponents] = {0, 0, 0, 0};
  // Of the value as a vector: |v(a) - v(b)| (Euclidean) <= rate |a - b|.
  double rate = HUGE_VAL;
  double spread = HUGE_VAL;

  bool Known() const { return components > 0; }
  // Component i (every component changes no faster than the vector).
  Bounded Component(int i) const { return {lo[i], hi[i], rate, spread}; }

  static ValueBound Unknown() { return ValueBound(); }
  static ValueBound Constant(const double *v, int n);
  // A number: its value at the centre and its bound.
  static ValueBound Scalar(double value, const Bounded &b);
  // The same value as a parameter of `components` components answers it
  // (a number repeats, a vector keeps its first components and adds zeros).
  ValueBound As(int components) const;
  // The interval narrowed to what the rate and the spread allow within
  // `radius` of the centre.
  void Narrow(double radius);
};

// Componentwise: each component Bounded from the two inputs' components
// and values; the vector's rate and spread as the caller gives them.
ValueBound Sum(const ValueBound &a, const ValueBound &b);
ValueBound Difference(const ValueBound &a, const ValueBound &b);
ValueBound Product(const ValueBound &a, const ValueBound &b);

// The number of components of the vector types a bound is asked in (1 to
// 4: double, Vec2d, Vec3d, Vec4d); 0 for the others, which have none.
int BoundComponents(int ptype);

// The bound of a parameter's value over the region, in `components`
// components: its generator's, or its stored value at the centre's time (no
// change at all). Nothing known for a null parameter or another type.
void ParamBound(Param *p, const BoundRegion &region, int components, ValueBound &out);

// ---- the Bounded compositions ----

namespace bounded {
// A product of interval ends, 0 where either end is nothing (0 x inf).
inline double EndProduct(double a, double b) { return a == 0.0 || b == 0.0 ? 0.0 : a * b; }
}  // namespace bounded

inline Bounded operator+(const Bounded &a, const Bounded &b) {
  return {a.lo + b.lo, a.hi + b.hi, a.rate + b.rate, a.spread + b.spread};
}

inline Bounded operator-(const Bounded &a, const Bounded &b) {
  return {a.lo - b.hi, a.hi - b.lo, a.rate + b.rate, a.spread + b.spread};
}

inline Bounded operator*(const Bounded &a, const Bounded &b) {
  using bounded::EndProduct;
  const double p1 = EndProduct(a.lo, b.lo), p2 = EndProduct(a.lo, b.hi), p3 = EndProduct(a.hi, b.lo),
               p4 = EndProduct(a.hi, b.hi);
  const double ma = a.Magnitude(), mb = b.Magnitude();
  // |ab - a'b'| <= |a| |b - b'| + |b'| |a - a'|.
  return {BoundMin(BoundMin(p1, p2), BoundMin(p3, p4)), BoundMax(BoundMax(p1, p2), BoundMax(p3, p4)),
          ScaledRate(ma, b.rate) + ScaledRate(mb, a.rate), ScaledRate(ma, b.spread) + ScaledRate(mb, a.spread)};
}

inline Bounded operator*(double k, const Bounded &a) {
  const double x = bounded::EndProduct(k, a.lo), y = bounded::EndProduct(k, a.hi);
  const double m = std::fabs(k);
  return {BoundMin(x, y), BoundMax(x, y), ScaledRate(m, a.rate), ScaledRate(m, a.spread)};
}

inline Bounded Square(const Bounded &a) {
  double lo, hi;
  if (a.lo >= 0.0) {
    lo = a.lo * a.lo;
    hi = a.hi * a.hi;
  } else if (a.hi <= 0.0) {
    lo = a.hi * a.hi;
    hi = a.lo * a.lo;
  } else {
    lo = 0.0;
    hi = BoundMax(a.lo * a.lo, a.hi * a.hi);
  }
  // |a^2 - a'^2| = |a + a'| |a - a'| <= 2 max|a| |a - a'|.
  const double m = 2.0 * a.Magnitude();
  return {lo, hi, ScaledRate(m, a.rate), ScaledRate(m, a.spread)};
}

inline Bounded Through(const Bounded &a, double lo, double hi, double slope) {
  return {lo, hi, ScaledRate(slope, a.rate), ScaledRate(slope, a.spread)};
}

inline Bounded Clamped(const Bounded &a, double low, double high) {
  if (a.hi <= low) return Bounded::Exactly(low);
  if (a.lo >= high) return Bounded::Exactly(high);
  // Clamping never moves two values farther apart.
  return {BoundMax(a.lo, low), BoundMin(a.hi, high), a.rate, a.spread};
}

inline Bounded Lesser(const Bounded &a, const Bounded &b) {
  if (a.hi < b.lo) return a;
  if (b.hi <= a.lo) return b;
  return {BoundMin(a.lo, b.lo), BoundMin(a.hi, b.hi), BoundMax(a.rate, b.rate), BoundMax(a.spread, b.spread)};
}

inline Bounded Greater(const Bounded &a, const Bounded &b) {
  if (a.lo > b.hi) return a;
  if (b.lo >= a.hi) return b;
  return {BoundMax(a.lo, b.lo), BoundMax(a.hi, b.hi), BoundMax(a.rate, b.rate), BoundMax(a.spread, b.spread)};
}

inline Bounded Hull(const Bounded &a, const Bounded &b) {
  return {BoundMin(a.lo, b.lo), BoundMax(a.hi, b.hi), BoundMax(a.rate, b.rate), BoundMax(a.spread, b.spread)};
}
