#pragma once
// The bounds of the five domain-selectable fractals over a region
// (ValueBound.h): their kernels again, on Bounded numbers instead of
// doubles. Octave k of a sample is the basis at the evaluation position
// turned and scaled by lacunarity^k, so it changes at most
//   (basis gradient bound) x lacunarity^k x max_c(1 / largest feature_c) x
//   (the position's rate)
// per metre; over the region it lies within that times the radius of its
// value at the centre's octave point, and within the basis's range. The
// octaves that every spacing of the region keeps take part as the kernel
// says; those that some spacing adds, drops or blends take a coefficient
// between 0 and 1 (and the blend with the basis's constant value one of its
// own), which the spacing alone may move by 1. A region whose spacings
// straddle a count of 1, where a kernel changes its form, takes the hull of
// both forms. Only "Position" and "Result Scale" may be driven (their bounds
// compose); any other driven parameter leaves the fractal unbounded.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "DomainFractal.h"
#include "ValueBound.h"

namespace domainfrac {

// Octave k's basis over the region and the coefficient the spacings give it.
struct OctaveBounds {
  int count = 0;  // octaves 0 .. count - 1 are known
  Bounded n[kMaxOctavePoints];
  double dc = 0.0;
  // Octaves below `sure` take part at every spacing, octaves from it up to
  // `maybe` at some. With one count for every spacing (exact) octave `sure`
  // is blended by `frac` and none follows.
  int sure = 0, maybe = 0;
  bool exact = false;
  double frac = 0.0;
  Bounded Coefficient(int k) const {
    if (k < sure) return Bounded::Exactly(1.0);
    if (exact) return Bounded::Exactly(k == sure ? frac : 0.0);
    if (k <= maybe) return {0.0, 1.0, 0.0, 1.0};
    return Bounded::Exactly(0.0);
  }
  // The last octave a kernel may read.
  int Last() const { return std::min(exact ? sure : maybe, count - 1); }
};

// The octave count PointEval gives at a spacing, with the centre's features.
template <class F>
double CountAt(const F &f, double spacing, const double *l, const double *s, double detail, int components) {
  const int d = f.domain;
  const double m = BaseFrequency(l, d);
  const double y = m * spacing;
  double octaves = (F::kPointZeroSpacingGivesZero && y == 0.0) ? 0.0 : -std::log(y) / f.logLacunarity + detail;
  if (SquaredLength(s) > kFeatureEpsilon && !f.fixedOctaves) {
    double limit;
    if (components > 1 && F::kVectorOwnLimit) {
      double least = 0.0;
      for (int c = 0; c < d; ++c) {
        const double sc = s[c] > kFeatureEpsilon ? s[c] : 1.0 / 1e50;
        if (c == 0 || sc < least) least = sc;
      }
      limit = -std::log(least * spacing) / f.logLacunarity;
    } else {
      limit = -std::log(LargestOf(s, d) * m) / f.logLacunarity;
    }
    if (octaves > limit) octaves = limit;
  }
  return RemapAndBound(octaves);
}

// Which octaves counts from fewest to most keep, for a loop from `first`.
inline void SetOctaveRange(OctaveBounds &o, double fewest, double most, int first) {
  o.sure = OctaveEnd(first, fewest);
  o.maybe = OctaveEnd(first, most);
  o.exact = fewest == most;
  o.frac = o.exact ? OctaveFraction(fewest) : 0.0;
}

// The basis at octaves 0 .. count - 1 of the evaluation position q, whose
// octave point k moves by at most lacunarity^k (rate radius + spread) over
// the region: the basis's bound over that ball around the centre's octave
// point (BoundsNear), its local gradient bound times lacunarity^k the rate
// and the spread.
template <int D, bool Turn>
void OctaveBasis(Noise *b, const NoiseBound &nb, const Vec4d &q, double lacunarity, double rate, double spread,
                 double radius, int count, OctaveBounds &o) {
  OctavePoint<D> pts[kMaxOctavePoints];
  count = std::clamp(count, 1, kMaxOctavePoints);
  OctavePoints<D, Turn>(q, lacunarity, count - 1, pts);
  const double moves = ScaledRate(radius, rate) + spread;
  double scale = 1.0;
  for (int i = 0; i < count; ++i, scale *= lacunarity) {
    double c[4] = {0, 0, 0, 0};
    if constexpr (D == 1) {
      c[0] = pts[i].v;
    } else {
      c[0] = pts[i].v.x;
      c[1] = pts[i].v.y;
      if constexpr (D >= 3) c[2] = pts[i].v.z;
      if constexpr (D == 4) c[3] = pts[i].v.w;
    }
    NoiseBound local;
    const double r = ScaledRate(scale, moves);
    if (!(r < HUGE_VAL) || !b->BoundsNear(D, c, r, local)) local = nb;
    Bounded n;
    n.lo = std::max(nb.lo, local.lo);
    n.hi = std::min(nb.hi, local.hi);
    const double g = std::min(nb.gradient, local.gradient) * scale;
    n.rate = ScaledRate(g, rate);
    n.spread = ScaledRate(g, spread);
    if (!(n.lo <= n.hi)) {
      n.lo = nb.lo;
      n.hi = nb.hi;
    }
    o.n[i] = n;
  }
  o.count = count;
}

// The monofractal: full octaves n w_i, a blend dc + c (n - dc), one left out 0.
struct MonoKernel {
  static constexpr bool kTurn = true;
  static constexpr bool kFades = false;
  template <int D>
  static constexpr int First() {
    return 0;
  }
  template <int D, class F>
  static Bounded Loop(const F &f, const OctaveBounds &o, const double *) {
    const Bounded dc = Bounded::Exactly(o.dc);
    // In or out, blended or whole: e dc + c (n - dc) with e, c in [0, 1].
    const Bounded either{0.0, 1.0, 0.0, 1.0};
    Bounded r = Bounded::Exactly(0.0);
    for (int i = 0; i <= o.Last(); ++i) {
      Bounded term = o.n[i];
      if (i >= o.sure) {
        const Bounded e = o.exact ? Bounded::Exactly(o.frac != 0.0 ? 1.0 : 0.0) : either;
        term = e * dc + o.Coefficient(i) * (o.n[i] - dc);
      }
      r = r + f.expArray[i] * term;
    }
    return r;
  }
  template <int D>
  static Bounded Start(const OctaveBounds &o, const double *) {
    return o.n[0];
  }
};

// The heterofractal: r = n0 - sea; r += r c (n_i - sea) w_i.
struct HeteroKernel {
  static constexpr bool kTurn = true;
  static constexpr bool kFades = true;
  template <int D>
  static constexpr int First() {
    return 1;
  }
  template <int D, class F>
  static Bounded Loop(const F &f, const OctaveBounds &o, const double *e) {
    const Bounded sea = Bounded::Exactly(e[0]);
    Bounded r = o.n[0] - sea;
    for (int i = 1; i <= o.Last(); ++i) r = r + r * (o.Coefficient(i) * (f.expArray[i] * (o.n[i] - sea)));
    return r;
  }
  template <int D>
  static Bounded Start(const OctaveBounds &o, const double *e) {
    return o.n[0] - Bounded::Exactly(e[0]);
  }
};

// The weighted skeleton of the mountain fractal and the multifractal: octave
// i adds c nz w sw_i (nz = n - zero offset), the weight after it the Step's.
template <class Step>
struct WeightedKernel {
  static constexpr bool kTurn = true;
  static constexpr bool kFades = true;
  template <int D>
  static constexpr int First() {
    return 1;
  }
  template <int D, class F>
  static Bounded Loop(const F &f, const OctaveBounds &o, const double *e) {
    const Bounded s0 = Start<D>(o, e);
    Bounded r = s0;
    Bounded w = Step::First(e, s0);
    for (int i = 1; i <= o.Last(); ++i) {
      const Bounded nz = o.n[i] - Bounded::Exactly(e[0]);
      const double sw = f.expArray[i];
      r = r + o.Coefficient(i) * (sw * (nz * w));
      w = Step::template Next<D>(e, nz, sw, w);
    }
    return r;
  }
  template <int D>
  static Bounded Start(const OctaveBounds &o, const double *e) {
    return o.n[0] - Bounded::Exactly(e[0]);
  }
};

// MountainStep on Bounded numbers; e: zero offset, gain.
struct MountainStepBound {
  static Bounded First(const double *e, const Bounded &s0) {
    return Clamped(e[1] * (0.5 * s0 + Bounded::Exactly(0.5)), 0.0, 1.0);
  }
  template <int D>
  static Bounded Next(const double *e, const Bounded &nz, double sw, const Bounded &w) {
    const double g = e[1];
    const Bounded half = Bounded::Exactly(0.5);
    if constexpr (D == 1)
      return Clamped(g * (0.5 * (sw * (w * nz)) + half), 0.0, 1.0);
    else if constexpr (D == 3)
      return Clamped(g * (w * (0.5 * nz + half)), 0.0, 1.0);
    else
      return Clamped(g * (0.5 * (w * nz) + half), 0.0, 1.0);
  }
};

// MultiStep on Bounded numbers; e: zero offset, gain, leakage.
struct MultiStepBound {
  static Bounded First(const double *e, const Bounded &s0) {
    return Clamped(e[1] * s0 + Bounded::Exactly(e[2]), -1.0, 1.0);
  }
  template <int D>
  static Bounded Next(const double *e, const Bounded &nz, double sw, const Bounded &w) {
    return Clamped(e[1] * (sw * (nz * w)) + Bounded::Exactly(e[2]), -1.0, 1.0);
  }
};

// The new multifractal: s = n0 + z; octave k after it s = (n_k + z)
// clamp(g s), adding c s sw_{k + first - 2}; its points scale without
// turning and 3D keeps one octave past the count.
struct NewMultiKernel {
  static constexpr bool kTurn = false;
  static constexpr bool kFades = true;
  template <int D>
  static constexpr int First() {
    return D == 3 ? 2 : 1;
  }
  template <int D, class F>
  static Bounded Loop(const F &f, const OctaveBounds &o, const double *e) {
    const Bounded z = Bounded::Exactly(e[0]);
    Bounded s = o.n[0] + z;
    Bounded r = s;
    // Point k is the octave of loop index i = k + first - 1.
    const int last = o.exact ? o.sure : o.maybe;
    for (int k = 1; k + First<D>() - 1 <= last && k < o.count; ++k) {
      const int i = k + First<D>() - 1;
      const Bounded c = D == 3 && i <= o.sure ? Bounded::Exactly(1.0) : o.Coefficient(i);
      s = (o.n[k] + z) * Clamped(e[1] * s, 0.0, 1.0);
      r = r + c * (f.expArray[i - 1] * s);
    }
    return r;
  }
  template <int D>
  static Bounded Start(const OctaveBounds &o, const double *e) {
    return o.n[0] + Bounded::Exactly(e[0]);
  }
  // The 4D form fades towards 0, the others towards the basis's constant.
  template <int D>
  static constexpr bool FadesToZero() {
    return D == 4;
  }
};

template <class K, int D>
constexpr bool FadesToZero() {
  if constexpr (std::is_same_v<K, NewMultiKernel>)
    return K::template FadesToZero<D>();
  else
    return false;
}

// The form a count of 1 or less takes: o s0 + (1 - o) dc.
inline Bounded Fading(const Bounded &s0, double dc, double fewest, double most) {
  const double top = std::min(most, 1.0);
  const Bounded o{fewest, top, 0.0, top - fewest};
  return o * s0 + (Bounded::Exactly(1.0) - o) * Bounded::Exactly(dc);
}

// One component's kernel over the region: the octaves' bounds, then the
// form (or both forms) of the counts from fewest to most.
template <class K, int D, class F>
Bounded ComponentBound(const F &f, Noise *basis, const NoiseBound &nb, const Vec4d &q, double rate, double spread,
                       double radius, double fewest, double most, const double *e) {
  OctaveBounds o;
  o.dc = basis->DCValue();
  const double loopFewest = K::kFades ? std::max(fewest, 1.0) : fewest;
  SetOctaveRange(o, loopFewest, most, K::template First<D>());
  // The octave points a kernel reads: new multifractals one past the loop.
  const int points = o.maybe + (std::is_same_v<K, NewMultiKernel> ? 2 : 1);
  OctaveBasis<D, K::kTurn>(basis, nb, q, f.lacunarity, rate, spread, radius, points, o);
  const bool loop = !K::kFades || most > 1.0, fade = K::kFades && fewest <= 1.0;
  Bounded faded;
  if (fade) faded = Fading(K::template Start<D>(o, e), FadesToZero<K, D>() ? 0.0 : o.dc, fewest, most);
  if (!loop) return faded;
  const Bounded looped = K::template Loop<D>(f, o, e);
  if (!fade) return looped;
  // Any two values of the region lie within its width of each other.
  Bounded both = Hull(faded, looped);
  both.spread = both.hi - both.lo;
  return both;
}

// Everything the bound needs from the parameters at the centre.
struct FractalInputs {
  double p[4], l[4], s[4], off[4];
  double detail = 0.0;
  double extras[4] = {0, 0, 0, 0};
  ValueBound position, scale;
};

// false when a parameter beyond the position and the scale is driven.
template <class F>
bool ReadInputs(F &f, const BoundRegion &region, FractalInputs &in) {
  for (int k : {kLargest, kSmallest, kOffset, kDetail})
    if (f.params[k]->GetFunction()) return false;
  for (int k : F::kExtraParams)
    if (f.params[k]->GetFunction()) return false;
  FunContext *ctx = region.ctx;
  ParamBound(f.params[kPosition], region, 4, in.position);
  ParamBound(f.params[kScale], region, 1, in.scale);
  if (!in.position.Known() || !in.scale.Known()) return false;
  ToArray(f.params[kPosition]->GetVec4d(ctx), in.p);
  ToArray(f.params[kLargest]->GetVec4d(ctx), in.l);
  ToArray(f.params[kSmallest]->GetVec4d(ctx), in.s);
  ToArray(f.params[kOffset]->GetVec4d(ctx), in.off);
  in.detail = f.params[kDetail]->GetDouble(ctx);
  ReadExtras(f, ctx, in.extras);
  if (in.l[3] == 0.0) in.l[3] = 1.0;
  return true;
}

// The bound of a domain-selectable fractal asked as `components` numbers,
// 1 to 3 (a 4D block leaves components beyond the domain at 0, which the
// point evaluation does not; a vector's third component is shifted
// otherwise in a block, which its spread takes in).
template <class F>
void FractalBound(F &f, const BoundRegion &region, int components, ValueBound &out) {
  using K = typename F::BoundKernel;
  out = ValueBound::Unknown();
  if (components < 1 || components > 3 || !region.ctx) return;
  FractalInputs in;
  if (!ReadInputs(f, region, in)) return;
  const int d = f.domain;
  // |dq| <= max_c(1 / l_c) |dp| over the domain's components.
  double k = 0.0;
  for (int c = 0; c < d; ++c) k = std::max(k, 1.0 / std::fabs(in.l[c]));
  if (!std::isfinite(k) || !(f.lacunarity > 1.0) || !std::isfinite(f.lacunarity)) return;
  double value[3] = {0, 0, 0};
  Noise *basis = f.cache.basis.Get(f);
  if (!basis) {  // every sample is 0
    out = ValueBound::Constant(value, components);
    return;
  }
  NoiseBound nb;
  if (!basis->Bounds(d, nb)) return;
  const double fixedSpacing = globalCore->fixedSampleSpacing;
  const double sLo = f.fixedOctaves ? fixedSpacing : region.spacingLo;
  const double sHi = f.fixedOctaves ? fixedSpacing : region.spacingHi;
  const double fewest = CountAt(f, sHi, in.l, in.s, in.detail, components);
  // No spacing at all counts every octave the table holds.
  const double most = sLo > 0.0 ? CountAt(f, sLo, in.l, in.s, in.detail, components) : kMaxOctaves;
  if (!(fewest <= most)) return;
  double q[4];
  for (int c = 0; c < 4; ++c) q[c] = in.p[c] / in.l[c] + in.off[c];
  const double rate = ScaledRate(k, in.position.rate), spread = ScaledRate(k, in.position.spread);
  const double shifts[3] = {0.0, kShift1, kShift1 + kPointShift2};
  ValueBound raw;
  raw.components = components;
  double rates = 0.0, spreads = 0.0;
  for (int c = 0; c < components; ++c) {
    const Vec4d at(q[0] + shifts[c], q[1], q[2], q[3]);
    Bounded b;
    switch (d) {
      case 1:
        b = ComponentBound<K, 1>(f, basis, nb, at, rate, spread, region.radius, fewest, most, in.extras);
        break;
      case 2:
        b = ComponentBound<K, 2>(f, basis, nb, at, rate, spread, region.radius, fewest, most, in.extras);
        break;
      case 3:
        b = ComponentBound<K, 3>(f, basis, nb, at, rate, spread, region.radius, fewest, most, in.extras);
        break;
      default:
        b = ComponentBound<K, 4>(f, basis, nb, at, rate, spread, region.radius, fewest, most, in.extras);
        break;
    }
    if (c == 2 && rate > 0.0) b.spread += b.rate / rate * std::fabs(kPointShift2 - F::kBlockShift2);
    raw.lo[c] = b.lo;
    raw.hi[c] = b.hi;
    rates += b.rate * b.rate;
    spreads = std::max(spreads, b.spread);
  }
  raw.rate = std::sqrt(rates);
  raw.spread = std::sqrt(static_cast<double>(components)) * spreads;
  // The value at the centre as the class evaluates it, after the scale.
  if (components == 1) {
    f.Eval(value[0], region.ctx);
  } else {
    Vec3d v;
    f.Eval(v, region.ctx);
    value[0] = v.x;
    value[1] = v.y;
    value[2] = v.z;
  }
  out = Product(raw, in.scale.As(components));
  for (int c = 0; c < components; ++c) {
    if (!std::isfinite(out.lo[c]) || !std::isfinite(out.hi[c]) || !std::isfinite(value[c])) {
      out = ValueBound::Unknown();
      return;
    }
    out.value[c] = value[c];
    out.lo[c] = std::min(out.lo[c], value[c]);
    out.hi[c] = std::max(out.hi[c], value[c]);
  }
}

}  // namespace domainfrac

// The bound override, the same in every class.
#define DOMAINFRAC_BOUND(Class) \
  void Class::Bound(const BoundRegion &r, int n, ValueBound &o) { domainfrac::FractalBound(*this, r, n, o); }
