#pragma once
// Block evaluation of the 3D gradient noise and of its ridge profile: the
// same operations in the same order as NGradient::GNoise3 (and
// NRidgeGradient's Ridge), one position per vector lane, so every result
// has the bits of Eval.
#include "SimdPath.h"
#include "Vectors.h"

class GradientBlock {
 public:
  // out[k] = GNoise3(p[k]), or Ridge(GNoise3(p[k])) when ridge, for k < n.
  static void Run(SimdPath::Kind path, const Vec3d *p, int n, double *out, bool ridge);
};
