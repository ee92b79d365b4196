#pragma once
// What the five domain-selectable fractals share: the parameter frame and the
// rebuilding of the domain-typed parameters, loading, the weight table, the
// octave kernels (templates over the dimension) and the point and block
// evaluation routines. Each class supplies its own constants (parameter
// indices, per-sample extras, the few places where they differ) and calls
// these, so the copies cannot drift apart.
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "BasisSlot.h"
#include "CachedLog.h"
#include "Converter.h"
#include "Core.h"
#include "Function.h"
#include "Noise.h"
#include "ParamConvert.h"
#include "ParamMaker.h"
#include "SParam.h"
#include "dprintf.h"

namespace domainfrac {

constexpr int kNumWeights = 64;
// No weight past the table's last entry is ever read: the monofractal-style
// loops read w[i] for i < count, so a count of at most 64 stays inside.
constexpr double kMaxOctaves = 64.0;
constexpr double kRotCos = 0.540302305;
constexpr double kRotSin = 0.841470984;
constexpr double kShift1 = 3.3333;
constexpr double kPointShift2 = 5.5555;
constexpr double kShift3 = 6.6667;
constexpr double kFeatureEpsilon = 1e-10;

// Indices of the four domain-typed parameters; shared by all five classes.
enum { kPosition = 0, kLargest = 1, kSmallest = 2, kOffset = 3, kScale = 4, kRoughness = 5, kDetail = 6 };

inline FunContext *DefaultContext() { return &globalCore->defaultContext; }

// ---------------------------------------------------------------- domain

inline void FillFrom(Vec4d &v, int d, double x) {
  if (d <= 0) v.x = x;
  if (d <= 1) v.y = x;
  if (d <= 2) v.z = x;
  if (d <= 3) v.w = x;
}
inline void DomainCorrect(Vec4d &v, int d) { FillFrom(v, d, 1.0); }
inline void DomainTrim(Vec4d &v, int d) { FillFrom(v, d, 0.0); }

// A domain from outside input is held to the four that exist.
inline int ClampDomain(int d) { return d < 1 ? 1 : (d > 4 ? 4 : d); }
inline PTYPE DomainType(int d) { return static_cast<PTYPE>(ClampDomain(d)); }

inline void ToArray(const Vec4d &v, double *a) {
  a[0] = v.x;
  a[1] = v.y;
  a[2] = v.z;
  a[3] = v.w;
}
inline Vec4d FromArray(const double *a) { return Vec4d(a[0], a[1], a[2], a[3]); }

// ---------------------------------------------------------------- weights

inline void InitWeights(double lacunarity, double roughness, double &logLacunarity, double *w) {
  logLacunarity = std::log(lacunarity);
  w[0] = 1.0;
  double h = 1.0 / (0.8 * roughness + 0.2) - 1.0;
  for (int i = 1; i < kNumWeights; ++i) w[i] = std::pow(lacunarity, -i * h);
}

// Counts below 1 land in [0.01, 1); then the table bound. A NaN passes.
inline double RemapAndBound(double octaves) {
  if (octaves < 1.0) octaves = 0.99 * std::exp(octaves - 1.0) + 0.01;
  if (octaves > kMaxOctaves) octaves = kMaxOctaves;
  return octaves;
}

// v held to [lo, 1]; a NaN stays. As a minimum and a maximum without
// branches (the instructions answer their second operand for a NaN, and so
// keep v), so that a weight that crosses the bounds from sample to sample
// costs no mispredicted jump.
inline double Clamp(double v, double lo) {
#if defined(__SSE2__)
  const __m128d high = _mm_min_sd(_mm_set_sd(1.0), _mm_set_sd(v));  // 1 < v ? 1 : v
  return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(lo), high));           // lo > v ? lo : v
#else
  v = 1.0 < v ? 1.0 : v;
  return lo > v ? lo : v;
#endif
}
inline double Clamp01(double v) { return Clamp(v, 0.0); }
inline double Clamp11(double v) { return Clamp(v, -1.0); }

// ---------------------------------------------------------------- kernels

template <int D>
struct PointOf;
template <>
struct PointOf<1> {
  using type = double;
};
template <>
struct PointOf<2> {
  using type = Vec2d;
};
template <>
struct PointOf<3> {
  using type = Vec3d;
};
template <>
struct PointOf<4> {
  using type = Vec4d;
};

// One octave's point; left unset until written (zeroing 65 of them would
// cost more than the octaves).
template <int D>
union OctavePoint {
  OctavePoint() {}
  typename PointOf<D>::type v;
};

// More than the table's weights never run; one more for the point after the last.
constexpr int kMaxOctavePoints = kNumWeights + 1;

template <int D>
inline typename PointOf<D>::type MakePoint(const double *q) {
  if constexpr (D == 1)
    return q[0];
  else if constexpr (D == 2)
    return Vec2d(q[0], q[1]);
  else if constexpr (D == 3)
    return Vec3d(q[0], q[1], q[2]);
  else
    return Vec4d(q[0], q[1], q[2], q[3]);
}

template <int D>
inline double BasisAt(Noise *b, const typename PointOf<D>::type &q) {
  return b->Eval(q);
}

template <int D>
inline void Scale(double *q, double l) {
  for (int c = 0; c < D; ++c) q[c] = l * q[c];
}

// Scales, then turns by one radian plane after plane: (x, y), (y, z), (z, w).
template <int D>
inline void Advance(double *q, double l) {
  Scale<D>(q, l);
  for (int c = 0; c + 1 < D; ++c) {
    double a = q[c], b = q[c + 1];
    q[c] = a * kRotCos + b * kRotSin;
    q[c + 1] = b * kRotCos - a * kRotSin;
  }
}

// The index at which a loop "for (i = first; i < o - 1; ++i)" stops: the
// least whole number not below o - 1, or first when that is not past it (a
// NaN too). At most 63 for a bounded count (o <= 64).
inline int OctaveEnd(int first, double o) {
  double t = o - 1.0;
  if (!(first < t)) return first;
  if (t > kMaxOctaves) t = kMaxOctaves;
  int i = static_cast<int>(t);
  return i < t ? i + 1 : i;
}

// o - trunc(o) for a bounded count (0.01 <= o <= 64) or a NaN, without the
// library's trunc, which has to mind the whole range.
inline double OctaveFraction(double o) {
  if (!(o == o)) return o - o;
  return o - static_cast<double>(static_cast<int64_t>(o));
}

// All octave points of a sample before any basis call: p, then each one
// advanced (Turn) or scaled from the one before, up to pts[last]. The octave
// loop then keeps only its sums live across the calls instead of the point.
template <int D, bool Turn>
inline void OctavePoints(const Vec4d &p, double l, int last, OctavePoint<D> *pts) {
  double q[4];
  ToArray(p, q);
  pts[0].v = MakePoint<D>(q);
  for (int k = 1; k <= last; ++k) {
    if constexpr (Turn)
      Advance<D>(q, l);
    else
      Scale<D>(q, l);
    pts[k].v = MakePoint<D>(q);
  }
}

