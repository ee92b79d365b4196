/*
 * Computes the expected value of a fractal kernel one octave at a time, from a position, a domain
 * of 1 to 4, an octave count and a table of weights. Each sum takes the first d coordinates,
 * evaluates TestNoise there, moves the position on with Next and repeats while i < count - 1; what
 * is left of the count then scales a last octave. The sums differ mainly in how one octave sets
 * the weight of the next, so the order of evaluating, weighting and moving on matters. Nothing is
 * kept between calls.
 */
#pragma once
// The octave sums written out plainly from their definitions, to check the
// plug-in's kernels against.
#include <cmath>
#include <vector>
#include "TestNoise.h"

namespace ref {

// Coordinates beyond the domain are 0. q may hold at most four values, the size of c.
inline double Basis(const std::vector<double> &q) {
  double c[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < q.size(); ++i) c[i] = q[i];
  return TestNoise::Value(c[0], c[1], c[2], c[3]);
}

inline std::vector<double> First(const Vec4d &p, int d) {
  double c[4] = {p.x, p.y, p.z, p.w};
  return std::vector<double>(c, c + d);
}

// Scale by the lacunarity, then the one-radian turns of the tables.
inline void Next(std::vector<double> &q, double lac, bool rotate = true) {
  // The cosine and sine of 1, cut to nine decimals. Fuller values would shift later octaves by far
  // more than the 1e-14 the tests allow.
  const double c = 0.540302305, s = 0.841470984;
  for (double &v : q) v *= lac;
  if (!rotate || q.size() < 2) return;
  // The old x and y are copied because both turned values need them. From (1, 0) with a lacunarity
  // of 2, the position becomes (2, 0) and then (1.0806, -1.6829). In 3D and 4D each further turn
  // starts from the coordinate the last one produced.
  double x = q[0], y = q[1];
  q[0] = x * c + y * s;
  double t = y * c - x * s;
  if (q.size() == 2) {
    q[1] = t;
    return;
  }
  double z = q[2];
  q[1] = t * c + z * s;
  double u = z * c - t * s;
  if (q.size() == 3) {
    q[2] = u;
    return;
  }
  double w = q[3];
  q[2] = u * c + w * s;
  q[3] = w * c - u * s;
}

inline std::vector<double> Weights(double lac, double rough) {
  std::vector<double> w(64);
  // Roughness 1 gives h = 0 and equal weights, 0.375 gives h = 1 and 0 gives h = 4. With h = 1 and
  // a lacunarity of 2 the weights run 1, 0.5, 0.25.
  double h = 1.0 / (0.8 * rough + 0.2) - 1.0;
  for (int i = 0; i < 64; ++i) w[i] = i == 0 ? 1.0 : std::pow(lac, -i * h);
  return w;
}

inline double Mono(const Vec4d &p, int d, double oct, double lac, const std::vector<double> &w, double dc) {
  std::vector<double> q = First(p, d);
  double r = 0;
  int i = 0;
  // A count of 2.5 adds octaves 0 and 1 in full and then half of octave 2, whose other half is the
  // DC value. A count of 2 adds octave 0 only.
  while (static_cast<double>(i) < oct - 1) {
    r += Basis(q) * w[i];
    Next(q, lac);
    ++i;
  }
  double f = oct - std::trunc(oct);
  if (f != 0) r += (f * Basis(q) + (1 - f) * dc) * w[i];
  return r;
}

inline double Hetero(const Vec4d &p, int d, double oct, double lac, const std::vector<double> &w, double dc,
                     double sea) {
  std::vector<double> q = First(p, d);
  double r = Basis(q) - sea;
  if (oct <= 1) return oct * r + (1 - oct) * dc;
  Next(q, lac);
  int i = 1;
  while (static_cast<double>(i) < oct - 1) {
    // Each octave is scaled by the sum so far, so low places stay smooth, and a sum of 0 stays 0.
    r = r + r * (Basis(q) - sea) * w[i];
    Next(q, lac);
    ++i;
  }
  double f = oct - std::trunc(oct);
  if (f != 0) r = r + r * f * (Basis(q) - sea) * w[i];
  return r;
}

inline double C01(double v) { return v > 1 ? 1 : (v < 0 ? 0 : v); }
inline double C11(double v) { return v > 1 ? 1 : (v < -1 ? -1 : v); }

inline double Mountain(const Vec4d &p, int d, double oct, double lac, const std::vector<double> &w, double dc, double z,
                       double g) {
  std::vector<double> q = First(p, d);
  double s0 = Basis(q) - z;
  if (oct <= 1) return oct * s0 + (1 - oct) * dc;
  double r = s0;
  double W = C01(g * (0.5 * s0 + 0.5));
  Next(q, lac);
  int i = 1;
  while (static_cast<double>(i) < oct - 1) {
    double n = Basis(q);
    // The domains differ in what sets the next weight. With W = 0.5, g = 1, n - z = 0.6 and w[i] =
    // 0.45, 1D uses the scaled octave 0.135 and gets 0.5675; 3D multiplies the old weight by 0.8
    // and gets 0.4; 2D and 4D use the unscaled 0.3 and get 0.65.
    if (d == 1) {
      double S = W * w[i] * (n - z);
      r += S;
      W = C01(g * (0.5 * S + 0.5));
    } else if (d == 3) {
      double S = W * (n - z);
      r += S * w[i];
      W = C01(W * g * (0.5 * (n - z) + 0.5));
    } else {
      double S = W * (n - z);
      r += S * w[i];
      W = C01(g * (0.5 * S + 0.5));
    }
    Next(q, lac);
    ++i;
  }
  double f = oct - std::trunc(oct);
  if (f != 0) r += (Basis(q) - z) * W * f * w[i];
  return r;
}

inline double Multi(const Vec4d &p, int d, double oct, double lac, const std::vector<double> &w, double dc, double z,
                    double g, double k) {
  std::vector<double> q = First(p, d);
  double s0 = Basis(q) - z;
  if (oct <= 1) return oct * s0 + (1 - oct) * dc;
  double r = s0;
  double W = C11(g * s0 + k);
  Next(q, lac);
  int i = 1;
  while (static_cast<double>(i) < oct - 1) {
    double S = (Basis(q) - z) * w[i] * W;
    r += S;
    // The octave goes in already scaled by w[i] and by the old weight. The clamp reaches down to
    // -1, so a weight may be negative.
    W = C11(g * S + k);
    Next(q, lac);
    ++i;
  }
  double f = oct - std::trunc(oct);
  if (f != 0) r += (Basis(q) - z) * f * W * w[i];
  return r;
}

inline double NewMulti(const Vec4d &p, int d, double oct, double lac, const std::vector<double> &w, double dc, double z,
                       double g) {
  std::vector<double> q = First(p, d);
  double s = Basis(q) + z;
  double r = s;
  if (oct <= 1) return d == 4 ? oct * s : oct * s + (1 - oct) * dc;
  // 3D adds its last octave after the loop and in full, so any count above 1 gives at least two
  // octaves. Octave 1 takes w[1] here, but w[0] in the other domains.
  if (d == 3) {
    int i = 2;
    while (static_cast<double>(i) < oct - 1) {
      Next(q, lac, false);
      double W = C01(g * s);
      s = (Basis(q) + z) * W;
      r += s * w[i - 1];
      ++i;
    }
    Next(q, lac, false);
    double W = C01(g * s);
    return r + (Basis(q) + z) * W * w[i - 1];
  }
  int i = 1;
  while (static_cast<double>(i) < oct - 1) {
    Next(q, lac, false);
    // s is the last octave after its own weight but before w, so a small octave also damps those
    // that follow it.
    double W = C01(g * s);
    s = (Basis(q) + z) * W;
    r += s * w[i - 1];
    ++i;
  }
  double f = oct - std::trunc(oct);
  if (f > 0) {
    Next(q, lac, false);
    double W = C01(g * s);
    r += (Basis(q) + z) * W * f * w[i - 1];
  }
  return r;
}

}  // namespace ref
