#pragma once
// Monofractal whose input dimension (1 to 4) is a parameter: octaves of the
// basis summed with fixed spectral weights, the last one blended toward the
// basis's constant value.
#include <array>
#include "DomainFractal.h"
#include "DomainFractalBounds.h"

class FMonofractal : public Function {
 public:
  enum { kLacunarity = 7, kFixed = 8, kDomain = 9, kNumParams = 10 };
  // Per-sample doubles beyond "Result Scale" and "Detail": none.
  static constexpr std::array<int, 0> kExtraParams{};
  static constexpr bool kExtrasOnRead = false;
  static constexpr bool kPointZeroSpacingGivesZero = false;
  static constexpr bool kVectorOwnLimit = true;
  static constexpr bool kBlockCorrectsSmallest = false;
  static constexpr bool kBlockVec4AllComponents = false;
  static constexpr double kBlockShift2 = 5.555;
  static constexpr double kBlockDetailOffset = 0.0;
  // The octave a 3D count is measured from (OctaveEnd), and whether each
  // octave's point is the one before it scaled and turned (or only scaled).
  static constexpr int kFirstOctave = 0;
  static constexpr bool kTurnedOctaves = true;
  static constexpr bool kTraceOffset = false;

  using Kernel = void (FMonofractal::*)(const Vec4d &, double &);

  int32_t domain = 3;
  double lacunarity;
  double logLacunarity = 0;
  double octaves = 0;
  double expArray[domainfrac::kNumWeights];
  double roughness = 0.375;
  Noise *basis = nullptr;
  domainfrac::EvalCache cache;
  Kernel kernel = &FMonofractal::Monofractal3D;

  FMonofractal();
  ~FMonofractal() override;

  uint32_t UniqueID() override { return 0x180001; }
  std::string ClassName() override { return "MonoFractal"; }
  int ParamVersion() override { return 3; }
  int OldVersionNumParams(int version) override { return version == 1 ? 9 : 10; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  DOMAINFRAC_FRAME_DECLS
  DOMAINFRAC_EVALUATION_DECLS
  // Its kernel on Bounded numbers (DomainFractalBounds.h).
  using BoundKernel = domainfrac::MonoKernel;
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  void SetExtras(const double *) {}
  static Kernel KernelFor(int d);

  void Monofractal1D(const Vec4d &p, double &r) { r = domainfrac::MonoSum<1>(*this, p); }
  void Monofractal2D(const Vec4d &p, double &r) { r = domainfrac::MonoSum<2>(*this, p); }
  void Monofractal3D(const Vec4d &p, double &r) { r = domainfrac::MonoSum<3>(*this, p); }
  void Monofractal4D(const Vec4d &p, double &r) { r = domainfrac::MonoSum<4>(*this, p); }
  // The 3D kernel of Q samples from the basis values of their octaves
  // (domainfrac::MonoSumOf), and how many a sample reads.
  template <int Q, class Values>
  void Sums3DOf(const Values *n, const double *o, int end, double *out) const {
    domainfrac::MonoSumOf<Q>(*this, n, o, end, out);
  }
  static int Values3D(double o, int end) { return domainfrac::MonoValues(o, end); }
};
