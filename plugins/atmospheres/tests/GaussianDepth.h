#pragma once
// The optical depth of Gaussian radial air by quadrature, independent of the
// closed form: k times the integral of exp(-k^2 (|O + tD|^2 - Rs^2)) dt
// from t0 to t1 (D unit), by five-point Gauss-Legendre over equal panels.
#include <cmath>

#include "Vectors.h"

inline double NumericDepth(double k, double Rs, const Vec3d &O, const Vec3d &D, double t0, double t1,
                           int panels = 4000) {
  static const double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
  static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                              0.2369268850561891};
  const double h = (t1 - t0) / panels;
  double sum = 0.0;
  for (int p = 0; p < panels; ++p) {
    const double mid = t0 + (p + 0.5) * h;
    for (int i = 0; i < 5; ++i) {
      const double t = mid + 0.5 * h * x[i];
      const Vec3d r = O + D * t;
      // r^2 - Rs^2 as (r - Rs)(r + Rs), kept accurate near the sphere.
      const double len = r.Length();
      sum += w[i] * std::exp(-k * k * (len - Rs) * (len + Rs));
    }
  }
  return k * sum * 0.5 * h;
}
