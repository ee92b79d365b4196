#pragma once
// Checks a bound of a value over a region against the value itself: points
// drawn uniformly in the ball must lie in the interval, random pairs of
// points at the sample spacing (and some across the whole ball) must change
// no faster than the rate, and one point at two spacings of the region no
// more than the spread. A vector is checked whole: each component in its
// interval, the vector's change against the rate. The ball has one to four dimensions, so the noise
// bases' bounds are checked with it as well as the nodes'.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include "Function.h"
#include "ValueBound.h"
#include "Vectors.h"

class BoundSampler {
 public:
  // The value at a point (its first `dimensions` coordinates) and spacing.
  using Value = std::function<double(const double *point, double spacing)>;
  // A vector value: its components into out.
  using Vector = std::function<void(const double *point, double spacing, double *out)>;

  struct Region {
    int dimensions = 3;
    double centre[4] = {0, 0, 0, 0};
    double radius = 1;
    double spacingLo = 0, spacingHi = 0;
    // Values this far (relative, and absolute below 1) past the bound are
    // rounding, not faults: the value's own arithmetic's (a float's 1e-7).
    double rounding = 1e-9;
  };

  struct Found {
    int outside = 0;      // components outside their intervals
    int faster = 0;       // pairs that change faster than the rate
    int spreadOver = 0;   // points that two spacings move farther than the spread
    double steepest = 0;  // the largest |v(a) - v(b)| / |a - b| seen
    std::string first;    // the first fault seen
    bool known = true;    // of CheckNode: the node gave a bound
    ValueBound bound;     // the bound checked
    bool Holds() const { return known && outside == 0 && faster == 0 && spreadOver == 0; }
  };

  static Region Ball(const Vec3d &centre, double radius, double spacingLo, double spacingHi) {
    Region r;
    r.centre[0] = centre.x;
    r.centre[1] = centre.y;
    r.centre[2] = centre.z;
    r.radius = radius;
    r.spacingLo = spacingLo;
    r.spacingHi = spacingHi;
    return r;
  }

