#pragma once
// The double-faded lattice kernels (value, gradient and value/gradient
// corners) bounded over a box of positions: the kernel's gradient again, in
// interval arithmetic, cell by cell. Over the cell with fractions f in a box,
//   d n / d x_a = w'(f_a) (F1_a - F0_a) + G_a,
// F1_a - F0_a the blend over the other axes of the differences C_(c, a = 1)
// - C_(c, a = 0) of the corner values C_c = g_c . (f - c) + k_c (affine in
// f), G_a the blend of the corners' g_a. An affine form's range over the
// box is exact (its value at the centre and the half widths times
// |coefficients|); a blend (1 - t) X0 + t X1 with t = w(f_a) in [w(lo),
// w(hi)] (w rises) and intervals X0, X1 takes its extremes at an end of t;
// w' = S'(S(f)) S'(f) rises on [0, 1/2] to 9/4 and falls symmetrically. The
// gradient's bound is the length of the largest |d n / d x_a|; the range,
// the centre's value within that times the ball's radius. A box wider than
// kLargestHalf on an axis, or across the fold's mirror, is left to the
// kernel's global bound; one wholly beyond the mirror is its mirror image.
#include <algorithm>
#include <cmath>

#include "NValueGradient.h"

class LatticeLocal {
 public:
  static constexpr double kLargestHalf = 0.25;
  struct Span {
    double lo, hi;
  };

  // The weight w = S(S(f)) and the range of its slope over [lo, hi] in [0, 1].
  static double Weight(double f) { return NValueGradient::DoubleFade()(f); }
  static Span Slope(double lo, double hi);
  // The affine form of a corner: the gradient part's coefficients and the
  // constant, from its table entry.
  template <int N>
  static void Affine(const NValueGradient::GradientCorner &, const double *e, double *g, double &k) {
    for (int a = 0; a < N; ++a) g[a] = e[a];
    k = 0.0;
  }
  template <int N>
  static void Affine(const NValueGradient::ValueGradientCorner &, const double *e, double *g, double &k) {
    for (int a = 0; a < N; ++a) g[a] = e[a];
    k = 0.5 * e[4];
  }
  template <int N>
  static void Affine(const NValueGradient::ValueCorner &, const double *e, double *g, double &k) {
    for (int a = 0; a < N; ++a) g[a] = 0.0;
    k = e[4];
  }

  // Lattice<N, H, DoubleFade>(x, corner) times scale over the ball of the
  // largest half width around centre, bounded over the box x = centre +-
  // half (per axis, half >= 0): out.gradient a bound on its gradient's
  // length there, out.lo, out.hi its range. False when the box is left to
  // the global bound.
  template <int N, NPerlin::Hash H, class Corner>
  static bool Over(const double *centre, const double *half, const Corner &corner, double scale, NoiseBound &out);
  // A kernel's global bound over the ball of radius around a centre where
  // it is v: within the gradient bound times the radius of v.
  static NoiseBound Around(NoiseBound global, double v, double radius) {
    const double lo = std::max(global.lo, v - global.gradient * radius);
    const double hi = std::min(global.hi, v + global.gradient * radius);
    if (lo <= hi) {
      global.lo = lo;
      global.hi = hi;
    }
    global.centre = v;
    return global;
  }
  // Its position for Eval of `dimensions` coordinates (one number is the 2D
  // kernel at y = 1/2) as the kernel's argument types.
  template <class F>
  static double At(int dimensions, const double *c, F f) {
    switch (dimensions) {
      case 1:
        return f(Vec2d(c[0], 0.5));
      case 2:
        return f(Vec2d(c[0], c[1]));
      case 3:
        return f(Vec3d(c[0], c[1], c[2]));
      default:
        return f(Vec4d(c[0], c[1], c[2], c[3]));
    }
  }
  // Over the ball of radius around centre for Eval of `dimensions`
  // coordinates (one number is the 2D kernel at y = 1/2), with hash H3 in
  // 3D and the nested one otherwise.
  template <NPerlin::Hash H3, class Corner>
  static bool Near(int dimensions, const double *centre, double radius, const Corner &corner, double scale,
                   NoiseBound &out) {
    const double r[4] = {radius, dimensions == 1 ? 0.0 : radius, radius, radius};
    switch (dimensions) {
      case 1: {
        const double c[2] = {centre[0], 0.5};
        return Over<2, NPerlin::Hash::Nested>(c, r, corner, scale, out);
      }
      case 2:
        return Over<2, NPerlin::Hash::Nested>(centre, r, corner, scale, out);
      case 3:
        return Over<3, H3>(centre, r, corner, scale, out);
      case 4:
        return Over<4, NPerlin::Hash::Nested>(centre, r, corner, scale, out);
      default:
        return false;
    }
  }

