/*
 * Builds the multifractal's parameters, maps an input dimension to its kernel and hands loading of
 * older parameter versions to the shared loader.
 */
#include "FMultifractal.h"

FMultifractal::FMultifractal() {
  lacunarity = std::exp(1.0) - 0.5;
  domainfrac::BuildFrame(*this, {kNumParams, roughness, true, 1, kLacunarity, 1.000001, kFixed, kDomain}, lacunarity,
                         domain, fixedOctaves);
  // The indices of these three follow kExtraParams, whose order SetExtras and the bound's steps
  // rely on: offset, gain, leakage.
  MakeParam(*this, kZeroOffset, zeroOffset, "Zero Offset", Attr().PerSample());
  MakeParam(*this, kGain, gain, "Gain", Attr().PerSample());
  // Leakage is added before the weight is clamped to -1 to 1: with gain 0.5 and leakage 0, a
  // contribution of 0.6 gives a next weight of 0.3.
  MakeParam(*this, kLeakage, leakage, "Leakage", Attr().PerSample());
  InitExpArray();
  name = ClassName();
}

FMultifractal::~FMultifractal() = default;

FMultifractal::Kernel FMultifractal::KernelFor(int d) {
  switch (domainfrac::ClampDomain(d)) {
    case 1:
      return &FMultifractal::Multifractal1D;
    case 2:
      return &FMultifractal::Multifractal2D;
    case 3:
      return &FMultifractal::Multifractal3D;
    default:
      return &FMultifractal::Multifractal4D;
  }
}

DOMAINFRAC_EVALUATIONS(FMultifractal)
DOMAINFRAC_BOUND(FMultifractal)

int FMultifractal::OldVersionParamLoad(int version, VaskInputStream &in) {
  return domainfrac::LoadOldVersion(*this, version, in);
}