  // `pairs` pairs of points: each component in its interval, the vector
  // (Euclidean) changing no faster than the rate; a rate or a spread that
  // is not finite is not checked.
  static Found Check(const Vector &value, const Region &region, const ValueBound &b, int pairs = 10000,
                     unsigned seed = 1) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Found f;
    f.bound = b;
    const int n = b.components;
    auto spacing = [&] { return region.spacingLo + (region.spacingHi - region.spacingLo) * unit(rng); };
    auto slack = [&region](double v) { return region.rounding * (1.0 + std::fabs(v)); };
    auto apart = [n](const double *u, const double *v) {
      double s = 0.0;
      for (int i = 0; i < n; ++i) s += (u[i] - v[i]) * (u[i] - v[i]);
      return std::sqrt(s);
    };
    auto size = [n](const double *u) {
      double s = 0.0;
      for (int i = 0; i < n; ++i) s = std::max(s, std::fabs(u[i]));
      return s;
    };
    for (int k = 0; k < pairs; ++k) {
      double a[4], p[4];
      InBall(region, region.radius, region.centre, rng, a);
      const double s = spacing();
      // Three pairs in four within the spacing of each other, the rest anywhere in the ball.
      if (k % 4 != 3) {
        do InBall(region, std::max(s, 1e-12) * unit(rng), a, rng, p);
        while (Distance(region, p, region.centre) > region.radius);
      } else {
        InBall(region, region.radius, region.centre, rng, p);
      }
      double va[4] = {0, 0, 0, 0}, vp[4] = {0, 0, 0, 0};
      value(a, s, va);
      value(p, s, vp);
      for (const double *v : {va, vp}) {
        for (int i = 0; i < n; ++i) {
          if (!(v[i] >= b.lo[i] - slack(b.lo[i]) && v[i] <= b.hi[i] + slack(b.hi[i]))) {
            Note(f, ++f.outside, "component %d: %.17g outside [%.17g, %.17g]", i, v[i], b.lo[i], b.hi[i]);
          }
        }
      }
      const double d = Distance(region, a, p);
      if (d > 0.0) {
        const double change = apart(va, vp);
        f.steepest = std::max(f.steepest, change / d);
        if (std::isfinite(b.rate) && !(change <= b.rate * d + slack(b.rate * d) + slack(size(va)) + slack(size(vp)))) {
          Note(f, ++f.faster, "change %.17g over %.17g beyond the rate %.17g", change, d, b.rate);
        }
      }
      if (std::isfinite(b.spread)) {
        double other[4] = {0, 0, 0, 0};
        value(a, spacing(), other);
        if (!(apart(other, va) <= b.spread + slack(size(va)) + slack(size(other)))) {
          Note(f, ++f.spreadOver, "spacings move it %.17g beyond the spread %.17g", apart(other, va), b.spread);
        }
      }
    }
    return f;
  }

  // A number's bound.
  static Found Check(const Value &value, const Region &region, const Bounded &b, int pairs = 10000, unsigned seed = 1) {
    ValueBound v;
    v.components = 1;
    v.lo[0] = b.lo;
    v.hi[0] = b.hi;
    v.rate = b.rate;
    v.spread = b.spread;
    return Check([&value](const double *p, double s, double *out) { out[0] = value(p, s); }, region, v, pairs, seed);
  }

  // f asked in `components` numbers, at a copy of `at` with its point (its
  // basis point while one is set) and spacing set.
  static Vector Of(Function &f, const FunContext &at, int components) {
    return [&f, at, components](const double *p, double spacing, double *v) {
      FunContext c = at;
      (c.basisPointSet ? c.basisPoint : c.point) = Vec3d(p[0], p[1], p[2]);
      c.dP = spacing;
      switch (components) {
        case 1:
          f.Eval(v[0], &c);
          break;
        case 2: {
          Vec2d w;
          f.Eval(w, &c);
          v[0] = w.x, v[1] = w.y;
          break;
        }
        case 3: {
          Vec3d w;
          f.Eval(w, &c);
          v[0] = w.x, v[1] = w.y, v[2] = w.z;
          break;
        }
        default: {
          Vec4d w;
          f.Eval(w, &c);
          v[0] = w.x, v[1] = w.y, v[2] = w.z, v[3] = w.w;
        }
      }
    };
  }

  // f's bound in `components` numbers over the ball of `radius` around the
  // sample `at` (its point, or basis point, and its spacing at.dP) at
  // spacings spacingLo to spacingHi; known is false, and nothing sampled,
  // where f gives no bound.
  static Found CheckNode(Function &f, const FunContext &at, double radius, double spacingLo, double spacingHi,
                         int components, int pairs = 10000) {
    FunContext ctx = at;
    BoundRegion region{&ctx, radius, spacingLo, spacingHi};
    ValueBound b;
    f.Bound(region, components, b);
    Found found;
    if (!b.Known() || b.components != components) {
      found.known = false;
      found.first = "no bound";
      return found;
    }
    const Vec3d centre = at.basisPointSet ? at.basisPoint : at.point;
    return Check(Of(f, at, components), Ball(centre, radius, spacingLo, spacingHi), b, pairs);
  }

 private:
  static double Distance(const Region &r, const double *a, const double *b) {
    double s = 0.0;
    for (int i = 0; i < r.dimensions; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(s);
  }
  // Uniform in the ball of `radius` around `centre`.
  static void InBall(const Region &r, double radius, const double *centre, std::mt19937_64 &rng, double *out) {
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double g[4] = {0, 0, 0, 0}, len = 0.0;
    while (!(len > 0.0)) {
      len = 0.0;
      for (int i = 0; i < r.dimensions; ++i) {
        g[i] = normal(rng);
        len += g[i] * g[i];
      }
      len = std::sqrt(len);
    }
    const double reach = radius * std::pow(unit(rng), 1.0 / r.dimensions);
    for (int i = 0; i < 4; ++i) out[i] = i < r.dimensions ? centre[i] + g[i] / len * reach : centre[i];
  }
  template <class... A>
  static void Note(Found &f, int count, const char *format, A... args) {
    if (count != 1 || !f.first.empty()) return;
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    f.first = text;
  }
};
