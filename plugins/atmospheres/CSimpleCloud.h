#pragma once
// A thin spherical shell of cloud at a height above the planet radius: blends
// the cloud's colour into the ray's, tinted and shadowed by the lights, with
// a glow toward the lights, and reports how much light passes the layer.
#include <cstdint>
#include <string>
#include "Atmosphere.h"

class CSimpleCloud : public CloudLayer {
 public:
  static constexpr uint32_t kUniqueID = 0x50010;
  enum {
    kLayerHeight = 0,
    kCloudColor = 1,
    kCloudDensity = 2,
    kEnabled = 3,
    kCastShadows = 4,
    kReceiveShadows = 5,
    kTerrainAvoidance = 6,
    kShadeFromSun = 7,
    kNumParams = 8
  };
  static constexpr int kVersion = 4;

  // Shade reads these in place of their parameters; Update refreshes them.
  int disabled = 0;
  int castShadows = 1;
  int receiveShadows = 0;
  int sunShading = 0;

  CSimpleCloud();
  ~CSimpleCloud() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Cloud Layer"; }
  int ParamVersion() override { return kVersion; }
  void Update(int index, FunContext *ctx) override;
  double GetHeight() override;
  void SetHeight(double h) override;
  void Shade(FunContext *ctx, ColorA *colour, double *transmittance) override;
  // Shade's density and lit colour at a block of points (one block
  // evaluation of each graph), and its glow.
  void Cover(FunContext *ctx, int nx, int ny, double *density, Color *colour) override;
  Color Glow(FunContext *ctx, double density) override;
  // The stored counts of versions 1 to 3; 0 for any other.
  int OldVersionNumParams(int version) override;
  int OldVersionParamLoad(int version, VaskInputStream &in) override;

  // The glow's weight at density d: strongest at middle densities.
  static double GlowWeight(double d);

 private:
  // The density at the context's point after the terrain avoidance, in 0 to 1.
  double Density(FunContext *ctx);
  // A density d (0 to 1) thinned where terrain at altitude terrain rises
  // within avoid of the layer.
  double Avoided(FunContext *ctx, double d, double avoid, double terrain);
  // The cloud colour as the lights tint and shadow it at the copy's point.
  Color Lit(FunContext &at, Color cloud);
  // The glow toward the lights along the copy's ray, before its weight.
  Color GlowSum(FunContext &at);
};
