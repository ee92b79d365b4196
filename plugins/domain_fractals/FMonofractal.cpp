/*
 * Builds the monofractal's parameters and maps an input dimension to its kernel; it adds no
 * parameters of its own to the shared frame.
 */
#include "FMonofractal.h"

FMonofractal::FMonofractal() {
  lacunarity = std::exp(1.0) - 0.5;
  domainfrac::BuildFrame(*this, {kNumParams, roughness, true, 1, kLacunarity, 1.0000001, kFixed, kDomain}, lacunarity,
                         domain, fixedOctaves);
  InitExpArray();
  name = ClassName();
}

FMonofractal::~FMonofractal() = default;

// The dimension is clamped first, so default serves 4; the 3D kernel matches the class's initial
// domain of 3.
FMonofractal::Kernel FMonofractal::KernelFor(int d) {
  switch (domainfrac::ClampDomain(d)) {
    case 1:
      return &FMonofractal::Monofractal1D;
    case 2:
      return &FMonofractal::Monofractal2D;
    case 3:
      return &FMonofractal::Monofractal3D;
    default:
      return &FMonofractal::Monofractal4D;
  }
}

int FMonofractal::OldVersionParamLoad(int version, VaskInputStream &in) {
  return domainfrac::LoadOldVersion(*this, version, in);
}

// The bound becomes unknown when a parameter other than position or result scale is driven.
DOMAINFRAC_EVALUATIONS(FMonofractal)
DOMAINFRAC_BOUND(FMonofractal)
