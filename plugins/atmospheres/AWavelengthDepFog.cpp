#include "AWavelengthDepFog.h"

#include <algorithm>
#include <cassert>

#include "FixedGLFog.h"
#include "Light.h"
#include "dprintf.h"

namespace {

template <class C>
void ToSpectrum(const C &c, AWavelengthDepFog::PHYSICALLIGHT &s) {
  s.numSamples = 3;
  s.wavelengths.clear();
  s.wavelengths.resize(3);
  s.wavelengths[0] = AWavelengthDepFog::kRed;
  s.wavelengths[1] = AWavelengthDepFog::kGreen;
  s.wavelengths[2] = AWavelengthDepFog::kBlue;
  s.intensities.clear();
  s.intensities.resize(3);
  s.intensities[0] = c.r;
  s.intensities[1] = c.g;
  s.intensities[2] = c.b;
}

template <class C>
void FromSpectrum(const AWavelengthDepFog::PHYSICALLIGHT &s, C &c) {
  const size_t n = s.intensities.size();
  c.r = n > 0 ? s.intensities[0] : 0.0;
  c.g = n > 1 ? s.intensities[1] : 0.0;
  c.b = n > 2 ? s.intensities[2] : 0.0;
}

// What a subclass's hook left: entries beyond the vector's end count as v.
double At(const std::vector<double> &v, int i, double missing) {
  return i < static_cast<int>(v.size()) ? v[i] : missing;
}

}  // namespace

AWavelengthDepFog::AWavelengthDepFog() = default;

AWavelengthDepFog::~AWavelengthDepFog() = default;

void AWavelengthDepFog::UpdateRayParameters(FunContext *) {}

void AWavelengthDepFog::CalcAttenuation(FunContext *, double, double, const PHYSICALLIGHT &, std::vector<double> &) {}

void AWavelengthDepFog::CalcScatterToStart(FunContext *, double, double, Light *, const PHYSICALLIGHT &,
                                           std::vector<double> &) {}

void AWavelengthDepFog::ConvertSimple(const Color &c, PHYSICALLIGHT &s) const { ToSpectrum(c, s); }
void AWavelengthDepFog::ConvertSimple(const PHYSICALLIGHT &s, Color &c) const { FromSpectrum(s, c); }
void AWavelengthDepFog::ConvertSimple(const ColorA &c, PHYSICALLIGHT &s) const { ToSpectrum(c, s); }
void AWavelengthDepFog::ConvertSimple(const PHYSICALLIGHT &s, ColorA &c) const { FromSpectrum(s, c); }

void AWavelengthDepFog::Fog(FunContext *fc, ColorA &color) {
  // A programming error: stops a debug build; a release build leaves the colour.
  assert(fc && "fc");
  if (!fc) return;
  // The point is the planet's own answer for this ray, and the planet's
  // functions are the user's: one that gives a height beyond all bounds or
  // not a number reaches here as ordinary input, so the render must go on.
  // Such a ray keeps the colour it came with.
  if (!(fc->point.x < 1e+40 || fc->point.x == 1.0e50)) {
    dprintf("fc->point.x < 1e+40 || fc->point.x == 1.0e50");
    return;
  }
  UpdateRayParameters(fc);
  PHYSICALLIGHT S;
  const ColorA arriving = color;
  ConvertSimple(arriving, S);
  const int n = std::max(0, std::min(S.numSamples, static_cast<int>(S.intensities.size())));

  std::vector<double> T(n, 1.0);
  std::vector<double> A(n, 1.0);
  CalcAttenuation(fc, 0.0, 1.0, S, A);
  for (int i = 0; i < n; ++i) T[i] *= At(A, i, 1.0);

  std::vector<double> L(n, 0.0);
  std::vector<double> I(n, 0.0);
  for (int k = 0; fc->lights && k < fc->lights->count; ++k) {
    Light *light = fc->lights->Get(k);
    // The list's count and its items disagree: a programming error, as above;
    // a release build passes over the missing light.
    assert(light && "light");
    if (!light) continue;
    if (light->Kind() != 2) continue;
    CalcScatterToStart(fc, 0.0, 1.0, light, S, L);
    for (int i = 0; i < n; ++i) I[i] += At(L, i, 0.0);
  }

  for (int i = 0; i < n; ++i) S.intensities[i] = (S.intensities[i] + I[i]) * T[i];
  Color c;
  ConvertSimple(S, c);
  color = ColorA(c.r, c.g, c.b, 1.0);
}

void AWavelengthDepFog::GLSetup(FunContext *fc) {
  assert(fc && "fc");
  if (!fc) return;
  atmos::FixedGLFog(params[2]->GetColor(fc));
}
