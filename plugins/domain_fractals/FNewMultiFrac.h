#pragma once
// New multifractal whose input dimension (1 to 4) is a parameter: each
// octave is weighted by the signal of the one before it; no rotation.
#include <array>
#include "DomainFractal.h"
#include "DomainFractalBounds.h"

class FNewMultiFrac : public Function {
 public:
  enum { kZeroOffset = 7, kGain = 8, kLacunarity = 9, kFixed = -1, kDomain = 10, kNumParams = 11 };
  static constexpr std::array<int, 2> kExtraParams{kZeroOffset, kGain};
  static constexpr bool kExtrasOnRead = true;
  static constexpr bool kPointZeroSpacingGivesZero = true;
  static constexpr bool kVectorOwnLimit = false;
  static constexpr bool kBlockCorrectsSmallest = true;
  static constexpr bool kBlockVec4AllComponents = true;
  static constexpr double kBlockShift2 = 5.555;
  static constexpr double kBlockDetailOffset = -2.0;
  // The octave a 3D count is measured from (OctaveEnd), and whether each
  // octave's point is the one before it scaled and turned (or only scaled).
  static constexpr int kFirstOctave = domainfrac::NewMultiFirst(3);
  static constexpr bool kTurnedOctaves = false;
  static constexpr bool kTraceOffset = false;

  using Kernel = void (FNewMultiFrac::*)(const Vec4d &, double &);

  int32_t domain = 3;
  double lacunarity;
  double logLacunarity = 0;
  double octaves = 0;
  double expArray[domainfrac::kNumWeights];
  double roughness = 0.5;
  double detail = 0.0;
  double zeroOffset = 0.01;
  double gain = 1.0;
  Noise *basis = nullptr;
  domainfrac::EvalCache cache;
  Kernel kernel = &FNewMultiFrac::NewMultiFrac3D;

  FNewMultiFrac();
  ~FNewMultiFrac() override;

  uint32_t UniqueID() override { return 0x18001e; }
  std::string ClassName() override { return "New MultiFractal"; }
  DOMAINFRAC_FRAME_DECLS
  DOMAINFRAC_EVALUATION_DECLS
  // Its kernel on Bounded numbers (DomainFractalBounds.h).
  using BoundKernel = domainfrac::NewMultiKernel;
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  void SetExtras(const double *v) {
    zeroOffset = v[0];
    gain = v[1];
  }
  static Kernel KernelFor(int d);

  void NewMultiFrac1D(const Vec4d &p, double &r) { r = domainfrac::NewMultiSum<1>(*this, p); }
  void NewMultiFrac2D(const Vec4d &p, double &r) { r = domainfrac::NewMultiSum<2>(*this, p); }
  void NewMultiFrac3D(const Vec4d &p, double &r) { r = domainfrac::NewMultiSum<3>(*this, p); }
  void NewMultiFrac4D(const Vec4d &p, double &r) { r = domainfrac::NewMultiSum<4>(*this, p); }
  // The 3D kernel of Q samples from the basis values of their octaves
  // (domainfrac::MonoSumOf), and how many a sample reads.
  template <int Q, class Values>
  void Sums3DOf(const Values *n, const double *o, int end, double *out) const {
    domainfrac::NewMultiSumOf<3, Q>(*this, n, o, end, out);
  }
  static int Values3D(double o, int end) { return domainfrac::NewMultiValues(o, end, kFirstOctave); }
};
