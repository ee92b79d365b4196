#pragma once
// Heterofractal whose input dimension (1 to 4) is a parameter: each octave
// scales the sum so far by its basis value above the sea level.
#include <array>
#include "DomainFractal.h"
#include "DomainFractalBounds.h"

class FHeterofractal : public Function {
 public:
  enum { kSeaLevel = 7, kLacunarity = 8, kFixed = 9, kDomain = 10, kNumParams = 11 };
  static constexpr std::array<int, 1> kExtraParams{kSeaLevel};
  static constexpr bool kExtrasOnRead = false;
  static constexpr bool kPointZeroSpacingGivesZero = false;
  static constexpr bool kVectorOwnLimit = true;
  static constexpr bool kBlockCorrectsSmallest = false;
  static constexpr bool kBlockVec4AllComponents = false;
  static constexpr double kBlockShift2 = 5.5555;
  static constexpr double kBlockDetailOffset = 0.0;
  // The octave a 3D count is measured from (OctaveEnd), and whether each
  // octave's point is the one before it scaled and turned (or only scaled).
  static constexpr int kFirstOctave = 1;
  static constexpr bool kTurnedOctaves = true;
  static constexpr bool kTraceOffset = false;

  using Kernel = void (FHeterofractal::*)(const Vec4d &, double &);

  int32_t domain = 3;
  double lacunarity;
  double logLacunarity = 0;
  double octaves = 0;
  double expArray[domainfrac::kNumWeights];
  double roughness = 0.375;
  double seaLevel = 0.0;
  Noise *basis = nullptr;
  domainfrac::EvalCache cache;
  Kernel kernel = &FHeterofractal::Heterofractal3D;

  FHeterofractal();
  ~FHeterofractal() override;

  uint32_t UniqueID() override { return 0x180005; }
  std::string ClassName() override { return "HeteroFractal"; }
  int ParamVersion() override { return 3; }
  int OldVersionNumParams(int version) override { return version == 1 ? 10 : 11; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  DOMAINFRAC_FRAME_DECLS
  DOMAINFRAC_EVALUATION_DECLS
  // Its kernel on Bounded numbers (DomainFractalBounds.h).
  using BoundKernel = domainfrac::HeteroKernel;
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  void SetExtras(const double *v) { seaLevel = v[0]; }
  static Kernel KernelFor(int d);

  void Heterofractal1D(const Vec4d &p, double &r) { r = domainfrac::HeteroSum<1>(*this, p); }
  void Heterofractal2D(const Vec4d &p, double &r) { r = domainfrac::HeteroSum<2>(*this, p); }
  void Heterofractal3D(const Vec4d &p, double &r) { r = domainfrac::HeteroSum<3>(*this, p); }
  void Heterofractal4D(const Vec4d &p, double &r) { r = domainfrac::HeteroSum<4>(*this, p); }
  // The 3D kernel of Q samples from the basis values of their octaves
  // (domainfrac::MonoSumOf), and how many a sample reads.
  template <int Q, class Values>
  void Sums3DOf(const Values *n, const double *o, int end, double *out) const {
    domainfrac::HeteroSumOf<Q>(*this, n, o, end, out);
  }
  static int Values3D(double o, int end) { return domainfrac::LeadingValues(o, end); }
};
