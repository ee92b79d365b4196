/*
 * Builds the mountain fractal's parameters and maps an input dimension to its kernel, with zero
 * offset and gain as its extra per-sample inputs.
 */
#include "FMountainFrac.h"

FMountainFrac::FMountainFrac() {
  lacunarity = std::exp(1.0) - 0.5;
  domainfrac::BuildFrame(*this, {kNumParams, roughness, true, 1, kLacunarity, 1.0000001, kFixed, kDomain}, lacunarity,
                         domain, fixedOctaves);
  MakeParam(*this, kZeroOffset, zeroOffset, "Zero Offset", Attr().PerSample());
  // Gain scales each octave's weight before the clamp to 0 to 1: with gain 1, a first octave of
  // 0.2 above the zero offset gives 0.5 x 0.2 + 0.5 = 0.6.
  MakeParam(*this, kGain, gain, "Gain", Attr().PerSample());
  InitExpArray();
  name = ClassName();
}

FMountainFrac::~FMountainFrac() = default;

FMountainFrac::Kernel FMountainFrac::KernelFor(int d) {
  switch (domainfrac::ClampDomain(d)) {
    case 1:
      return &FMountainFrac::Multifractal1D;
    case 2:
      return &FMountainFrac::Multifractal2D;
    case 3:
      return &FMountainFrac::Multifractal3D;
    default:
      return &FMountainFrac::Multifractal4D;
  }
}

DOMAINFRAC_EVALUATIONS(FMountainFrac)
DOMAINFRAC_BOUND(FMountainFrac)