 private:
  // The largest |d n / d x_a| over one cell: the corners' table indices h,
  // the fractions' box [lo, hi] per axis.
  template <int N, class Corner>
  static void Cell(const int (&h)[1 << N], const double *lo, const double *hi, const Corner &corner, double *slope);
  // The blend of 2^M intervals x (bit j of an index for the j-th axis) with
  // the weights' ranges [t0, t1] of those axes.
  template <int M>
  static Span Blend(const Span *x, const double *t0, const double *t1);
};

inline LatticeLocal::Span LatticeLocal::Slope(double lo, double hi) {
  auto slope = [](double f) {
    const double s = NValueGradient::DoubleFade::S(f);
    return 36.0 * s * (1.0 - s) * f * (1.0 - f);
  };
  const double a = slope(lo), b = slope(hi);
  return {std::min(a, b), lo <= 0.5 && hi >= 0.5 ? 2.25 : std::max(a, b)};
}

template <int M>
inline LatticeLocal::Span LatticeLocal::Blend(const Span *x, const double *t0, const double *t1) {
  Span v[1 << M];
  NPerlin::Unroll<(1 << M)>([&](auto i) { v[i] = x[i]; });
  NPerlin::Unroll<M>([&](auto j) {
    constexpr int step = 1 << decltype(j)::value;
    const double a0 = t0[j], a1 = t1[j];
    NPerlin::Unroll<(1 << M) / (2 * step)>([&](auto k) {
      constexpr int i = decltype(k)::value * 2 * step;
      // (1 - t) x0 + t x1 is linear in t and rises in x0 and x1.
      const Span &x0 = v[i], &x1 = v[i + step];
      const double lo0 = x0.lo + a0 * (x1.lo - x0.lo), lo1 = x0.lo + a1 * (x1.lo - x0.lo);
      const double hi0 = x0.hi + a0 * (x1.hi - x0.hi), hi1 = x0.hi + a1 * (x1.hi - x0.hi);
      v[i] = {std::min(lo0, lo1), std::max(hi0, hi1)};
    });
  });
  return v[0];
}

template <int N, class Corner>
__attribute__((flatten)) void LatticeLocal::Cell(const int (&h)[1 << N], const double *lo, const double *hi,
                                                 const Corner &corner, double *slope) {
  constexpr int kCorners = 1 << N, kHalf = kCorners / 2;
  double g[kCorners][N], k[kCorners];
  NPerlin::Unroll<kCorners>([&](auto c) { Affine<N>(corner, NValueGradient::gv[h[c]], g[c], k[c]); });
  double mid[N], hw[N], t0[N], t1[N];
  NPerlin::Unroll<N>([&](auto a) {
    mid[a] = 0.5 * (lo[a] + hi[a]);
    hw[a] = 0.5 * (hi[a] - lo[a]);
    t0[a] = Weight(lo[a]);
    t1[a] = Weight(hi[a]);
  });
  NPerlin::Unroll<N>([&](auto ka) {
    constexpr int a = decltype(ka)::value;
    // The other axes in order, and the differences across axis a.
    double o0[N], o1[N];
    NPerlin::Unroll<N - 1>([&](auto m) {
      constexpr int b = decltype(m)::value < a ? decltype(m)::value : decltype(m)::value + 1;
      o0[m] = t0[b];
      o1[m] = t1[b];
    });
    Span diff[kHalf], comp[kCorners];
    NPerlin::Unroll<kHalf>([&](auto kj) {
      constexpr int j = decltype(kj)::value;
      // Corner j of the face: its bits spread over the axes other than a.
      constexpr int low = (j & ((1 << a) - 1)) | ((j >> a) << (a + 1));
      constexpr int up = low | (1 << a);
      // C_up - C_low, the upper corner's offset along a being f_a - 1.
      double v = k[up] - k[low] - g[up][a], e = 0.0;
      NPerlin::Unroll<N>([&](auto kb) {
        constexpr int b = decltype(kb)::value;
        const double coef = g[up][b] - g[low][b];
        v += coef * (((low >> b) & 1) ? mid[b] - 1.0 : mid[b]);
        e += std::fabs(coef) * hw[b];
      });
      diff[j] = {v - e, v + e};
    });
    NPerlin::Unroll<kCorners>([&](auto c) { comp[c] = {g[c][a], g[c][a]}; });
    const Span d = Blend<N - 1>(diff, o0, o1);
    const Span ga = Blend<N>(comp, t0, t1);
    const Span w = Slope(lo[a], hi[a]);
    // w' >= 0 times the difference, plus the blended gradient component.
    const double top = std::max(w.hi * d.hi, w.lo * d.hi), bottom = std::min(w.hi * d.lo, w.lo * d.lo);
    slope[a] = std::max(std::fabs(top + ga.hi), std::fabs(bottom + ga.lo));
  });
}

