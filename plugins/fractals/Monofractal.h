#pragma once
// The plain monofractal: a sum of octaves of one noise basis, each octave at
// a higher frequency and a lower weight. The dimension wrappers derive from it.
#include <cmath>
#include <string>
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

 private:
  template <class V>
  double OctaveSum(V p) const {
    const double n = OctaveCount::Bound(octaves);
    double result = 0.0;
    int i = 0;
    for (; i < n; ++i) {
      result = result + basis->Eval(p) * expArray[i];
      p = p * lacunarity;
    }
    // std::trunc: a NaN count must not pass through an integer conversion.
    const double fraction = n - std::trunc(n);
    if (fraction != 0) result = result + basis->Eval(p) * fraction * expArray[i];
    return result;
  }
};