// The next octave's points of m 3D samples in place: each advanced (Turn)
// or scaled as OctavePoints does, two samples at once in SSE2 lanes with the
// same operations in the same order.
template <bool Turn>
inline void NextOctavePoints(Vec3d *p, int m, double l) {
  int k = 0;
#if defined(__SSE2__)
  static_assert(sizeof(Vec3d) == 3 * sizeof(double), "Vec3d holds x, y, z only");
  const __m128d lv = _mm_set1_pd(l), cv = _mm_set1_pd(kRotCos), sv = _mm_set1_pd(kRotSin);
  for (; k + 2 <= m; k += 2) {
    double *q = &p[k].x;
    // (x0 y0), (z0 x1), (y1 z1) into one lane per sample.
    const __m128d a = _mm_loadu_pd(q), b = _mm_loadu_pd(q + 2), c = _mm_loadu_pd(q + 4);
    __m128d x = _mm_mul_pd(lv, _mm_shuffle_pd(a, b, 2));
    __m128d y = _mm_mul_pd(lv, _mm_shuffle_pd(a, c, 1));
    __m128d z = _mm_mul_pd(lv, _mm_shuffle_pd(b, c, 2));
    if constexpr (Turn) {
      const __m128d x1 = _mm_add_pd(_mm_mul_pd(x, cv), _mm_mul_pd(y, sv));
      const __m128d y1 = _mm_sub_pd(_mm_mul_pd(y, cv), _mm_mul_pd(x, sv));
      const __m128d y2 = _mm_add_pd(_mm_mul_pd(y1, cv), _mm_mul_pd(z, sv));
      const __m128d z2 = _mm_sub_pd(_mm_mul_pd(z, cv), _mm_mul_pd(y1, sv));
      x = x1;
      y = y2;
      z = z2;
    }
    _mm_storeu_pd(q, _mm_unpacklo_pd(x, y));
    _mm_storeu_pd(q + 2, _mm_shuffle_pd(z, x, 2));
    _mm_storeu_pd(q + 4, _mm_unpackhi_pd(y, z));
  }
#endif
  for (; k < m; ++k) {
    double q[3] = {p[k].x, p[k].y, p[k].z};
    if constexpr (Turn)
      Advance<3>(q, l);
    else
      Scale<3>(q, l);
    p[k] = Vec3d(q[0], q[1], q[2]);
  }
}

// The basis at the octave points a kernel reads, pts[0] to pts[count - 1]:
// 3D points all in one block call before the loop (a basis with a vector
// form evaluates them together, giving what Eval gives), others one by one
// as the loop asks, as before.
template <int D>
class OctaveValues {
 public:
  OctaveValues(Noise *b, const OctavePoint<D> *pts, int count) : b_(b), pts_(pts) {
    if constexpr (D == 3) {
      static_assert(sizeof(OctavePoint<3>) == sizeof(Vec3d), "octave points lie as an array of Vec3d");
      b->EvalBlock(&pts[0].v, count, n_);
    }
  }
  double operator[](int i) const {
    if constexpr (D == 3)
      return n_[i];
    else
      return BasisAt<D>(b_, pts_[i].v);
  }

 private:
  Noise *b_;
  const OctavePoint<D> *pts_;
  double n_[D == 3 ? kMaxOctavePoints : 1];  // left unset, as the points
};

// How many octave values (at pts[0] to pts[count - 1]) the kernels read of
// a sample whose count is o and whose loop ends at end (OctaveEnd): the
// monofractal's, and that of the kernels whose first octave stands apart.
inline int MonoValues(double o, int end) { return end + (OctaveFraction(o) != 0.0 ? 1 : 0); }
inline int LeadingValues(double o, int end) { return o <= 1.0 ? 1 : end + (OctaveFraction(o) != 0.0 ? 1 : 0); }

// The kernels keep what they read of the fractal in locals: the basis is
// called through a pointer, so members would be reloaded after every call.
// Each sums Q samples in lockstep, lane q from the basis values of its
// octaves, n[q][0] to n[q][count - 1] (count as above), its octave count
// o[q], into out[q]; end is OctaveEnd(F::kFirstOctave, o[q]), the same for
// every lane, and so are the fractal's other parameters. A lane's operations
// are those of its sample alone, in their order; the lanes only interleave,
// so that their chains of dependent operations overlap. The values are
// those the kernel asks for at its own points (OctaveValues) or those a
// block found octave by octave for all its samples.
template <int Q, class F, class Values>
inline void MonoSumOf(const F &f, const Values *n, const double *o, int end, double *out) {
  Noise *const b = f.basis;
  const double *const w = f.expArray;
  double result[Q];
#pragma GCC unroll 4
  for (int q = 0; q < Q; ++q) result[q] = 0.0;
  int i = 0;
  for (; i < end; ++i) {
#pragma GCC unroll 4
    for (int q = 0; q < Q; ++q) result[q] = result[q] + n[q][i] * w[i];
  }
#pragma GCC unroll 4
  for (int q = 0; q < Q; ++q) {
    const double frac = OctaveFraction(o[q]);
    if (frac != 0.0) {
      double dc = b->DCValue();
      result[q] = result[q] + (frac * n[q][i] + (1.0 - frac) * dc) * w[i];
    }
    out[q] = result[q];
  }
}

template <int Q, class F, class Values>
inline void HeteroSumOf(const F &f, const Values *n, const double *o, int end, double *out) {
  Noise *const b = f.basis;
  const double *const w = f.expArray;
  const double sea = f.seaLevel;
  double result[Q];
#pragma GCC unroll 4
  for (int q = 0; q < Q; ++q) result[q] = n[q][0] - sea;
  // A count of at most 1 ends its loop before it begins.
  int i = 1;
  for (; i < end; ++i) {
#pragma GCC unroll 4
    for (int q = 0; q < Q; ++q) result[q] = result[q] + result[q] * (n[q][i] - sea) * w[i];
  }
#pragma GCC unroll 4
  for (int q = 0; q < Q; ++q) {
    if (o[q] <= 1.0) {
      double dc = b->DCValue();
      out[q] = o[q] * result[q] + (1.0 - o[q]) * dc;
      continue;
    }
    const double frac = OctaveFraction(o[q]);
    if (frac != 0.0) result[q] = result[q] + result[q] * frac * (n[q][i] - sea) * w[i];
    out[q] = result[q];
  }
}

// The weighted octave skeleton of the mountain fractal and the multifractal;
// Step gives the first weight and each octave's contribution and next weight.
template <int D, class Step, int Q, class F, class Values>
inline void WeightedSumOf(const F &f, const Values *n, const double *o, int end, double *out) {
  Noise *const b = f.basis;
  const double *const sw = f.expArray;
  const double z = f.zeroOffset;
  double s0[Q], result[Q], w[Q];
#pragma GCC unroll 4
  for (int q = 0; q < Q; ++q) {
    s0[q] = n[q][0] - z;
    result[q] = s0[q];
    w[q] = Step::First(f, s0[q]);  // unused by a count of at most 1, whose loop is empty
  }
  int i = 1;
  for (; i < end; ++i) {
#pragma GCC unroll 4
    for (int q = 0; q < Q; ++q) Step::template Octave<D>(f, n[q][i] - z, sw[i], w[q], result[q]);
  }
#pragma GCC unroll 4
  for (int q = 0; q < Q; ++q) {
    if (o[q] <= 1.0) {
      out[q] = o[q] * s0[q] + (1.0 - o[q]) * b->DCValue();
      continue;
    }
    const double frac = OctaveFraction(o[q]);
    if (frac != 0.0) result[q] += (n[q][i] - z) * w[q] * frac * sw[i];
    out[q] = result[q];
  }
}

// One sample's sums, from its values and the fractal's own count.
template <class F, class Values>
inline double MonoSumOf(const F &f, const Values &n, int end) {
  double r;
  MonoSumOf<1>(f, &n, &f.octaves, end, &r);
  return r;
}
template <class F, class Values>
inline double HeteroSumOf(const F &f, const Values &n, int end) {
  double r;
  HeteroSumOf<1>(f, &n, &f.octaves, end, &r);
  return r;
}
template <int D, class Step, class F, class Values>
inline double WeightedSumOf(const F &f, const Values &n, int end) {
  double r;
  WeightedSumOf<D, Step, 1>(f, &n, &f.octaves, end, &r);
  return r;
}

// The kernels at one sample: its octave points first, then the sum.
template <int D, class F>
inline int OctavesAt(const F &f, const Vec4d &p, OctavePoint<D> *pts) {
  const int end = OctaveEnd(F::kFirstOctave, f.octaves);
  OctavePoints<D, true>(p, f.lacunarity, end, pts);
  return end;
}
template <int D, class F>
inline double MonoSum(const F &f, const Vec4d &p) {
  OctavePoint<D> pts[kMaxOctavePoints];
  const int end = OctavesAt<D>(f, p, pts);
  return MonoSumOf(f, OctaveValues<D>(f.basis, pts, MonoValues(f.octaves, end)), end);
}
template <int D, class F>
inline double HeteroSum(const F &f, const Vec4d &p) {
  OctavePoint<D> pts[kMaxOctavePoints];
  const int end = OctavesAt<D>(f, p, pts);
  return HeteroSumOf(f, OctaveValues<D>(f.basis, pts, LeadingValues(f.octaves, end)), end);
}
template <int D, class Step, class F>
inline double WeightedSum(const F &f, const Vec4d &p) {
  OctavePoint<D> pts[kMaxOctavePoints];
  const int end = OctavesAt<D>(f, p, pts);
  return WeightedSumOf<D, Step>(f, OctaveValues<D>(f.basis, pts, LeadingValues(f.octaves, end)), end);
}

