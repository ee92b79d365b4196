#pragma once
// The frame of the three distorted kernels: K's parameters (its doubles, the
// bands after its distortion), their reading before each run, the refill of
// its weight table when roughness or lacunarity change, and the octave loop
// of the two kernels whose first octave stands apart. K gives kNumParams,
// kLacunarityIndex, kDistortionIndex and InitExpArray.
#include <cmath>
#include <cstddef>
#include "DistortFrac.h"

template <class K>
class DistortKernel : public DistortFrac {
 public:
  void Update(int index, FunContext *ctx) override {
    Function::Update(index, ctx);
    if (ReadWeightParams(index, K::kLacunarityIndex, ctx)) static_cast<K &>(*this).InitExpArray();
  }
  // Reads the kernel's double parameters into their members.
  void ReadKernelParams(FunContext *ctx) {
    K &k = static_cast<K &>(*this);
    for (size_t i = 0; i < numDoubles_; ++i) k.*doubles_[i].member = ReadParam<double>(params[doubles_[i].index], ctx);
  }

 protected:
  // From K's constructor, once K's members hold their defaults: the
  // parameters are made from them.
  template <size_t N>
  void MakeKernelParams(const KernelDouble<K> (&rows)[N]) {
    doubles_ = rows;
    numDoubles_ = N;
    SetParamCount(K::kNumParams);
    AddKernelDoubles(rows);
    AddBands(K::kDistortionIndex + 1);
    static_cast<K &>(*this).InitExpArray();
    name = DistortFrac::ClassName();
  }

  // The octave loop of the heterofractal and the multifractal. One feature
  // size for every octave: one band and damping choice. Locals while the loop
  // runs (the basis calls would make every member be read again); K's
  // remainder and the displacement get the final values. Step is given the
  // first octave's value less K's seaLevel (Start), every later octave's with
  // its weight (Octave), the end of the loop (Finish) and the octave after
  // the last one with the fraction of a fractional count (Rest); its value
  // is the result. A count of at most 1 gives the first value times the count.
  template <class V, class Step>
  void LeadingOctaveLoop(V p, Step &step, double &result) {
    K &k = static_cast<K &>(*this);
    const double n = OctaveCount::Bound(octaves);
    const bool displaced = distortionActive != 0;
    const Shape shape = ShapeAt(featureSize, displaced);
    const double lac = lacunarity;
    const double sea = k.seaLevel;
    const double *const w = expArray;
    V &displacement = DisplacementOf(p);
    V d = displacement;
    const double first = Sample(shape, p, d) - sea;
    if (!(n > 1.0)) {
      result = first * n;
      return;
    }
    step.Start(first);
    p = p * lac;
    if (displaced) d = d * lac;
    int i = 1;
    for (; i < n; ++i) {
      step.Octave(Sample(shape, p, d) - sea, w[i]);
      p = p * lac;
      if (displaced) d = d * lac;
    }
    step.Finish();
    // std::trunc: no NaN, infinite or huge count passes an integer conversion.
    const double rest = n - std::trunc(n);
    k.remainder = rest;
    if (rest != 0) step.Rest(Sample(shape, p, d) - sea, rest, w[i]);
    if (displaced) displacement = d;
    result = step.value;
  }

 private:
  const KernelDouble<K> *doubles_ = nullptr;  // a table of K's source
  size_t numDoubles_ = 0;
};
