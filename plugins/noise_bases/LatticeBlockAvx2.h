#pragma once
// The AVX2 form of the lattice block (LatticeBlock), in a unit of its own
// that alone is compiled for AVX2; only LatticeBlock calls it, and only on a
// processor that has AVX2. Plain types only, so that no inline function of
// the engine is compiled for AVX2 in that unit and then chosen by the linker
// for callers on any processor.
#include "LatticeForm.h"

namespace lattice_avx2 {

// n positions of three doubles each, one after another, from xyz, in the
// form f. r is the permutation, rows the permutation in bytes of a pair
// table entry; plain and nested are the pair tables of the offset and of
// the nested hash (LatticeBlock.cpp). fold is the lattice fold of one
// coordinate, for lanes past its plain range.
void Block(const LatticeForm &f, const double *xyz, int n, double *out, const int *r, const int *rows,
           const double *plain, const double *nested, LatticeFoldFn fold);

}  // namespace lattice_avx2
