#pragma once
// What a lattice basis's block form computes, in plain types only, so that
// the unit built for AVX2 reads it without any header of the engine.

struct LatticeForm {
  // The 3D evaluation of each basis that has a block form, as its Eval:
  //   kGradient             1.5 x gradients, nested hash (Gradient Perlin)
  //   kRidgedGradient       the ridge profile of kGradient
  //   kValue                values, offset hash (Value Perlin)
  //   kRidgedValue          the ridge profile of kValue
  //   kValueGradient        gradients + half the values, offset hash
  //   kRidgedValueGradient  the ridge profile of kValueGradient
  //   kVariable             gradients x p + values x q, offset hash
  //   kVariableSquare       (1 - |kVariable|)^2
  enum Kind {
    kGradient,
    kRidgedGradient,
    kValue,
    kRidgedValue,
    kValueGradient,
    kRidgedValueGradient,
    kVariable,
    kVariableSquare
  };
  Kind kind;
  double p = 1.0, q = 0.0;  // the variable forms' weights of the gradient and the value terms
};

// The lattice fold of one coordinate (NPerlin::Fold), for lanes past its
// plain range.
using LatticeFoldFn = double (*)(double v);
