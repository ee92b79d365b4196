#pragma once
// A fog that treats light as a sampled spectrum: the colour from behind the
// fog becomes a spectrum, the subclass attenuates it and adds what the fog
// scatters toward the eye from the scene's distant lights, and the result
// becomes a colour again.
#include <string>
#include <vector>
#include "Atmosphere.h"

class Light;

class AWavelengthDepFog : public Atmosphere {
 public:
  struct PHYSICALLIGHT {
    int numSamples = 0;
    std::vector<double> wavelengths;  // metres
    std::vector<double> intensities;
  };

  AWavelengthDepFog();
  ~AWavelengthDepFog() override;
  // On return the colour has alpha 1. A null context, or a point whose x is
  // not below 1e+40 and not the miss mark 1e50, leaves the colour as it came.
  void Fog(FunContext *ctx, ColorA &colour) override;
  // Fixed-density exponential fog in the colour of parameter 2.
  void GLSetup(FunContext *ctx) override;

  // Once per Fog call, before the other hooks.
  virtual void UpdateRayParameters(FunContext *ctx);
  // The fraction of each sample that survives the way from start to end;
  // arrives with 1.0 everywhere.
  virtual void CalcAttenuation(FunContext *ctx, double start, double end, const PHYSICALLIGHT &light,
                               std::vector<double> &attenuation);
  // The light of one scene light scattered toward the ray's start, per sample.
  virtual void CalcScatterToStart(FunContext *ctx, double start, double end, Light *source, const PHYSICALLIGHT &light,
                                  std::vector<double> &scattered);
  // Three samples, red first, at 700, 620 and 400 nm; alpha is ignored.
  virtual void ConvertSimple(const Color &c, PHYSICALLIGHT &s) const;
  virtual void ConvertSimple(const PHYSICALLIGHT &s, Color &c) const;
  virtual void ConvertSimple(const ColorA &c, PHYSICALLIGHT &s) const;
  // Leaves the target's alpha as it was.
  virtual void ConvertSimple(const PHYSICALLIGHT &s, ColorA &c) const;

  static constexpr double kRed = 7e-07, kGreen = 6.2e-07, kBlue = 4e-07;
};
