/*
 * Builds the parameter frame through shared code, adds two parameters, and picks the kernel for a
 * dimension.
 */
#include "FNewMultiFrac.h"

FNewMultiFrac::FNewMultiFrac() {
  // Set before BuildFrame, which is handed it; e - 0.5 is about 2.218.
  lacunarity = std::exp(1.0) - 0.5;
  domainfrac::BuildFrame(*this, {kNumParams, roughness, false, 0, kLacunarity, 0.0, kFixed, kDomain}, lacunarity,
                         domain, fixedOctaves);
  MakeParam(*this, kZeroOffset, zeroOffset, "Zero Offset", Attr().PerSample());
  MakeParam(*this, kGain, gain, "Gain", Attr().PerSample());
  InitExpArray();
  name = ClassName();
}

FNewMultiFrac::~FNewMultiFrac() = default;

FNewMultiFrac::Kernel FNewMultiFrac::KernelFor(int d) {
  // The clamp means 7 gives the 4D kernel and -3 the 1D one.
  switch (domainfrac::ClampDomain(d)) {
    case 1:
      return &FNewMultiFrac::NewMultiFrac1D;
    case 2:
      return &FNewMultiFrac::NewMultiFrac2D;
    case 3:
      return &FNewMultiFrac::NewMultiFrac3D;
    default:
      return &FNewMultiFrac::NewMultiFrac4D;
  }
}

DOMAINFRAC_EVALUATIONS(FNewMultiFrac)
DOMAINFRAC_BOUND(FNewMultiFrac)
