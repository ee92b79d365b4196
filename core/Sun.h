#pragma once
// The scene's sun (built-in 0x20004): a distant light whose direction follows
// the time of day and the time of year.
#include "Light.h"
#include "PluginFactory.h"

class Sun : public Light {
 public:
  static constexpr uint32_t kUniqueID = 0x20004;

  Sun();
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Sun"; }
  ParamObj *Clone() override;

  void GetGLPosition(double position[4]) override;
  void GetGLDiffuse(double diffuse[4]) override;
  int Kind() override { return kDistantLight; }

  // Times are fractions of a day and of a year (any whole number of turns
  // added); time of day 0.5 is noon at longitude 0. tilt in degrees.
  void SetTime(double timeOfDay, double yearTime, double tiltDegrees);
  // Unit vector from the planet's centre toward the sun.
  const Vec3d &TowardSun() const { return towardSun_; }

  // v taken modulo 1 into [0, 1); a value that is not finite counts as 0.
  static double TimeFraction(double v);
  // Longitude (radians) under the sun at a time of day.
  static double SubsolarLongitude(double timeOfDay);

 protected:
  Color UnshadowedIllumination(FunContext *ctx, Vec3d &dir) override;

 private:
  Vec3d towardSun_{1, 0, 0};
};

class SunPlug : public PluginFactory<Sun> {
 public:
  SunPlug() : PluginFactory(OTYPE_LIGHT, "Sun") {}
};
