/*
 * Builds the heterofractal's parameters and maps an input dimension to its kernel, while sampling
 * and bounds come from the shared domainfrac templates.
 */
#include "FHeterofractal.h"

FHeterofractal::FHeterofractal() {
  // About 2.218; the class gives this member no initial value, so it is set before BuildFrame
  // takes it.
  lacunarity = std::exp(1.0) - 0.5;
  domainfrac::BuildFrame(*this, {kNumParams, roughness, true, 0, kLacunarity, 1.000001, kFixed, kDomain}, lacunarity,
                         domain, fixedOctaves);
  // An octave whose basis value equals the sea level adds nothing, and a first octave there keeps
  // the whole sum at 0.
  MakeParam(*this, kSeaLevel, seaLevel, "Sea Level", Attr().PerSample());
  InitExpArray();
  name = ClassName();
}

FHeterofractal::~FHeterofractal() = default;

FHeterofractal::Kernel FHeterofractal::KernelFor(int d) {
  switch (domainfrac::ClampDomain(d)) {
    case 1:
      return &FHeterofractal::Heterofractal1D;
    case 2:
      return &FHeterofractal::Heterofractal2D;
    case 3:
      return &FHeterofractal::Heterofractal3D;
    default:
      return &FHeterofractal::Heterofractal4D;
  }
}

int FHeterofractal::OldVersionParamLoad(int version, VaskInputStream &in) {
  return domainfrac::LoadOldVersion(*this, version, in);
}

DOMAINFRAC_EVALUATIONS(FHeterofractal)
DOMAINFRAC_BOUND(FHeterofractal)
