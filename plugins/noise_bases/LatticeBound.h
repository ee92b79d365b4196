#pragma once
// What the lattice bases' kernels can give (NoiseBound), worked out from the
// kernel's corners and weights; the bases answer Bounds with these.
//
// A lattice kernel is n(x) = sum_c W_c C_c over the 2^N corners c of x's cell,
// with W_c = prod_a (c_a ? w(f_a) : 1 - w(f_a)) of the fractions f and an
// axis weight w. The W_c are the probabilities of N independent choices, so
// sum_c W_c = 1 and sum_c grad W_c = 0. For a unit vector u,
//   grad n . u = sum_c W_c L_c C_c + sum_c W_c (grad C_c . u),
//   L_c = sum_a u_a d/dx_a ln W_c, whose terms are d ln w = w'/w on a corner's
//   upper side and -w'/(1 - w) on its lower side: independent, mean 0 and
//   variance k(f) = w'^2 / (w (1 - w)). Cauchy-Schwarz gives
//   |sum_c W_c L_c C_c| <= sqrt(max k) sqrt(sum_c W_c C_c^2).
// The double fade w = S(S(f)), S(t) = t^2 (3 - 2t): with t = f (1 - f),
//   S(f) (1 - S(f)) = t^2 (3 + 4t) and S'(f) = 6t, so
//   k = 1296 t^2 / (3 + 4 t^2 (3 + 4t)), rising in t to k = 81/4 at t = 1/4.
// Gradient corners C = g . (x - c), |g| <= 1: sum_c W_c |x - c|^2 is
//   sum_a q(f_a), q = f^2 + w (1 - 2f) <= 1/4 (w lies under the chord f on
//   [0, 1/2], as S(S(f)) is convex there; by symmetry on the other half), so
//   |n| <= sqrt(N) / 2 and |grad n| <= 9/2 sqrt(N) / 2 + 1.
// Value corners C = v: |grad n| <= 9/2 max|v|, n between the table's values.
// Weights without the fade (linear, the steep ramps) have no bounded k at
// the cell's faces; there each axis's derivative is w' (A1 - A0) with A0,
// A1 blends of corner values, so |d n/dx_a| <= max w' (max v - min v).
#include "Noise.h"

class LatticeBound {
 public:
  // The double-faded kernel with corners p g . d + q v (p = 1, q = 0 the
  // gradient corner; 1, 1/2 the value/gradient one; 0, 1 the value one) in
  // N dimensions, times scale.
  static NoiseBound Faded(int n, double p, double q, double scale = 1.0);
  // The blend of corner values with weights of slope at most `slope` (1
  // plain; 1 / half width for the steep ramps); a slope that is not finite
  // (a ramp of no width) jumps.
  static NoiseBound Ramped(int n, double slope);
  // One level per cell: the table's values, jumping at every face.
  static NoiseBound Stepped();
  // The ridge profile 2 (1 - |n|)^2 - 1 of a kernel's bound (over all
  // space or a region); scale and offset the affine map applied to
  // (1 - |n|)^2 instead (1, 0 the plain square).
  static NoiseBound Ridged(const NoiseBound &b, double scale = 2.0, double offset = -1.0);
  // The smallest and largest value of the lattice table (0 among them, the
  // value of its upper entries).
  static double TableLow();
  static double TableHigh();
  // The lattice's dimensions for Eval of d coordinates: one number is
  // evaluated in two.
  static int Dimensions(int d) { return d <= 2 ? 2 : (d >= 4 ? 4 : 3); }
  // The largest k of the double fade (81/4), for the derivation's check.
  static constexpr double kFadeVariance = 81.0 / 4.0;
};
