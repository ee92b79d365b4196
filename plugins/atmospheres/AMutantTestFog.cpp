/*
 * Holds the values a ray is shaded with: the constructor makes the four parameters, and
 * UpdateRayParameters evaluates them in the given context and keeps the results in members, so
 * they hold until its next call.
 */
#include "AMutantTestFog.h"

#include <cassert>

#include "AtmosParam.h"

AMutantTestFog::AMutantTestFog() {
  atmos::StartParams(*this, kNumParams);
  MakeParam(*this, kAtmosphereRadius, 6100000.0, "Atmosphere Radius");
  MakeParam(*this, kAtmosphereScale, 6.5e-07, "Atmosphere Scale", Attr().PerSample());
  MakeParam(*this, kAtmosphereColor, Color(0.85, 0.84, 0.85), "Atmosphere Color", Attr().PerSample());
  MakeParam(*this, kColorPerspective, Color(2.0, 5.0, 30.0), "Color Perspective", Attr().PerSample());
  name = ClassName();
}

AMutantTestFog::~AMutantTestFog() = default;

void AMutantTestFog::Update(int index, FunContext *ctx) { ParamObj::Update(index, ctx); }

void AMutantTestFog::UpdateRayParameters(FunContext *fc) {
  // A programming error: stops a debug build; a release build reads nothing.
  assert(fc && "fc");
  // Without a context the members keep what the last call read.
  if (!fc) return;
  radius = params[kAtmosphereRadius]->GetDouble(fc);
  scale = params[kAtmosphereScale]->GetDouble(fc);
  atmosphereColor = params[kAtmosphereColor]->GetColor(fc);
  colorPerspective = params[kColorPerspective]->GetColor(fc);
}

// The caller's vector stays as it was passed in, in size and values.
void AMutantTestFog::CalcAttenuation(FunContext *, double, double, const PHYSICALLIGHT &, std::vector<double> &) {}
