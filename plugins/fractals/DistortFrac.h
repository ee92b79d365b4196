#pragma once
// What every distorted fractal shares: three noise bases chosen (and blended)
// by the size of the features an octave contributes, and a domain
// distortion that fades out below a chosen feature size. The kernels
// (monofractal, heterofractal, multifractal) derive from it, the dimension
// classes from them; the dimension class fills these members before each
// kernel run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include "FractalBounds.h"
#include "Function.h"
#include "Noise.h"
#include "OctaveCount.h"
#include "ParamMaker.h"
#include "ParamRead.h"

// A kernel's own double parameters: where each lives, its name, the member
// it is read into and whether a generator may drive it.
template <class K>
struct KernelDouble {
  int index;
  const char *name;
  double K::*member;
  int generatorAllowed;
};

class DistortFrac : public Function {
 public:
  double amplitude = 1.0;
  double roughness = 0.5;
  double octaves = 0.0;  // written by the dimension class before each kernel run
  double detail = 0.0;
  double lacunarity;
  double logLacunarity = 0.0;
  double expArray[OctaveCount::kWeights] = {};
  double distortion1D = 0.0;
  Vec2d distortion2D;
  Vec3d distortion3D;
  Vec4d distortion4D;
  int32_t distortionActive = 0;
  double featureSize = 1.0;
  double invLacunarity;
  double invDampingWidth;
  double invCrossover1Width = 1.0;
  double invCrossover2Width = 1.0;
  Vec2d damping{1000000.0, 1.0};
  Vec2d crossover1;
  Vec2d crossover2;
  Noise *largeBasis = nullptr;  // borrowed from the sub-plug slots
  Noise *midBasis = nullptr;
  Noise *smallBasis = nullptr;

  DistortFrac();
  ~DistortFrac() override;

  std::string ClassName() override { return "Bonus Bogus Message"; }
  // The three kernels answer these alike.
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  void SubPlugType(int index, TList<OTYPE> &types) override;
  int ParamVersion() override { return 1; }
  int OldVersionParamLoad(int, VaskInputStream &) override { return 0; }

  static double SCurve(double t) { return (3.0 - 2.0 * t) * t * t; }
  // list holds four values in descending order; value goes before the first
  // entry it exceeds and the last entry falls off.
  static void Insert(double value, double *list);
  // Orders the four crossover edges downwards and spreads them at least
  // 10000 apart, above 0.
  static void Sort(Vec2d &first, Vec2d &second);

  void GetDistortedPos(const double &p, double *out) const { *out = Distorted(p, distortion1D); }
  void GetDistortedPos(const Vec2d &p, Vec2d *out) const { *out = Distorted(p, distortion2D); }
  void GetDistortedPos(const Vec3d &p, Vec3d *out) const { *out = Distorted(p, distortion3D); }
  void GetDistortedPos(const Vec4d &p, Vec4d *out) const { *out = Distorted(p, distortion4D); }

  void ComputeBasis(const double &p, const double &weight, double *out) const { *out = BandedBasis(p) * weight; }
  void ComputeBasis(const Vec2d &p, const double &weight, double *out) const { *out = BandedBasis(p) * weight; }
  void ComputeBasis(const Vec3d &p, const double &weight, double *out) const { *out = BandedBasis(p) * weight; }
  void ComputeBasis(const Vec4d &p, const double &weight, double *out) const { *out = BandedBasis(p) * weight; }
  void ComputeBasis(const double &p, double *out) const { *out = BandedBasis(p); }
  void ComputeBasis(const Vec2d &p, double *out) const { *out = BandedBasis(p); }
  void ComputeBasis(const Vec3d &p, double *out) const { *out = BandedBasis(p); }
  void ComputeBasis(const Vec4d &p, double *out) const { *out = BandedBasis(p); }

  // The displacement member of a position's dimension.
  // What the kernels' bounds of their octave loops need of a region
  // (DistortWrapper::Bound fills it in): the mapped position p and the
  // displacement d at its centre, in as many coordinates as the dimension
  // has; how far each moves per metre (rate) and between the region's
  // spacings (spread); the ranges of the three bases (known false: that
  // basis gives none).
  struct OctaveRegion {
    int dimensions = 1;
    double p[4] = {0, 0, 0, 0}, d[4] = {0, 0, 0, 0};
    double rate = 0, spread = 0, displacementRate = 0, displacementSpread = 0;
    double radius = 0;
    NoiseBound bases[3];
    bool known[3] = {false, false, false};
  };

  double &DisplacementOf(const double &) { return distortion1D; }
  Vec2d &DisplacementOf(const Vec2d &) { return distortion2D; }
  Vec3d &DisplacementOf(const Vec3d &) { return distortion3D; }
  Vec4d &DisplacementOf(const Vec4d &) { return distortion4D; }

