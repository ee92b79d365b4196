#pragma once
// The cloudy atmosphere: Gaussian radial air integrated in closed form along
// each ray, cut into segments by the scene's cloud layers, which it shades
// from the far end toward the eye; a glow around the lights far from the
// planet, and a sunset tint that follows the sun.
#include <cstdint>
#include <string>
#include "Atmosphere.h"

class ALayeredRadial : public Atmosphere {
 public:
  static constexpr uint32_t kUniqueID = 0x5000F;
  static constexpr uint32_t kSunID = 0x20004;
  enum {
    kRadius = 0,
    kHeight = 1,
    kDensity = 2,
    kHaloBrightness = 3,
    kHaloSize = 4,
    kColor = 5,
    kColorPerspective = 6,
    kSunsetColors = 7,
    kNumParams = 8
  };
  static constexpr int kVersion = 3;

  // One crossing of the ray: the distance from the eye and the layer crossed
  // there (null at the ray's two ends).
  struct TPoint {
    double t;
    CloudLayer *layer;
  };

  // A copy of "Sunset Colors?" that Update refreshes; Fog tints while it is set.
  int sunsetColors = 1;
  // Set only while BackgroundColor or AirFog runs: the cloud layers are
  // left out then.
  bool backgroundMode = false;

  ALayeredRadial();
  ~ALayeredRadial() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Cloudy Fog"; }
  void Update(int index, FunContext *ctx) override;
  int ParamVersion() override { return kVersion; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  // The stored counts of versions 1 and 2; 0 for any other.
  int OldVersionNumParams(int version) override;
  // Leaves the context's point at the far end of the nearest segment, and
  // its sample spacing as set for the last layer shaded.
  void Fog(FunContext *ctx, ColorA &colour) override;
  // Switches OpenGL fog off: the view shows this air through its background.
  void GLSetup(FunContext *ctx) override;
  int BackgroundColor(FunContext *ctx, Vec3d *dirs, int n, Color *out) override;
  // The view draws the cloud layers itself: Fog with them left out.
  bool ShadesCloudLayers() override { return true; }
  void AirFog(FunContext *ctx, ColorA &colour) override;

  // Orders two crossings by t: 1 when the first is farther, else -1 (never
  // 0). Not a consistent ordering for equal distances, so the crossings are
  // sorted stably instead.
  static int compare(const void *a, const void *b);
  // Sorts crossings by t, equal distances keeping their order.
  static void SortCrossings(TPoint *points, int n);

  // The sunset tint for d, the sun's direction dotted with the unit up at
  // the tint point: -1 (sun overhead) leaves both, 0 reddens, 2/3 darkens.
  static void Tint(double d, Color &air, double &density);
  // The tint point's weight between the sample point and the ray's nearest
  // point to the centre: 0 near the ground, 1 high in the air.
  static double TintWeight(double pointRadius, double planetRadius, double k);
};