template <int N, NPerlin::Hash H, class Corner>
bool LatticeLocal::Over(const double *centre, const double *half, const Corner &corner, double scale, NoiseBound &out) {
  NValueGradient::InitTables();
  // Past a quarter of a cell the blends gain little on the global bound
  // and the box may reach eight cells.
  for (int a = 0; a < N; ++a)
    if (!(half[a] <= kLargestHalf)) return false;
  // Per axis: the folded ends (Locate folds v + 16, mirroring below 0) and
  // the one or two cells between them.
  double v0[N], v1[N];
  int64_t first[N], count[N];
  for (int a = 0; a < N; ++a) {
    v0[a] = centre[a] - half[a] + 16.0;
    v1[a] = centre[a] + half[a] + 16.0;
    if (v1[a] < 0.0) {
      // Wholly below the mirror: the kernel there is its mirror image.
      const double t = -v0[a];
      v0[a] = -v1[a];
      v1[a] = t;
    }
    if (!(v0[a] > 0.0) || !(v1[a] < 2147483647.0) || !(half[a] >= 0.0)) return false;
    first[a] = static_cast<int64_t>(v0[a]);
    count[a] = static_cast<int64_t>(v1[a]) - first[a] + 1;
    if (count[a] > 2) return false;
  }
  double worst[N];
  for (int a = 0; a < N; ++a) worst[a] = 0.0;
  const int cells = 1 << N;  // the combinations of first and second cells
  for (int k = 0; k < cells; ++k) {
    NPerlin::Cell cell[N];
    double lo[N], hi[N];
    for (int a = 0; a < N; ++a) {
      // Bit a of k picks the second cell on a two-cell axis.
      const int64_t n = first[a] + (count[a] == 2 ? (k >> a) & 1 : 0);
      if (count[a] == 1 && ((k >> a) & 1)) goto next;
      cell[a].i0 = static_cast<int>(n & 0x1FF);
      cell[a].i1 = (cell[a].i0 + 1) & 0x1FF;
      lo[a] = std::max(v0[a], static_cast<double>(n)) - static_cast<double>(n);
      hi[a] = std::min(v1[a], static_cast<double>(n + 1)) - static_cast<double>(n);
    }
    {
      int h[1 << N];
      NPerlin::CornerIndices<N, H>(cell, h);
      double slope[N];
      Cell<N>(h, lo, hi, corner, slope);
      for (int a = 0; a < N; ++a) worst[a] = std::max(worst[a], slope[a]);
    }
  next:;
  }
  double g2 = 0.0;
  for (int a = 0; a < N; ++a) g2 += worst[a] * worst[a];
  const double s = std::fabs(scale), gradient = std::sqrt(g2);
  // No point of the ball of the largest half width lies farther from the
  // centre's value than the gradient's bound over the box times that.
  double pos[N], reach = 0.0;
  for (int a = 0; a < N; ++a) {
    pos[a] = centre[a];
    reach = std::max(reach, half[a]);
  }
  const double v = NValueGradient::Lattice<N, H, NValueGradient::DoubleFade>(pos, corner);
  const double lowest = v - gradient * reach, highest = v + gradient * reach;
  out.lo = std::min(scale * lowest, scale * highest);
  out.hi = std::max(scale * lowest, scale * highest);
  out.gradient = s * gradient;
  out.centre = scale * v;
  return std::isfinite(out.lo) && std::isfinite(out.hi) && std::isfinite(out.gradient);
}
