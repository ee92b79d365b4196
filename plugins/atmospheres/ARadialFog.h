#pragma once
// The simple radial fog: Gaussian radial air of a fixed radius integrated in
// closed form from the eye to the point, with a glow around the lights.
#include <cstdint>
#include <string>
#include "Atmosphere.h"

class ARadialFog : public Atmosphere {
 public:
  static constexpr uint32_t kUniqueID = 0x50004;
  enum {
    kRadius = 0,
    kHeight = 1,
    kDensity = 2,
    kHaloBrightness = 3,
    kHaziness = 4,
    kColor = 5,
    kColorPerspective = 6,
    kNumParams = 7
  };
  static constexpr int kVersion = 2;

  ARadialFog();
  ~ARadialFog() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Radial Fog"; }
  void Update(int index, FunContext *ctx) override;
  int ParamVersion() override { return kVersion; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  // The stored count of version 1; 0 for any other.
  int OldVersionNumParams(int version) override;
  // Changes the context only by lowering its shadow switch around each
  // light query.
  void Fog(FunContext *ctx, ColorA &colour) override;
  void GLSetup(FunContext *ctx) override;
  int BackgroundColor(FunContext *ctx, Vec3d *dirs, int n, Color *out) override;
};
