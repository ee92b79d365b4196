/*
 * Builds and combines bounds on a value over a region: an interval per component, with one rate
 * and one spread for the whole vector. ParamBound takes a bound from a parameter's generator or
 * its stored value, while Sum, Difference and Product derive new ones through Componentwise. Input
 * that supports no bound yields Unknown, which then passes through every combination.
 */
#include "ValueBound.h"

#include <algorithm>

#include "BoundMemo.h"
#include "Function.h"
#include "Param.h"

ValueBound ValueBound::Constant(const double *v, int n) {
  ValueBound b;
  // A count outside 1 to 4 is brought into range, so v must hold at least one number even when n
  // is 0.
  b.components = std::clamp(n, 1, kMaxComponents);
  for (int i = 0; i < b.components; ++i) b.value[i] = b.lo[i] = b.hi[i] = v[i];
  b.rate = b.spread = 0.0;
  for (int i = 0; i < b.components; ++i)
    if (!std::isfinite(v[i])) return Unknown();
  return b;
}

ValueBound ValueBound::Scalar(double value, const Bounded &x) {
  ValueBound b;
  // The negated comparison rejects NaN ends as well as reversed ones. An infinite rate or spread
  // is accepted, as the interval is still of use.
  if (!std::isfinite(value) || !(x.lo <= x.hi) || std::isnan(x.rate) || std::isnan(x.spread)) return b;
  b.components = 1;
  b.value[0] = value;
  // Widened where needed so that the interval contains the centre's value.
  b.lo[0] = std::fmin(x.lo, value);
  b.hi[0] = std::fmax(x.hi, value);
  b.rate = x.rate;
  b.spread = x.spread;
  return b;
}

ValueBound ValueBound::As(int n) const {
  if (!Known() || n < 1 || n > kMaxComponents) return Unknown();
  if (n == components) return *this;
  ValueBound b = *this;
  b.components = n;
  if (components == 1) {
    // A number repeated in n components changes sqrt(n) times as fast as a vector.
    for (int i = 1; i < n; ++i) {
      b.value[i] = value[0];
      b.lo[i] = lo[0];
      b.hi[i] = hi[0];
    }
    // For n = 4 the factor is 2: a number with rate 3 becomes a vector with rate 6.
    const double k = std::sqrt(static_cast<double>(n));
    b.rate = ScaledRate(k, rate);
    b.spread = ScaledRate(k, spread);
  } else {
    // Rate and spread stay as they are: neither dropping components nor adding constant zeros can
    // increase the distance between two values.
    for (int i = components; i < n; ++i) b.value[i] = b.lo[i] = b.hi[i] = 0.0;
  }
  return b;
}

void ValueBound::Narrow(double radius) {
  if (!Known() || !(radius >= 0.0)) return;
  // Value 5 in [0, 10] with rate 2, spread 0.5 and radius 1 has a reach of 2.5, which narrows the
  // interval to [2.5, 7.5].
  const double reach = ScaledRate(radius, rate) + spread;
  // An infinite or NaN reach says nothing, so the interval is kept.
  if (!(reach < HUGE_VAL)) return;
  for (int i = 0; i < components; ++i) {
    lo[i] = std::fmax(lo[i], value[i] - reach);
    hi[i] = std::fmin(hi[i], value[i] + reach);
  }
}

namespace {
// Componentwise intervals and values of two bounds of one size, the vector's
// rate and spread given.
template <class Each>
ValueBound Componentwise(const ValueBound &a, const ValueBound &b, double rate, double spread, Each each) {
  // The result has no components in this case, so the callers' loops over the values do nothing.
  if (!a.Known() || !b.Known() || a.components != b.components) return ValueBound::Unknown();
  ValueBound r;
  r.components = a.components;
  for (int i = 0; i < r.components; ++i) {
    const Bounded c = each(a.Component(i), b.Component(i));
    r.lo[i] = c.lo;
    r.hi[i] = c.hi;
  }
  r.rate = rate;
  r.spread = spread;
  return r;
}
// Gives 0 for an unknown bound, which does no harm in Product because Componentwise then returns
// Unknown.
double LargestMagnitude(const ValueBound &a) {
  double m = 0.0;
  for (int i = 0; i < a.components; ++i) m = std::fmax(m, a.Component(i).Magnitude());
  return m;
}
}  // namespace

ValueBound Sum(const ValueBound &a, const ValueBound &b) {
  ValueBound r = Componentwise(a, b, a.rate + b.rate, a.spread + b.spread,
                               [](const Bounded &x, const Bounded &y) { return x + y; });
  for (int i = 0; i < r.components; ++i) r.value[i] = a.value[i] + b.value[i];
  return r;
}

ValueBound Difference(const ValueBound &a, const ValueBound &b) {
  // The rates add here too, as the operands may move in opposite directions. [1, 2] minus [0, 5]
  // gives [-4, 2].
  ValueBound r = Componentwise(a, b, a.rate + b.rate, a.spread + b.spread,
                               [](const Bounded &x, const Bounded &y) { return x - y; });
  for (int i = 0; i < r.components; ++i) r.value[i] = a.value[i] - b.value[i];
  return r;
}

ValueBound Product(const ValueBound &a, const ValueBound &b) {
  // |a o b - a' o b'| <= max|a_i| |b - b'| + max|b'_i| |a - a'| for the
  // componentwise product o.
  const double ma = LargestMagnitude(a), mb = LargestMagnitude(b);
  // With magnitudes up to 2 and 5 and rates 3 and 1, the product's rate is 2 * 1 + 5 * 3 = 17.
  ValueBound r = Componentwise(a, b, ScaledRate(ma, b.rate) + ScaledRate(mb, a.rate),
                               ScaledRate(ma, b.spread) + ScaledRate(mb, a.spread),
                               [](const Bounded &x, const Bounded &y) { return x * y; });
  for (int i = 0; i < r.components; ++i) r.value[i] = a.value[i] * b.value[i];
  return r;
}

int BoundComponents(int ptype) {
  switch (ptype) {
    case PTYPE_DOUBLE:
      return 1;
    case PTYPE_VEC2D:
      return 2;
    case PTYPE_VEC3D:
      return 3;
    case PTYPE_VEC4D:
      return 4;
    default:
      return 0;
  }
}

void ParamBound(Param *p, const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  if (!p || components < 1 || components > ValueBound::kMaxComponents) return;
  if (Function *g = p->GetFunction()) {
    if (region.memo) {
      // Kept bounds were already converted and narrowed, so they are returned as they are.
      if (const ValueBound *kept = region.memo->Find(g, region, components)) {
        out = *kept;
        return;
      }
    }
    g->Bound(region, components, out);
    // Conversion comes before narrowing, so that the reach uses the rate of the vector actually
    // asked for.
    if (out.Known() && out.components != components) out = out.As(components);
    out.Narrow(region.radius);
    if (region.memo) region.memo->Keep(g, region, components, out);
    return;
  }
  // A stored value: keyed values blend by the time, which the region's
  // samples share.
  const int type = p->Type();
  // Integers have no component count of their own but are still read as numbers here.
  if (BoundComponents(type) == 0 && type != PTYPE_INT) return;
  const Vec4d v = p->GetVec4d(region.ctx);
  double c[4] = {v.x, v.y, v.z, v.w};
  if (components == 1) c[0] = p->GetDouble(region.ctx);
  out = ValueBound::Constant(c, components);
}
