#pragma once
// The AVX2 form of the gradient block (GradientBlock), in a unit of its own
// that alone is compiled for AVX2; only GradientBlock calls it, and only on a
// processor that has AVX2. Plain types only, so that no inline function of
// the engine is compiled for AVX2 in that unit and then chosen by the linker
// for callers on any processor.

namespace gradient_avx2 {

// Evaluates one position (x, y, z) the ordinary way.
using ScalarFn = double (*)(double x, double y, double z);

// n positions of three doubles each, one after another, from xyz. r and gv
// are the permutation and the value/gradient tables (gv five doubles an
// entry). Positions outside the lattice fold's plain range go to scalar.
void Block(const double *xyz, int n, double *out, const int *r, const double *gv, bool ridge, ScalarFn scalar);

}  // namespace gradient_avx2
