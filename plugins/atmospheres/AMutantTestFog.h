#pragma once
// The one concrete spectral fog: reads its four parameters for every ray and
// leaves attenuation and in-scatter neutral, so r, g and b pass through.
#include <cstdint>
#include <string>
#include "AWavelengthDepFog.h"

class AMutantTestFog : public AWavelengthDepFog {
 public:
  static constexpr uint32_t kUniqueID = 0x50005;
  enum { kAtmosphereRadius = 0, kAtmosphereScale = 1, kAtmosphereColor = 2, kColorPerspective = 3, kNumParams = 4 };

  // What UpdateRayParameters last read.
  double radius = 0.0;
  double scale = 0.0;
  Color atmosphereColor;
  Color colorPerspective;

  AMutantTestFog();
  ~AMutantTestFog() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "_Mutant Test Fog"; }
  void Update(int index, FunContext *ctx) override;
  void UpdateRayParameters(FunContext *ctx) override;
  void CalcAttenuation(FunContext *ctx, double start, double end, const PHYSICALLIGHT &light,
                       std::vector<double> &attenuation) override;
};
