#pragma once
// Block evaluation of the lattice bases in three dimensions: the operations
// of each basis's Eval in their order, one position per vector lane, so
// every result has the bits of Eval.
#include "LatticeForm.h"
#include "SimdPath.h"
#include "Vectors.h"

class LatticeBlock {
 public:
  // out[k] = the form's Eval at p[k], for k < n, on the path's instructions.
  static void Run(SimdPath::Kind path, const LatticeForm &form, const Vec3d *p, int n, double *out);
  // The same at one position, through the basis's own kernel.
  static double Scalar(const LatticeForm &form, double x, double y, double z);
};
