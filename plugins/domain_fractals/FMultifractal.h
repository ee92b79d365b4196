#pragma once
// Multifractal whose input dimension (1 to 4) is a parameter: each
// octave is weighted by the one before it times "Gain" plus "Leakage".
#include <array>
#include "DomainFractal.h"
#include "DomainFractalBounds.h"

class FMultifractal : public Function {
 public:
  enum { kZeroOffset = 7, kGain = 8, kLeakage = 9, kLacunarity = 10, kFixed = 11, kDomain = 12, kNumParams = 13 };
  static constexpr std::array<int, 3> kExtraParams{kZeroOffset, kGain, kLeakage};
  static constexpr bool kExtrasOnRead = true;
  static constexpr bool kPointZeroSpacingGivesZero = true;
  static constexpr bool kVectorOwnLimit = false;
  static constexpr bool kBlockCorrectsSmallest = true;
  static constexpr bool kBlockVec4AllComponents = false;
  static constexpr double kBlockShift2 = 5.555;
  static constexpr double kBlockDetailOffset = 0.0;
  // The octave a 3D count is measured from (OctaveEnd), and whether each
  // octave's point is the one before it scaled and turned (or only scaled).
  static constexpr int kFirstOctave = 1;
  static constexpr bool kTurnedOctaves = true;
  static constexpr bool kTraceOffset = false;

  using Kernel = void (FMultifractal::*)(const Vec4d &, double &);

  int32_t domain = 3;
  double lacunarity;
  double logLacunarity = 0;
  double octaves = 0;
  double expArray[domainfrac::kNumWeights];
  double roughness = 0.375;
  double detail = 0.0;
  double zeroOffset = -0.2;
  double gain = 0.5;
  double leakage = 0.0;
  Noise *basis = nullptr;
  domainfrac::EvalCache cache;
  Kernel kernel = &FMultifractal::Multifractal3D;

  FMultifractal();
  ~FMultifractal() override;

  uint32_t UniqueID() override { return 0x180009; }
  std::string ClassName() override { return "MultiFractal"; }
  int ParamVersion() override { return 3; }
  int OldVersionNumParams(int version) override { return version == 1 ? 12 : 13; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  DOMAINFRAC_FRAME_DECLS
  DOMAINFRAC_EVALUATION_DECLS
  // Its kernel on Bounded numbers (DomainFractalBounds.h).
  using BoundKernel = domainfrac::WeightedKernel<domainfrac::MultiStepBound>;
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  void SetExtras(const double *v) {
    zeroOffset = v[0];
    gain = v[1];
    leakage = v[2];
  }
  static Kernel KernelFor(int d);

  void Multifractal1D(const Vec4d &p, double &r) { r = domainfrac::WeightedSum<1, domainfrac::MultiStep>(*this, p); }
  void Multifractal2D(const Vec4d &p, double &r) { r = domainfrac::WeightedSum<2, domainfrac::MultiStep>(*this, p); }
  void Multifractal3D(const Vec4d &p, double &r) { r = domainfrac::WeightedSum<3, domainfrac::MultiStep>(*this, p); }
  void Multifractal4D(const Vec4d &p, double &r) { r = domainfrac::WeightedSum<4, domainfrac::MultiStep>(*this, p); }
  // The 3D kernel of Q samples from the basis values of their octaves
  // (domainfrac::MonoSumOf), and how many a sample reads.
  template <int Q, class Values>
  void Sums3DOf(const Values *n, const double *o, int end, double *out) const {
    domainfrac::WeightedSumOf<3, domainfrac::MultiStep, Q>(*this, n, o, end, out);
  }
  static int Values3D(double o, int end) { return domainfrac::LeadingValues(o, end); }
};
