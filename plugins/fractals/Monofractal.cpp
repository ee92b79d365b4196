/*
 * Sets up parameters 3 to 6 and one slot for a noise basis, and keeps the octave weights that the
 * kernels in the header read. A change of roughness or lacunarity rebuilds those weights through
 * Update. Version 1 data takes a loading path of its own, because it holds no record for the
 * detail.
 */
#include "Monofractal.h"

#include "Core.h"
#include "ParamMaker.h"

Monofractal::Monofractal() {
  lacunarity = std::exp(1.0) - 0.5;
  SetParamCount(7);
  MakeParam(*this, 3, 1.0, "Monofractal result scale", Attr().PerSample());
  MakeParam(*this, 4, 0.5, "Monofractal roughness", Attr().PerSample());
  MakeParam(*this, 5, 0.0, "Monofractal detail", Attr().PerSample());
  MakeParam(*this, 6, lacunarity, "Monofractal lacunarity");
  numSubPlugs = 1;
  subPlugs = new ParamObj *[1] { nullptr };
  subPlugNames = new std::string[1]{"Basis Function"};
  InitExpArray();
  name = ClassName();
}

Monofractal::~Monofractal() = default;

void Monofractal::InitExpArray() {
  logLacunarity = std::log(lacunarity);
  const double h = 1.5 - roughness;
  expArray[0] = 1.0;
  // At the defaults h is 1 and lacunarity about 2.218, so the weights run 1, 0.45, 0.20 and so on.
  for (int i = 1; i < OctaveCount::kWeights; ++i) expArray[i] = std::pow(lacunarity, -i * h);
}

void Monofractal::Update(int index, FunContext *ctx) {
  Function::Update(index, ctx);
  // Only roughness and lacunarity enter the weight table, so other parameters leave it as it is.
  if (index != 4 && index != 6) return;
  if (!params[4] || !params[6]) return;
  lacunarity = params[6]->GetDouble(ctx);
  roughness = params[4]->GetDouble(ctx);
  InitExpArray();
}

void Monofractal::SubPlugType(int, TList<OTYPE> &types) { types.Add(OTYPE_NOISE); }

int Monofractal::OldVersionParamLoad(int version, VaskInputStream &in) {
  if (version != 1) return 0;
  for (int i = 0; i < numParams; ++i) {
    if (i == 5) {
      // Version 1 had no detail.
      if (!params[5]) MakeParam(*this, 5, 0.0, "Monofractal detail", Attr().PerSample());
      params[5]->Set(0.0, globalCore ? &globalCore->defaultContext : nullptr);
      params[5]->ClearChangedMark();
      continue;
    }
    if (params[i]) {
      if (!params[i]->Load(in)) return 0;
      continue;
    }
    uint32_t tag = 0;
    in >> tag;
    if (!in.good() || tag != kParamRecordTag) return 0;
    PTYPE type;
    in >> type;
    if (!in.good()) return 0;
    if (type == PTYPE_EMPTY) continue;
    CreateDefaultParameter(i, type);
    // Steps back over the tag and type just read, because Load and SkipParamRecord take the record
    // from its start.
    in.seekg(-4, std::ios_base::cur);
    in.seekg(-4, std::ios_base::cur);
    // A type this object cannot hold loses only its own record.
    if (!params[i] ? !SkipParamRecord(in) : !params[i]->Load(in)) return 0;
  }
  return 1;
}
