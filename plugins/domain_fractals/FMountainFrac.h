#pragma once
// Mountain fractal whose input dimension (1 to 4) is a parameter: each
// octave's weight follows from the contribution of the octave before it.
#include <array>
#include "DomainFractal.h"
#include "DomainFractalBounds.h"

class FMountainFrac : public Function {
 public:
  enum { kZeroOffset = 7, kGain = 8, kLacunarity = 9, kFixed = 10, kDomain = 11, kNumParams = 12 };
  static constexpr std::array<int, 2> kExtraParams{kZeroOffset, kGain};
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
  static constexpr bool kTraceOffset = true;

  using Kernel = void (FMountainFrac::*)(const Vec4d &, double &);

  int32_t domain = 3;
  double lacunarity;
  double logLacunarity = 0;
  double octaves = 0;
  double expArray[domainfrac::kNumWeights];
  double roughness = 0.375;
  double detail = 0.0;
  double zeroOffset = -0.4;
  double gain = 1.0;
  Noise *basis = nullptr;
  domainfrac::EvalCache cache;
  Kernel kernel = &FMountainFrac::Multifractal3D;

  FMountainFrac();
  ~FMountainFrac() override;

  uint32_t UniqueID() override { return 0x18001f; }
  std::string ClassName() override { return "Mountain Fractal"; }
  DOMAINFRAC_FRAME_DECLS
  DOMAINFRAC_EVALUATION_DECLS
  // Its kernel on Bounded numbers (DomainFractalBounds.h).
  using BoundKernel = domainfrac::WeightedKernel<domainfrac::MountainStepBound>;
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  void SetExtras(const double *v) {
    zeroOffset = v[0];
    gain = v[1];
  }
  static Kernel KernelFor(int d);

  void Multifractal1D(const Vec4d &p, double &r) { r = domainfrac::WeightedSum<1, domainfrac::MountainStep>(*this, p); }
  void Multifractal2D(const Vec4d &p, double &r) { r = domainfrac::WeightedSum<2, domainfrac::MountainStep>(*this, p); }
  void Multifractal3D(const Vec4d &p, double &r) { r = domainfrac::WeightedSum<3, domainfrac::MountainStep>(*this, p); }
  void Multifractal4D(const Vec4d &p, double &r) { r = domainfrac::WeightedSum<4, domainfrac::MountainStep>(*this, p); }
  // The 3D kernel of Q samples from the basis values of their octaves
  // (domainfrac::MonoSumOf), and how many a sample reads.
  template <int Q, class Values>
  void Sums3DOf(const Values *n, const double *o, int end, double *out) const {
    domainfrac::WeightedSumOf<3, domainfrac::MountainStep, Q>(*this, n, o, end, out);
  }
  static int Values3D(double o, int end) { return domainfrac::LeadingValues(o, end); }
};