struct MountainStep {
  template <class F>
  static double First(const F &f, double s0) {
    return Clamp01(f.gain * (0.5 * s0 + 0.5));
  }
  // nz is the basis value less the zero offset, sw the octave's spectral weight.
  template <int D, class F>
  static void Octave(const F &f, double nz, double sw, double &w, double &result) {
    if constexpr (D == 1) {
      double s = w * sw * nz;
      result += s;
      w = Clamp01(f.gain * (0.5 * s + 0.5));
    } else if constexpr (D == 3) {
      double s = w * nz;
      result += s * sw;
      w = Clamp01(w * f.gain * (0.5 * nz + 0.5));
    } else {
      double s = w * nz;
      result += s * sw;
      w = Clamp01(f.gain * (0.5 * s + 0.5));
    }
  }
};

struct MultiStep {
  template <class F>
  static double First(const F &f, double s0) {
    return Clamp11(f.gain * s0 + f.leakage);
  }
  template <int D, class F>
  static void Octave(const F &f, double nz, double sw, double &w, double &result) {
    double s = nz * sw * w;
    result += s;
    w = Clamp11(f.gain * s + f.leakage);
  }
};

// The new multifractal's first octave of a 3D sample (the count it is
// measured from), and the values it reads: at point i the octave i + first - 1.
constexpr int NewMultiFirst(int d) { return d == 3 ? 2 : 1; }
inline int NewMultiValues(double o, int end, int first) { return o <= 1.0 ? 1 : end - first + 2; }

template <int D, int Q, class F, class Values>
inline void NewMultiSumOf(const F &f, const Values *n, const double *o, int end, double *out) {
  Noise *const b = f.basis;
  const double *const sw = f.expArray;
  const double z = f.zeroOffset, g = f.gain;
  constexpr int first = NewMultiFirst(D);
  double s[Q], result[Q];
#pragma GCC unroll 4
  for (int q = 0; q < Q; ++q) {
    s[q] = n[q][0] + z;
    result[q] = s[q];
  }
  // A count of at most 1 ends its loop before it begins.
  int i = first;
  for (; i < end; ++i) {
#pragma GCC unroll 4
    for (int q = 0; q < Q; ++q) {
      double w = Clamp01(g * s[q]);
      s[q] = (n[q][i - first + 1] + z) * w;
      result[q] += s[q] * sw[i - 1];
    }
  }
#pragma GCC unroll 4
  for (int q = 0; q < Q; ++q) {
    if (o[q] <= 1.0) {
      if constexpr (D == 4)
        out[q] = o[q] * s[q];
      else
        out[q] = o[q] * s[q] + (1.0 - o[q]) * b->DCValue();
      continue;
    }
    if constexpr (D == 3) {
      double w = Clamp01(g * s[q]);
      result[q] += (n[q][i - first + 1] + z) * w * sw[i - 1];
    } else {
      double frac = OctaveFraction(o[q]);
      if (frac > 0.0) {
        double w = Clamp01(g * s[q]);
        result[q] += (n[q][i - first + 1] + z) * w * frac * sw[i - 1];
      }
    }
    out[q] = result[q];
  }
}
template <int D, class F, class Values>
inline double NewMultiSumOf(const F &f, const Values &n, int end) {
  double r;
  NewMultiSumOf<D, 1>(f, &n, &f.octaves, end, &r);
  return r;
}

template <int D, class F>
inline double NewMultiSum(const F &f, const Vec4d &p) {
  constexpr int first = NewMultiFirst(D);
  const int end = OctaveEnd(first, f.octaves);
  // Octave i runs at point i - first + 1; the one after the loop at the next.
  OctavePoint<D> pts[kMaxOctavePoints];
  OctavePoints<D, false>(p, f.lacunarity, end - first + 1, pts);
  return NewMultiSumOf<D>(f, OctaveValues<D>(f.basis, pts, NewMultiValues(f.octaves, end, first)), end);
}

// ---------------------------------------------------------------- frame

// What sets the frames of the five classes apart.
struct FrameLayout {
  int numParams;
  double roughness;
  bool roughnessRanged;  // 0 to 1, or the full range
  int detailExpert;
  int lacunarityIndex;
  double lacunarityMin;  // 0: the full range
  int fixedIndex;        // -1: no "Fixed Octave Count?"
  int domainIndex;
};

// Everything but the class's own per-sample doubles (Sea Level, Zero Offset,
// Gain, Leakage), which the constructor adds itself.
inline void BuildFrame(ParamObj &o, const FrameLayout &s, double lacunarity, int domain, int fixedOctaves) {
  o.SetParamCount(s.numParams);
  MakeParam(o, kPosition, Vec3d(0, 0, 0), "Position", Attr().PerSample().Auxiliary());
  MakeParam(o, kLargest, Vec3d(1000, 1000, 1000), "Largest Feature", Attr().PerSample().Range(0.0, 1e50));
  MakeParam(o, kSmallest, Vec3d(0, 0, 0), "Smallest Feature", Attr().PerSample().Range(0.0, 1e50));
  MakeParam(o, kOffset, Vec3d(0, 0, 0), "Offset", Attr().PerSample());
  MakeParam(o, kScale, 1.0, "Result Scale", Attr().PerSample());
  SParam<double> *r = MakeParam(o, kRoughness, s.roughness, "Roughness");
  if (s.roughnessRanged) r->SetRange(0.0, 1.0);
  MakeParam(o, kDetail, 0.0, "Detail", Attr().PerSample().Auxiliary(s.detailExpert));
  SParam<double> *l = MakeParam(o, s.lacunarityIndex, lacunarity, "Lacunarity", Attr().Auxiliary());
  if (s.lacunarityMin > 0) l->SetRange(s.lacunarityMin, 1000.0);
  if (s.fixedIndex >= 0)
    MakeParam(o, s.fixedIndex, static_cast<int>(fixedOctaves), "Fixed Octave Count?",
              Attr().Auxiliary().Editor(Param::kSwitchEditor));
  MakeParam(o, s.domainIndex, domain, "Input domain", Attr().Auxiliary().Editor(Param::kPlainNumberEditor).Range(1, 4));

  o.numSubPlugs = 1;
  o.subPlugs = new ParamObj *[1]();
  o.subPlugNames = new std::string[1];
  o.subPlugNames[0] = "Basis Function";
}

inline const char *DomainParamName(int index) {
  switch (index) {
    case kPosition:
      return "Position";
    case kLargest:
      return "Largest Feature";
    case kSmallest:
      return "Smallest Feature";
    default:
      return "Offset";
  }
}

// CreateDefaultParameter of every class: only an empty domain-typed slot is filled.
inline void CreateDomainParameter(ParamObj &o, int index, PTYPE type) {
  if (index < kPosition || index > kOffset || index >= o.numParams || o.params[index]) return;
  Param *p = NewDefaultParameter(&o, type, 1, DomainParamName(index));
  if (!p) return;
  o.params[index] = p;
  if (index == kPosition) p->SetAuxiliaryFlag(1);
  if (index == kLargest || index == kSmallest) p->SetRange(0.0, 1e50);
}

