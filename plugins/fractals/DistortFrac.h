#pragma once
// What every distorted fractal shares: three noise bases chosen (and blended)
// by the size of the features an octave contributes, and a domain
// distortion that fades out below a chosen feature size. The kernels
// (monofractal, heterofractal, multifractal) derive from it, the dimension
// classes from them; the dimension class fills these members before each
// kernel run.
#include <cstdint>
#include <string>
#include "Function.h"
#include "Noise.h"
#include "OctaveCount.h"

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
  double &DisplacementOf(const double &) { return distortion1D; }
  Vec2d &DisplacementOf(const Vec2d &) { return distortion2D; }
  Vec3d &DisplacementOf(const Vec3d &) { return distortion3D; }
  Vec4d &DisplacementOf(const Vec4d &) { return distortion4D; }

 protected:
  // The banded basis at p, displaced first while the distortion is active.
  template <class V>
  double Sample(const V &p) const {
    return distortionActive ? BandedBasis(Distorted(p, DisplacementOfConst(p))) : BandedBasis(p);
  }
  // One octave up: the position, and the displacement while it applies.
  template <class V>
  void Advance(V &p) {
    p = p * lacunarity;
    if (distortionActive) {
      V &d = DisplacementOf(p);
      d = d * lacunarity;
    }
  }
  // entry i = lacunarity^(-i (spectralFactor - roughness)).
  void FillWeights(double spectralFactor);
  // For the roughness (4) or the lacunarity parameter: reads both into the
  // members and gives true, so the kernel refills its table.
  bool ReadWeightParams(int index, int lacunarityIndex, FunContext *ctx);
  void AddDouble(int index, double value, int generatorAllowed, const char *paramName);
  // "viscous damping begin/end" and the two crossovers, from index first on.
  void AddBands(int first);

 private:
  template <class V>
  V Distorted(const V &p, const V &d) const;
  template <class V>
  double BandedBasis(const V &p) const;
  const double &DisplacementOfConst(const double &) const { return distortion1D; }
  const Vec2d &DisplacementOfConst(const Vec2d &) const { return distortion2D; }
  const Vec3d &DisplacementOfConst(const Vec3d &) const { return distortion3D; }
  const Vec4d &DisplacementOfConst(const Vec4d &) const { return distortion4D; }
};

template <class V>
V DistortFrac::Distorted(const V &p, const V &d) const {
  const double fs = featureSize;
  if (fs > damping.x) return p + d;
  if (fs < damping.y) return p;
  return p + d * ((fs - damping.y) * invDampingWidth);
}

template <class V>
double DistortFrac::BandedBasis(const V &p) const {
  const double fs = featureSize;
  if (!midBasis || fs >= crossover1.x) return largeBasis->Eval(p);
  if (fs > crossover1.y) {
    const double s = SCurve((fs - crossover1.y) * invCrossover1Width);
    const double l = largeBasis->Eval(p);
    return s * l + (1.0 - s) * midBasis->Eval(p);
  }
  if (!smallBasis || fs >= crossover2.x) return midBasis->Eval(p);
  if (fs > crossover2.y) {
    const double s = SCurve((fs - crossover2.y) * invCrossover2Width);
    const double m = midBasis->Eval(p);
    return s * m + (1.0 - s) * smallBasis->Eval(p);
  }
  return smallBasis->Eval(p);
}
