#pragma once
// The plain monofractal: a sum of octaves of one noise basis, each octave at
// a higher frequency and a lower weight. The dimension wrappers derive from it.
#include <cmath>
#include <string>
#include "BasisSlot.h"
#include "CachedLog.h"
#include "Function.h"
#include "Noise.h"
#include "OctaveCount.h"

class Monofractal : public Function {
 public:
  double resultScale = 1.0;
  double roughness = 0.5;
  double octaves = 0.0;  // written by the caller before each kernel call
  double detail = 0.0;
  double lacunarity;
  double logLacunarity;
  double expArray[OctaveCount::kWeights];
  Noise *basis = nullptr;

  Monofractal();
  ~Monofractal() override;

  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Bonus Bogus Message"; }
  void Update(int index, FunContext *ctx) override;
  void SubPlugType(int index, TList<OTYPE> &types) override;
  int ParamVersion() override { return 2; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;

  // The kernels work on their own copy of the position and overwrite result.
  void Monofractal3D(Vec3d p, double &result) { result = OctaveSum(p); }
  void Monofractal4D(Vec4d p, double &result) { result = OctaveSum(p); }
  void InitExpArray();

 protected:
  BasisSlot basisSlot;   // what "Basis Function" holds, as a basis
  CachedLog spacingLog;  // of the sample spacing times the smallest scale

 private:
  template <class V>
  double OctaveSum(V p) const {
    // Locals: the basis calls would make every member be read again.
    Noise *const b = basis;
    const double lac = lacunarity;
    const double *const w = expArray;
    const double n = OctaveCount::Bound(octaves);
    double result = 0.0;
    int i = 0;
    for (; i < n; ++i) {
      result = result + b->Eval(p) * w[i];
      p = p * lac;
    }
    // std::trunc: a NaN count must not pass through an integer conversion.
    const double fraction = n - std::trunc(n);
    if (fraction != 0) result = result + b->Eval(p) * fraction * w[i];
    return result;
  }
};