// New parameters of the domain's type keep the first component of each old
// value in every component, and the function that drove it.
inline void RebuildDomainParameters(ParamObj &o, int domain, bool traceOffset) {
  static const int kOrder[4] = {kLargest, kSmallest, kOffset, kPosition};
  FunContext *dc = DefaultContext();
  PTYPE type = DomainType(domain);
  Function *drivers[4];
  for (int k = 0; k < 4; ++k) drivers[k] = o.params[kOrder[k]] ? o.params[kOrder[k]]->generator : nullptr;
  for (int k = 0; k < 4; ++k) {
    int index = kOrder[k];
    Param *old = o.params[index];
    double x = index == kLargest ? 1000.0 : 0.0;
    if (old) x = old->GetVec4d(dc).x;
    if (index == kOffset && traceOffset)
      dprintf("offset was 0x%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(old)));
    delete old;
    o.params[index] = nullptr;
    Param *p = NewDefaultParameter(&o, type, 1, DomainParamName(index));
    o.params[index] = p;
    if (index == kOffset && traceOffset)
      dprintf("offset is 0x%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)));
    p->Set(Vec4d(x, x, x, x), dc);
    if (index == kLargest || index == kSmallest) p->SetRange(0.0, 1e50);
    if (index == kPosition) p->SetAuxiliaryFlag(1);
  }
  for (int k = 0; k < 4; ++k) o.params[kOrder[k]]->SetFunction(drivers[k]);
  o.ParameterSetChanged();
}

// Update of every class; the class's own base Update is called by the caller.
template <class F>
void UpdateFrame(F &f, int index, FunContext *ctx) {
  if (!ctx) ctx = DefaultContext();
  if (index == F::kLacunarity || index == kRoughness || index == -1) {
    f.lacunarity = f.params[F::kLacunarity]->GetDouble(ctx);
    f.roughness = f.params[kRoughness]->GetDouble(ctx);
    f.InitExpArray();
  }
  if (index == F::kDomain) {
    Param *p = f.params[F::kDomain];
    int raw = p->GetInt(ctx);
    int d = ClampDomain(raw);
    if (d != raw) p->Set(d, ctx);
    if (d != f.domain) {
      f.domain = d;
      f.UpdateDomainParameters();
    }
  }
  if (F::kFixed >= 0 && index == F::kFixed) f.fixedOctaves = f.params[F::kFixed]->GetInt(ctx);
}

// Load of every class: the domain-typed parameters come back in the stored type.
template <class F>
int LoadFrame(F &f, VaskInputStream &in) {
  static const int kOrder[4] = {kLargest, kSmallest, kOffset, kPosition};
  for (int index : kOrder) {
    delete f.params[index];
    f.params[index] = nullptr;
  }
  int r = f.Function::Load(in);
  FunContext *dc = DefaultContext();
  Param *dp = f.params[F::kDomain];
  int raw = dp->GetInt(dc);
  int d = ClampDomain(raw);
  if (d != raw) dp->Set(d, dc);
  f.domain = d;
  f.kernel = F::KernelFor(d);
  // A set that stored no record for a slot (or broke off) still evaluates.
  for (int index : kOrder) {
    if (f.params[index]) continue;
    CreateDomainParameter(f, index, DomainType(d));
    if (index == kLargest) f.params[index]->Set(Vec4d(1000, 1000, 1000, 1000), dc);
  }
  return r;
}

// Versions 1 and 2 lack "Fixed Octave Count?" (the last but one parameter);
// version 1 measured roughness on another scale.
template <class F>
int LoadOldVersion(F &f, int version, VaskInputStream &in) {
  if (version != 1 && version != 2) return 0;
  FunContext *dc = DefaultContext();
  const int fixedIndex = F::kFixed, domainIndex = F::kDomain;
  Param *fixed = f.params[fixedIndex];
  fixed->Set(0, dc);
  fixed->ClearChangedMark();
  for (int i = 0; i < f.numParams - 1; ++i) {
    if (i == fixedIndex) {
      if (!f.params[domainIndex]->Load(in)) return 0;
      continue;
    }
    if (f.params[i]) {
      if (!f.params[i]->Load(in)) return 0;
      continue;
    }
    uint32_t tag = 0;
    in >> tag;
    if (!in.good() || tag != kParamRecordTag) return 0;
    PTYPE type = PTYPE_EMPTY;
    in >> type;
    if (!in.good()) return 0;
    if (type == PTYPE_EMPTY) continue;
    if (!IsValidPTYPE(type)) return 0;
    f.CreateDefaultParameter(i, type);
    if (!f.params[i]) return 0;
    in.seekg(-4, std::ios_base::cur);
    in.seekg(-4, std::ios_base::cur);
    if (!f.params[i]->Load(in)) return 0;
  }
  if (version == 1) {
    double r = f.params[kRoughness]->GetDouble(dc);
    double c = (1.0 / (2.5 - r) - 0.2) / 0.8;
    f.roughness = c;
    f.params[kRoughness]->Set(c, dc);
  }
  return 1;
}

// ---------------------------------------------------------------- evaluation

// What a fractal keeps between samples to spare work that gives the same bits.
struct EvalCache {
  BasisSlot basis;  // of the sub-plug "Basis Function"
  CachedLog spacingLog;
  CachedLog limitLog;
};

// The noise in the sub-plug "Basis Function", or null.
inline Noise *BasisOf(ParamObj &o, EvalCache &cache) {
  return cache.basis.Get(o.numSubPlugs > 0 ? o.subPlugs[0] : nullptr);
}

// The smallest of 1 / L[c] over the domain's components.
inline double BaseFrequency(const double *l, int d) {
  double m = 1.0 / l[0];
  for (int c = 1; c < d; ++c)
    if (1.0 / l[c] < m) m = 1.0 / l[c];
  return m;
}
inline double LargestOf(const double *s, int d) {
  double m = s[0];
  for (int c = 1; c < d; ++c)
    if (s[c] > m) m = s[c];
  return m;
}
inline double SquaredLength(const double *s) { return s[0] * s[0] + s[1] * s[1] + s[2] * s[2] + s[3] * s[3]; }

inline void StoreResult(double &o, const double *v) { o = v[0]; }
inline void StoreResult(Vec2d &o, const double *v) { o = Vec2d(v[0], v[1]); }
inline void StoreResult(Vec3d &o, const double *v) { o = Vec3d(v[0], v[1], v[2]); }
inline void StoreResult(Vec4d &o, const double *v) { o = Vec4d(v[0], v[1], v[2], v[3]); }
template <class T>
struct Components;
template <>
struct Components<double> {
  static constexpr int value = 1;
};
template <>
struct Components<Vec2d> {
  static constexpr int value = 2;
};
template <>
struct Components<Vec3d> {
  static constexpr int value = 3;
};
template <>
struct Components<Vec4d> {
  static constexpr int value = 4;
};

// Runs the kernel once per component, moving the first position component
// by the shifts in turn; components not wanted (count <= c) stay 0.
template <class F>
inline void RunComponents(F &f, const Vec4d &q, int ncomp, int wanted, double shift2, double *v) {
  const double shifts[3] = {kShift1, shift2, kShift3};
  Vec4d p = q;
  for (int c = 0; c < ncomp; ++c) {
    if (c > 0) p.x += shifts[c - 1];
    if (c < wanted) {
      double r = 0.0;
      (f.*(f.kernel))(p, r);
      v[c] = r;
    } else {
      v[c] = 0.0;
    }
  }
}

template <class F>
inline void ReadExtras(F &f, FunContext *ctx, double *extras) {
  for (size_t k = 0; k < F::kExtraParams.size(); ++k) extras[k] = f.params[F::kExtraParams[k]]->GetDouble(ctx);
}

// One sample (Eval of double and the vectors).
template <class F, class T>
void PointEval(F &f, T &out, FunContext *ctx) {
  constexpr int N = Components<T>::value;
  if (!ctx) ctx = DefaultContext();
  double p[4], l[4], s[4], off[4];
  ToArray(f.params[kPosition]->GetVec4d(ctx), p);
  ToArray(f.params[kLargest]->GetVec4d(ctx), l);
  ToArray(f.params[kSmallest]->GetVec4d(ctx), s);
  ToArray(f.params[kOffset]->GetVec4d(ctx), off);
  double scale = f.params[kScale]->GetDouble(ctx);
  double detail = f.params[kDetail]->GetDouble(ctx);
  double extras[4] = {0, 0, 0, 0};
  ReadExtras(f, ctx, extras);
  if (F::kExtrasOnRead) f.SetExtras(extras);

  if (l[3] == 0.0) l[3] = 1.0;
  double q[4];
  for (int c = 0; c < 4; ++c) q[c] = p[c] / l[c] + off[c];
  const int d = f.domain;
  double m = BaseFrequency(l, d);
  double spacing = f.fixedOctaves ? globalCore->fixedSampleSpacing : ctx->dP;
  double y = m * spacing;
  double octaves =
      (F::kPointZeroSpacingGivesZero && y == 0.0) ? 0.0 : -f.cache.spacingLog(y) / f.logLacunarity + detail;
  if (SquaredLength(s) > kFeatureEpsilon && !f.fixedOctaves) {
    double limit;
    if (N > 1 && F::kVectorOwnLimit) {
      double least = 0.0;
      for (int c = 0; c < d; ++c) {
        double sc = s[c] > kFeatureEpsilon ? s[c] : 1.0 / 1e50;
        if (c == 0 || sc < least) least = sc;
      }
      limit = -f.cache.limitLog(least * ctx->dP) / f.logLacunarity;
    } else {
      limit = -f.cache.limitLog(LargestOf(s, d) * m) / f.logLacunarity;
    }
    if (octaves > limit) octaves = limit;
  }
  f.octaves = RemapAndBound(octaves);
  f.basis = BasisOf(f, f.cache);
  double v[4] = {0, 0, 0, 0};
  if (f.basis) {
    if (!F::kExtrasOnRead) f.SetExtras(extras);
    RunComponents(f, FromArray(q), N, N, kPointShift2, v);
    for (int c = 0; c < N; ++c) v[c] *= scale;
  }
  StoreResult(out, v);
}

// A block of columns x rows; false when the sizes are negative or their
// product does not fit.
inline bool BlockCount(int columns, int rows, int &n) {
  if (columns < 0 || rows < 0) return false;
  int64_t k = static_cast<int64_t>(columns) * static_cast<int64_t>(rows);
  if (k > INT_MAX) return false;
  n = static_cast<int>(k);
  return true;
}

template <class T>
inline T *PushArray(int n) {
  return static_cast<T *>(globalCore->memStack.Push(static_cast<size_t>(n) * sizeof(T)));
}

// A parameter that no function drives and no keys animate has the same value
// at every sample of a block.
inline bool SameAtEverySample(const Param *p) { return !p->generator && p->numKeys <= 1; }

inline bool SameBits(double a, double b) {
  uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// One per-sample input of a block: its scratch array filled by the
// parameter's block getter, or, where the parameter has the same value at
// every sample, that value read once by the same getter (filling the array
// with it would cost more than the kernels' set-up). The array is pushed
// either way: the routine writes its own per-sample values into it.
template <class T>
class BlockInput {
 public:
  using Getter = void (Param::*)(T *, FunContext *, int, int);
  void Push(int n) { array_ = PushArray<T>(n); }
  void Fill(Param *p, Getter get, FunContext *ctx, int columns, int rows, int n) {
    if (n > 0 && SameAtEverySample(p)) {
      (p->*get)(&one_, ctx, 1, 1);
      at_ = &one_;
      step_ = 0;
    } else {
      (p->*get)(array_, ctx, columns, rows);
      at_ = array_;
      step_ = 1;
    }
  }
  bool Same() const { return step_ == 0; }
  // The entries that differ: all n, or the one shared value.
  int Distinct(int n) const { return step_ ? n : (n > 0 ? 1 : 0); }
  T &operator[](int k) { return at_[k * step_]; }
  T *Array() { return array_; }

 private:
  T *array_ = nullptr;
  T one_{};
  T *at_ = nullptr;
  int step_ = 1;
};

// The evaluation position of a sample: position / largest feature + offset.
// Beyond the domain the position is trimmed to 0 and the feature corrected to
// 1, and 0 / 1 is exactly 0, so only the offset is added there.
template <int D>
inline Vec4d EvaluationPosition(const Vec4d &p, const Vec4d &l, const Vec4d &o) {
  return Vec4d(p.x / l.x + o.x, D > 1 ? p.y / l.y + o.y : 0.0 + o.y, D > 2 ? p.z / l.z + o.z : 0.0 + o.z,
               D > 3 ? p.w / l.w + o.w : 0.0 + o.w);
}

// The evaluation positions of a block's active samples into at (only they
// are evaluated or measured against).
template <int D>
inline void EvaluationPositions(BlockInput<Vec4d> &pos, BlockInput<Vec4d> &largest, BlockInput<Vec4d> &offset,
                                const FunContext *ctx, int n, Vec4d *at) {
  if (largest.Same() && offset.Same()) {
    const Vec4d l = largest[0], o = offset[0];
    for (int k = 0; k < n; ++k)
      if (ctx[k].active) at[k] = EvaluationPosition<D>(pos[k], l, o);
  } else {
    for (int k = 0; k < n; ++k)
      if (ctx[k].active) at[k] = EvaluationPosition<D>(pos[k], largest[k], offset[k]);
  }
}
inline void EvaluationPositions(int d, BlockInput<Vec4d> &pos, BlockInput<Vec4d> &largest, BlockInput<Vec4d> &offset,
                                const FunContext *ctx, int n, Vec4d *at) {
  switch (d) {
    case 1:
      return EvaluationPositions<1>(pos, largest, offset, ctx, n, at);
    case 2:
      return EvaluationPositions<2>(pos, largest, offset, ctx, n, at);
    case 3:
      return EvaluationPositions<3>(pos, largest, offset, ctx, n, at);
    default:
      return EvaluationPositions<4>(pos, largest, offset, ctx, n, at);
  }
}

// The octave count of the last sample and what it came from: along a row of
// equal spacings and details the count is the same.
class LastCount {
 public:
  bool Has(double y, double detail, double offset) const {
    return valid_ && SameBits(y, y_) && SameBits(detail, detail_) && SameBits(offset, offset_);
  }
  double Value() const { return count_; }
  void Keep(double y, double detail, double offset, double count) {
    valid_ = true;
    y_ = y;
    detail_ = detail;
    offset_ = offset;
    count_ = count;
  }

 private:
  bool valid_ = false;
  double y_ = 0, detail_ = 0, offset_ = 0, count_ = 0;
};

// Active samples a block's 3D kernel takes at once (the basis's blocks are
// at most this long), and the fewest it takes octave by octave across them:
// below, each sample's octaves go to the basis in one block of their own
// (a march of one ray, as a shadow's, would else hand it blocks of one).
constexpr int kOctaveSamples = 256;
constexpr int kFewestAcrossSamples = 4;

// The basis value of octave i of the sample at place j of a chunk's order.
struct ChunkValues {
  const double *values;
  const int *offset;  // where octave i's values begin
  int j;
  double operator[](int i) const { return values[offset[i] + j]; }
};

// Samples a block's 3D kernel sums in lockstep, when their loops end alike.
constexpr int kSumLanes = 4;

// A block's 3D kernel octave by octave: of up to kOctaveSamples active
// samples at once, octave i of every sample that reads it (samples that read
// fewer octaves drop out; the chunk is ordered by how many each reads, most
// first) in one block call of the basis, each octave's points made from the
// one before for all of them together. Then emit(count, ks, values, end) for
// every active sample, in the chunk's order, in runs of kSumLanes samples
// whose OctaveEnd is end (or of one): samples ks[0 .. count - 1], values[q]
// those of ks[q].
template <class F, class Emit>
void OctavesAcrossSamples(const F &f, Noise *basis, const double *counts, const Vec4d *at, const FunContext *ctx, int n,
                          Emit emit) {
  MemStack &stack = globalCore->memStack;
  Vec3d *const pts = PushArray<Vec3d>(kOctaveSamples);
  double *const values = PushArray<double>(kOctaveSamples * kMaxOctavePoints);
  int sample[kOctaveSamples], end[kOctaveSamples], read[kOctaveSamples], place[kOctaveSamples];
  int sampleAt[kOctaveSamples], endAt[kOctaveSamples];  // by place
  int tally[kMaxOctavePoints + 1], next[kMaxOctavePoints + 1], offset[kMaxOctavePoints + 1];
  for (int k = 0; k < n;) {
    int m = 0;
    for (; k < n && m < kOctaveSamples; ++k) {
      if (!ctx[k].active) continue;
      sample[m] = k;
      end[m] = OctaveEnd(F::kFirstOctave, counts[k]);
      read[m] = F::Values3D(counts[k], end[m]);
      ++m;
    }
    // Ordered by a counting sort, most values first: the readers of octave i
    // are then the first offset[i + 1] - offset[i] samples of the order.
    for (int v = 0; v <= kMaxOctavePoints; ++v) tally[v] = 0;
    for (int j = 0; j < m; ++j) ++tally[read[j]];
    int most = 0, readers = 0;
    for (int v = kMaxOctavePoints; v >= 0; --v) {
      if (tally[v] && !most) most = v;
      next[v] = readers;
      readers += tally[v];
    }
    offset[0] = 0;
    readers = m;
    for (int i = 0; i < most; ++i) {
      readers -= tally[i];  // those that read only i values leave
      offset[i + 1] = offset[i] + readers;
    }
    for (int j = 0; j < m; ++j) {
      place[j] = next[read[j]]++;
      sampleAt[place[j]] = sample[j];
      endAt[place[j]] = end[j];
      const Vec4d &p = at[sample[j]];
      pts[place[j]] = Vec3d(p.x, p.y, p.z);
    }
    for (int i = 0; i < most; ++i) {
      const int count = offset[i + 1] - offset[i];
      if (i > 0) NextOctavePoints<F::kTurnedOctaves>(pts, count, f.lacunarity);
      basis->EvalBlock(pts, count, values + offset[i]);
    }
    for (int j = 0; j < m;) {
      int count = 1;
      if (j + kSumLanes <= m) {
        while (count < kSumLanes && endAt[j + count] == endAt[j]) ++count;
        if (count < kSumLanes) count = 1;
      }
      ChunkValues lanes[kSumLanes];
      for (int q = 0; q < count; ++q) lanes[q] = ChunkValues{values, offset, j + q};
      emit(count, sampleAt + j, lanes, endAt[j]);
      j += count;
    }
  }
  stack.Pop();  // values
  stack.Pop();  // pts
}

// A block's per-sample inputs: each read once for the block by its
// parameter's block getter (BlockInput), in this order.
template <class F>
struct BlockInputs {
  static constexpr int kExtras = static_cast<int>(F::kExtraParams.size());
  // Every array that Push pushes: Pop takes them off again.
  static constexpr int kArrays = 6 + kExtras;
  BlockInput<Vec4d> pos, largest, smallest, offset;
  BlockInput<double> scale, detail, extras[4];

  void Push(int n) {
    pos.Push(n);
    largest.Push(n);
    smallest.Push(n);
    offset.Push(n);
    scale.Push(n);
    detail.Push(n);
    for (int k = 0; k < kExtras; ++k) extras[k].Push(n);
  }
  void Fill(F &f, FunContext *ctx, int columns, int rows, int n) {
    pos.Fill(f.params[kPosition], &Param::SIMDGetVec4d, ctx, columns, rows, n);
    largest.Fill(f.params[kLargest], &Param::SIMDGetVec4d, ctx, columns, rows, n);
    smallest.Fill(f.params[kSmallest], &Param::SIMDGetVec4d, ctx, columns, rows, n);
    offset.Fill(f.params[kOffset], &Param::SIMDGetVec4d, ctx, columns, rows, n);
    scale.Fill(f.params[kScale], &Param::SIMDGetDouble, ctx, columns, rows, n);
    detail.Fill(f.params[kDetail], &Param::SIMDGetDouble, ctx, columns, rows, n);
    for (int k = 0; k < kExtras; ++k)
      extras[k].Fill(f.params[F::kExtraParams[k]], &Param::SIMDGetDouble, ctx, columns, rows, n);
  }
  void Pop() {
    for (int k = 0; k < kArrays; ++k) globalCore->memStack.Pop();
  }
};

// The features held to the domain (the largest corrected beyond it, the
// smallest corrected or trimmed as the class does), then the evaluation
// positions of the active samples, in place of their positions.
template <class F>
inline Vec4d *BlockPositions(const F &f, BlockInputs<F> &in, const FunContext *ctx, int n) {
  const int d = f.domain;
  for (int k = 0, e = in.largest.Distinct(n); k < e; ++k) DomainCorrect(in.largest[k], d);
  for (int k = 0, e = in.smallest.Distinct(n); k < e; ++k) {
    if (F::kBlockCorrectsSmallest)
      DomainCorrect(in.smallest[k], d);
    else
      DomainTrim(in.smallest[k], d);
  }
  Vec4d *const at = in.pos.Array();
  EvaluationPositions(d, in.pos, in.largest, in.offset, ctx, n, at);
  return at;
}

// What the octave counts of a block's samples share. Feature sizes the same
// at every sample give one base scale and one cap.
struct BlockCountRule {
  bool fixed;
  double logLacunarity;
  double fixedSpacing;
  bool sameLargest;
  bool sameFeatures;
  double sharedScale = 0.0;
  double sharedCap = 0.0;
  bool sharedCapped = false;
  // The count of a sample depends on its spacing and detail alone when the
  // cap is shared (or not applied).
  bool countKept;
};

template <class F>
inline BlockCountRule BlockCountRuleOf(F &f, BlockInputs<F> &in, int n) {
  const int d = f.domain;
  BlockCountRule r;
  r.fixed = f.fixedOctaves != 0;
  r.logLacunarity = f.logLacunarity;
  r.fixedSpacing = globalCore->fixedSampleSpacing;
  r.sameLargest = in.largest.Same();
  r.sameFeatures = r.sameLargest && in.smallest.Same();
  if (n > 0 && r.sameLargest) {
    double l[4];
    ToArray(in.largest[0], l);
    r.sharedScale = BaseFrequency(l, d);
  }
  if (n > 0 && r.sameFeatures && !r.fixed) {
    double s[4];
    ToArray(in.smallest[0], s);
    r.sharedCapped = SquaredLength(s) > kFeatureEpsilon;
    if (r.sharedCapped) r.sharedCap = -f.cache.limitLog(r.sharedScale * LargestOf(s, d)) / r.logLacunarity;
  }
  r.countKept = r.fixed || r.sameFeatures;
  return r;
}

// The spacing of the active sample k at (i, j), measured to its nearest
// active grid neighbour. An edge between two active samples is measured
// once, by the first of them (toRight: from the sample before; toBelow[i]:
// the edge to the row below, measured on the row above), and only when one
// of the two measures its spacing among its neighbours: a sample whose
// context carries its own spacing never reads its edges, and gets 0.
inline double NeighbourSpacing(const Vec4d *at, const FunContext *ctx, int columns, int rows, int i, int j,
                               double &toRight, double *toBelow) {
  const int k = j * columns + i;
  const bool own = ctx[k].ownSpacing != 0;
  const bool right = i + 1 < columns && ctx[k + 1].active;
  const bool below = j + 1 < rows && ctx[k + columns].active;
  const double left = toRight, above = toBelow[i];
  if (right && !(own && ctx[k + 1].ownSpacing)) toRight = (at[k + 1] - at[k]).Length();
  if (below && !(own && ctx[k + columns].ownSpacing)) toBelow[i] = (at[k + columns] - at[k]).Length();
  double y = 0.0;
  if (!own) {
    auto take = [&y](double dist) {
      if (dist > 0 && std::isfinite(dist) && (y == 0 || dist < y)) y = dist;
    };
    if (i > 0 && ctx[k - 1].active) take(left);
    if (right) take(toRight);
    if (j > 0 && ctx[k - columns].active) take(above);
    if (below) take(toBelow[i]);
  }
  return y;
}

// The octave count of sample k from its spacing y (0: none), its detail dk
// and the detail offset of its spacing, held below the cap of its features.
template <class F>
inline double BlockSampleCount(F &f, const BlockCountRule &r, BlockInputs<F> &in, int k, double m, double y, double dk,
                               double detailOffset) {
  double octaves = y == 0.0 ? 0.0 : -f.cache.spacingLog(y) / r.logLacunarity + dk + detailOffset;
  if (!r.fixed) {
    bool capped = r.sharedCapped;
    double cap = r.sharedCap;
    if (!r.sameFeatures) {
      double s[4];
      ToArray(in.smallest[k], s);
      capped = SquaredLength(s) > kFeatureEpsilon;
      if (capped) cap = -f.cache.limitLog(m * LargestOf(s, f.domain)) / r.logLacunarity;
    }
    if (capped && octaves > cap) octaves = cap;
  }
  return RemapAndBound(octaves);
}

// The octave counts of the active samples, each in place of its sample's
// "Detail" (the array detail's getter filled), so that the kernels then do
// nothing but run.
template <class F>
inline double *BlockOctaveCounts(F &f, BlockInputs<F> &in, const Vec4d *at, const FunContext *ctx, int columns,
                                 int rows, int n) {
  const int d = f.domain;
  const BlockCountRule r = BlockCountRuleOf(f, in, n);
  LastCount last;  // along a row of equal spacings and details the count is the same
  double *const counts = in.detail.Array();
  double *toBelow = PushArray<double>(columns);
  for (int j = 0; j < rows; ++j) {
    double toRight = 0.0;
    for (int i = 0; i < columns; ++i) {
      const int k = j * columns + i;
      if (!ctx[k].active) continue;
      double l[4];
      double m = r.sharedScale;
      if (!r.sameLargest) {
        ToArray(in.largest[k], l);
        m = BaseFrequency(l, d);
      }
      // The reference spacing stands for every spacing, a context's own too.
      double y = r.fixed ? m * r.fixedSpacing : NeighbourSpacing(at, ctx, columns, rows, i, j, toRight, toBelow);
      // A sample whose context carries its own spacing, or one with no
      // neighbour to measure (a block of one), takes its context's spacing,
      // as a point does; the block's detail offset belongs to measured
      // spacings only.
      double detailOffset = F::kBlockDetailOffset;
      if (y == 0.0 && !r.fixed && ctx[k].dP > 0.0 && std::isfinite(ctx[k].dP)) {
        y = m * ctx[k].dP;
        detailOffset = 0.0;
      }
      const double dk = in.detail[k];
      if (r.countKept && last.Has(y, dk, detailOffset)) {
        counts[k] = last.Value();
        continue;
      }
      counts[k] = BlockSampleCount(f, r, in, k, m, y, dk, detailOffset);
      if (r.countKept) last.Keep(y, dk, detailOffset, counts[k]);
    }
  }
  globalCore->memStack.Pop();  // toBelow
  return counts;
}

// The extras the kernels are given: those of the first sample when they are
// the same at every sample, else zeros until a sample's are loaded.
template <class F>
struct BlockExtras {
  bool same = true;
  double e[4] = {0, 0, 0, 0};

  BlockExtras(BlockInputs<F> &in, int n) {
    for (int x = 0; x < BlockInputs<F>::kExtras; ++x) same = same && in.extras[x].Same();
    if (same && n > 0)
      for (int x = 0; x < BlockInputs<F>::kExtras; ++x) e[x] = in.extras[x][0];
  }
  // Sample k's extras into e; false when they are the same at every sample.
  bool Load(BlockInputs<F> &in, int k) {
    if (same) return false;
    for (int x = 0; x < BlockInputs<F>::kExtras; ++x) e[x] = in.extras[x][k];
    return true;
  }
};

// The 3D kernel of a block of doubles, octave by octave across the block's
// samples, the sums in lockstep by kSumLanes where their loops end alike.
template <class F>
inline void Sums3DAcrossSamples(F &f, Noise *basis, double *out, BlockInputs<F> &in, const Vec4d *at,
                                const double *counts, const FunContext *ctx, int n) {
  BlockExtras<F> extras(in, n);
  f.basis = basis;
  f.SetExtras(extras.e);
  OctavesAcrossSamples(f, basis, counts, at, ctx, n, [&](int count, const int *ks, const ChunkValues *values, int end) {
    double o[kSumLanes], r[kSumLanes];
    if (count == kSumLanes && extras.same) {
      for (int q = 0; q < kSumLanes; ++q) o[q] = counts[ks[q]];
      f.template Sums3DOf<kSumLanes>(values, o, end, r);
      for (int q = 0; q < kSumLanes; ++q) out[ks[q]] = r[q] * in.scale[ks[q]];
      return;
    }
    for (int q = 0; q < count; ++q) {
      const int k = ks[q];
      if (extras.Load(in, k)) f.SetExtras(extras.e);
      f.template Sums3DOf<1>(values + q, counts + k, end, r);
      out[k] = r[0] * in.scale[k];
    }
  });
  // The count kept is that of the last active sample, as a loop over them leaves it.
  for (int k = n - 1; k >= 0; --k)
    if (ctx[k].active) {
      f.octaves = counts[k];
      break;
    }
  for (int k = 0; k < n; ++k)
    if (!ctx[k].active) out[k] = 0.0;
}

// The kernel run per sample and component.
template <class F, class T>
inline void KernelsSampleBySample(F &f, Noise *basis, T *out, BlockInputs<F> &in, const Vec4d *at, const double *counts,
                                  const FunContext *ctx, int n) {
  constexpr int N = Components<T>::value;
  const int wanted = (N == 4 && !F::kBlockVec4AllComponents) ? f.domain : N;
  BlockExtras<F> extras(in, n);
  for (int k = 0; k < n; ++k) {
    double v[4] = {0, 0, 0, 0};
    if (ctx[k].active) {
      f.octaves = counts[k];
      f.basis = basis;
      if (basis) {
        extras.Load(in, k);
        f.SetExtras(extras.e);
        RunComponents(f, at[k], N, wanted, F::kBlockShift2, v);
        const double sk = in.scale[k];
        for (int c = 0; c < N; ++c) v[c] *= sk;
      }
    }
    StoreResult(out[k], v);
  }
}

// Whether a block of doubles takes the 3D kernel across its samples: a 3D
// basis and domain, and at least kFewestAcrossSamples active samples.
template <class F, class T>
inline bool AcrossSamples(const F &f, Noise *basis, const FunContext *ctx, int n) {
  if constexpr (Components<T>::value != 1) {
    return false;
  } else {
    if (f.domain != 3 || !basis || f.kernel != F::KernelFor(3)) return false;
    int active = 0;
    for (int k = 0; k < n && active < kFewestAcrossSamples; ++k) active += ctx[k].active ? 1 : 0;
    return active >= kFewestAcrossSamples;
  }
}

// All but the inputs: positions, octave counts, then the kernels.
template <class F, class T>
__attribute__((noinline)) void BlockFromInputs(F &f, T *out, BlockInputs<F> &in, FunContext *ctx, int columns, int rows,
                                               int n) {
  const Vec4d *const at = BlockPositions(f, in, ctx, n);
  const double *const counts = BlockOctaveCounts(f, in, at, ctx, columns, rows, n);
  Noise *const basis = BasisOf(f, f.cache);
  if constexpr (Components<T>::value == 1) {
    if (AcrossSamples<F, T>(f, basis, ctx, n)) {
      Sums3DAcrossSamples(f, basis, out, in, at, counts, ctx, n);
      in.Pop();
      return;
    }
  }
  KernelsSampleBySample(f, basis, out, in, at, counts, ctx, n);
  in.Pop();
}

// A block of samples (SIMDEval of double and the vectors). The inputs are
// read here, the rest out of line: a chain of fractals driving one another
// nests this frame once per link, so it holds no more than the inputs.
template <class F, class T>
void BlockEval(F &f, T *out, FunContext *ctx, int columns, int rows) {
  int n = 0;
  if (!BlockCount(columns, rows, n)) return;
  BlockInputs<F> in;
  in.Push(n);
  in.Fill(f, ctx, columns, rows, n);
  BlockFromInputs(f, out, in, ctx, columns, rows, n);
}

// The other result types come from the object's own double, Vec3d or Vec4d block.
template <class Src, class F, class Dst, class Conv>
void BlockVia(F &f, Dst *out, FunContext *ctx, int columns, int rows, Conv conv) {
  int n = 0;
  if (!BlockCount(columns, rows, n)) return;
  Src *tmp = PushArray<Src>(n);
  static_cast<Function &>(f).SIMDEval(tmp, ctx, columns, rows);
  for (int k = 0; k < n; ++k) conv(tmp[k], out[k]);
  globalCore->memStack.Pop();
}

inline void ToInt(const double &v, int &o) { o = paramconv::Trunc(v); }
inline void ToText(const double &v, std::string &o) { Converter::convert(v, o); }
inline void ToQuaternion(const Vec4d &v, Quaternion &o) { o = Quaternion(v.x, v.y, v.z, v.w); }
inline void ToColor(const Vec3d &v, Color &o) { o = Color(v.x, v.y, v.z); }
inline void ToColorA(const Vec4d &v, ColorA &o) { o = ColorA(v.x, v.y, v.z, v.w); }

}  // namespace domainfrac

// The eighteen evaluation overrides, the same in every class.
#define DOMAINFRAC_EVALUATIONS(Class)                                                                            \
  void Class::Eval(double &o, FunContext *c) { domainfrac::PointEval(*this, o, c); }                             \
  void Class::Eval(Vec2d &o, FunContext *c) { domainfrac::PointEval(*this, o, c); }                              \
  void Class::Eval(Vec3d &o, FunContext *c) { domainfrac::PointEval(*this, o, c); }                              \
  void Class::Eval(Vec4d &o, FunContext *c) { domainfrac::PointEval(*this, o, c); }                              \
  void Class::Eval(int &o, FunContext *c) {                                                                      \
    double v = 0;                                                                                                \
    Eval(v, c);                                                                                                  \
    domainfrac::ToInt(v, o);                                                                                     \
  }                                                                                                              \
  void Class::Eval(std::string &o, FunContext *c) {                                                              \
    double v = 0;                                                                                                \
    Eval(v, c);                                                                                                  \
    domainfrac::ToText(v, o);                                                                                    \
  }                                                                                                              \
  void Class::Eval(Quaternion &o, FunContext *c) {                                                               \
    Vec4d v;                                                                                                     \
    Eval(v, c);                                                                                                  \
    domainfrac::ToQuaternion(v, o);                                                                              \
  }                                                                                                              \
  void Class::Eval(Color &o, FunContext *c) {                                                                    \
    Vec3d v;                                                                                                     \
    Eval(v, c);                                                                                                  \
    domainfrac::ToColor(v, o);                                                                                   \
  }                                                                                                              \
  void Class::Eval(ColorA &o, FunContext *c) {                                                                   \
    Vec4d v;                                                                                                     \
    Eval(v, c);                                                                                                  \
    domainfrac::ToColorA(v, o);                                                                                  \
  }                                                                                                              \
  void Class::SIMDEval(double *o, FunContext *c, int nx, int ny) { domainfrac::BlockEval(*this, o, c, nx, ny); } \
  void Class::SIMDEval(Vec2d *o, FunContext *c, int nx, int ny) { domainfrac::BlockEval(*this, o, c, nx, ny); }  \
  void Class::SIMDEval(Vec3d *o, FunContext *c, int nx, int ny) { domainfrac::BlockEval(*this, o, c, nx, ny); }  \
  void Class::SIMDEval(Vec4d *o, FunContext *c, int nx, int ny) { domainfrac::BlockEval(*this, o, c, nx, ny); }  \
  void Class::SIMDEval(int *o, FunContext *c, int nx, int ny) {                                                  \
    domainfrac::BlockVia<double>(*this, o, c, nx, ny, domainfrac::ToInt);                                        \
  }                                                                                                              \
  void Class::SIMDEval(std::string *o, FunContext *c, int nx, int ny) {                                          \
    domainfrac::BlockVia<double>(*this, o, c, nx, ny, domainfrac::ToText);                                       \
  }                                                                                                              \
  void Class::SIMDEval(Quaternion *o, FunContext *c, int nx, int ny) {                                           \
    domainfrac::BlockVia<Vec4d>(*this, o, c, nx, ny, domainfrac::ToQuaternion);                                  \
  }                                                                                                              \
  void Class::SIMDEval(Color *o, FunContext *c, int nx, int ny) {                                                \
    domainfrac::BlockVia<Vec3d>(*this, o, c, nx, ny, domainfrac::ToColor);                                       \
  }                                                                                                              \
  void Class::SIMDEval(ColorA *o, FunContext *c, int nx, int ny) {                                               \
    domainfrac::BlockVia<Vec4d>(*this, o, c, nx, ny, domainfrac::ToColorA);                                      \
  }

// The declarations that go with DOMAINFRAC_EVALUATIONS.
// The frame's overrides and members of every class, each handing the class
// to the frame's helpers (the class stays a direct Function). The class gives
// its members, KernelFor and kTraceOffset (what RebuildDomainParameters takes
// as traceOffset on a domain change).
#define DOMAINFRAC_FRAME_DECLS                                                                     \
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }                                           \
  std::string Category() override { return "Fractals"; }                                           \
  int IsValidGenerator() override { return 1; }                                                    \
  int Load(VaskInputStream &in) override { return domainfrac::LoadFrame(*this, in); }              \
  void Update(int index, FunContext *ctx) override {                                               \
    domainfrac::UpdateFrame(*this, index, ctx);                                                    \
    Function::Update(index, ctx);                                                                  \
  }                                                                                                \
  void CreateDefaultParameter(int index, PTYPE type) override {                                    \
    domainfrac::CreateDomainParameter(*this, index, type);                                         \
  }                                                                                                \
  void SubPlugType(int, TList<OTYPE> &types) override { types.Add(OTYPE_NOISE); }                  \
  void InitExpArray() { domainfrac::InitWeights(lacunarity, roughness, logLacunarity, expArray); } \
  void UpdateDomainParameters() {                                                                  \
    kernel = KernelFor(domain);                                                                    \
    domainfrac::RebuildDomainParameters(*this, domain, kTraceOffset);                              \
  }                                                                                                \
  void DomainCorrect(Vec4d &v, int d) { domainfrac::DomainCorrect(v, d); }                         \
  void DomainTrim(Vec4d &v, int d) { domainfrac::DomainTrim(v, d); }

#define DOMAINFRAC_EVALUATION_DECLS                                     \
  void Eval(int &o, FunContext *c) override;                            \
  void Eval(double &o, FunContext *c) override;                         \
  void Eval(Vec2d &o, FunContext *c) override;                          \
  void Eval(Vec3d &o, FunContext *c) override;                          \
  void Eval(Vec4d &o, FunContext *c) override;                          \
  void Eval(Quaternion &o, FunContext *c) override;                     \
  void Eval(Color &o, FunContext *c) override;                          \
  void Eval(ColorA &o, FunContext *c) override;                         \
  void Eval(std::string &o, FunContext *c) override;                    \
  void SIMDEval(int *o, FunContext *c, int nx, int ny) override;        \
  void SIMDEval(double *o, FunContext *c, int nx, int ny) override;     \
  void SIMDEval(Vec2d *o, FunContext *c, int nx, int ny) override;      \
  void SIMDEval(Vec3d *o, FunContext *c, int nx, int ny) override;      \
  void SIMDEval(Vec4d *o, FunContext *c, int nx, int ny) override;      \
  void SIMDEval(Quaternion *o, FunContext *c, int nx, int ny) override; \
  void SIMDEval(Color *o, FunContext *c, int nx, int ny) override;      \
  void SIMDEval(ColorA *o, FunContext *c, int nx, int ny) override;     \
  void SIMDEval(std::string *o, FunContext *c, int nx, int ny) override;