 protected:
  // What one feature size makes of the bands and of the damping. The
  // kernels work it out once for all the octaves that share a size.
  struct Band {
    Noise *first;   // always evaluated
    Noise *second;  // blended in when not null
    double firstShare;
    double secondShare;
  };
  struct Damping {
    int kind;  // 0 no displacement, 1 all of it, 2 scaled by factor
    double factor;
  };
  struct Shape {
    Band band;
    Damping damping;
  };
  Band BandAt(double fs) const;
  Damping DampingAt(double fs) const;
  // While the distortion is inactive nothing is displaced.
  Shape ShapeAt(double fs, bool displaced) const { return {BandAt(fs), displaced ? DampingAt(fs) : Damping{0, 0.0}}; }
  template <class V>
  static V Displaced(const Damping &k, const V &p, const V &d) {
    return k.kind == 1 ? p + d : k.kind == 0 ? p : p + d * k.factor;
  }
  template <class V>
  static double Blend(const Band &b, const V &p) {
    const double a = b.first->Eval(p);
    if (!b.second) return a;
    return b.firstShare * a + b.secondShare * b.second->Eval(p);
  }
  // The basis of one octave at p, displaced by d as the shape says.
  template <class V>
  static double Sample(const Shape &s, const V &p, const V &d) {
    return Blend(s.band, Displaced(s.damping, p, d));
  }
  // The bound of one octave's basis as Sample takes it with shape s: p the
  // octave's point before the displacement (lacunarity^k times the centre's
  // position), scale = lacunarity^k. The displacement moves the point by
  // scale x factor x d, so its rate and spread add to the position's:
  // a basis g at p + d(p) changes at most L_g (L_p + L_d) per metre.
  Bounded OctaveBound(const Shape &s, const OctaveRegion &r, const double *p, double scale) const;
  // entry i = lacunarity^(-i (spectralFactor - roughness)).
  void FillWeights(double spectralFactor);
  // For the roughness (4) or the lacunarity parameter: reads both into the
  // members and gives true, so the kernel refills its table.
  bool ReadWeightParams(int index, int lacunarityIndex, FunContext *ctx);
  template <class K, size_t N>
  void AddKernelDoubles(const KernelDouble<K> (&rows)[N]) {
    K &k = static_cast<K &>(*this);
    for (const KernelDouble<K> &r : rows)
      MakeParam(*this, r.index, k.*r.member, r.name, Attr().PerSample(r.generatorAllowed));
  }
  template <class K, size_t N>
  void ReadKernelDoubles(const KernelDouble<K> (&rows)[N], FunContext *ctx) {
    K &k = static_cast<K &>(*this);
    for (const KernelDouble<K> &r : rows) k.*r.member = ReadParam<double>(params[r.index], ctx);
  }
  // "viscous damping begin/end" and the two crossovers, from index first on.
  void AddBands(int first);

  // What every kernel K does alike. K gives kNumParams, kLacunarityIndex,
  // kDistortionIndex and InitExpArray. From K's constructor, once K's members
  // hold their defaults: its parameters made from them.
  template <class K, size_t N>
  void MakeKernelParams(K &k, const KernelDouble<K> (&rows)[N]) {
    SetParamCount(K::kNumParams);
    AddKernelDoubles(rows);
    AddBands(K::kDistortionIndex + 1);
    k.InitExpArray();
    name = DistortFrac::ClassName();
  }
  // K's Update: its weight table refilled for roughness and lacunarity.
  template <class K>
  void UpdateKernel(K &k, int index, FunContext *ctx) {
    Function::Update(index, ctx);
    if (ReadWeightParams(index, K::kLacunarityIndex, ctx)) k.InitExpArray();
  }

  // The octave loop of the heterofractal and the multifractal. One feature
  // size for every octave: one band and damping choice. Locals while the loop
  // runs (the basis calls would make every member be read again); K's
  // remainder and the displacement get the final values. Step is given the
  // first octave's value less K's seaLevel (Start), every later octave's with
  // its weight (Octave), the end of the loop (Finish) and the octave after
  // the last one with the fraction of a fractional count (Rest); its value
  // is the result. A count of at most 1 gives the first value times the count.
  template <class K, class V, class Step>
  void LeadingOctaveLoop(K &k, V p, Step &step, double &result) {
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
  template <class V>
  V Distorted(const V &p, const V &d) const;
  template <class V>
  double BandedBasis(const V &p) const;
};

inline DistortFrac::Band DistortFrac::BandAt(double fs) const {
  if (!midBasis || fs >= crossover1.x) return {largeBasis, nullptr, 1.0, 0.0};
  if (fs > crossover1.y) {
    const double s = SCurve((fs - crossover1.y) * invCrossover1Width);
    return {largeBasis, midBasis, s, 1.0 - s};
  }
  if (!smallBasis || fs >= crossover2.x) return {midBasis, nullptr, 1.0, 0.0};
  if (fs > crossover2.y) {
    const double s = SCurve((fs - crossover2.y) * invCrossover2Width);
    return {midBasis, smallBasis, s, 1.0 - s};
  }
  return {smallBasis, nullptr, 1.0, 0.0};
}

inline DistortFrac::Damping DistortFrac::DampingAt(double fs) const {
  if (fs > damping.x) return {1, 0.0};
  if (fs < damping.y) return {0, 0.0};
  return {2, (fs - damping.y) * invDampingWidth};
}

template <class V>
V DistortFrac::Distorted(const V &p, const V &d) const {
  return Displaced(DampingAt(featureSize), p, d);
}

template <class V>
double DistortFrac::BandedBasis(const V &p) const {
  return Blend(BandAt(featureSize), p);
}
