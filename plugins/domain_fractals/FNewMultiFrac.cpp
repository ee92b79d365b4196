#include "FNewMultiFrac.h"

FNewMultiFrac::FNewMultiFrac() {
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
  switch (domainfrac::ClampDomain(d)) {
    case 1: return &FNewMultiFrac::NewMultiFrac1D;
    case 2: return &FNewMultiFrac::NewMultiFrac2D;
    case 3: return &FNewMultiFrac::NewMultiFrac3D;
    default: return &FNewMultiFrac::NewMultiFrac4D;
  }
}

void FNewMultiFrac::InitExpArray() { domainfrac::InitWeights(lacunarity, roughness, logLacunarity, expArray); }

void FNewMultiFrac::UpdateDomainParameters() {
  kernel = KernelFor(domain);
  domainfrac::RebuildDomainParameters(*this, domain, false);
}

void FNewMultiFrac::Update(int index, FunContext *ctx) {
  domainfrac::UpdateFrame(*this, index, ctx);
  Function::Update(index, ctx);
}

void FNewMultiFrac::CreateDefaultParameter(int index, PTYPE type) {
  domainfrac::CreateDomainParameter(*this, index, type);
}

void FNewMultiFrac::SubPlugType(int, TList<OTYPE> &types) { types.Add(OTYPE_NOISE); }

int FNewMultiFrac::Load(VaskInputStream &in) { return domainfrac::LoadFrame(*this, in); }

DOMAINFRAC_EVALUATIONS(FNewMultiFrac)
DOMAINFRAC_BOUND(FNewMultiFrac)
