#pragma once
// The scene's moon (built-in 0x20003): a sphere in the equatorial plane,
// Phase turns east of the longitude under the sun.
#include "PluginFactory.h"
#include "Satellite.h"

class Moon : public Satellite {
 public:
  static constexpr uint32_t kUniqueID = 0x20003;

  Moon();
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Moon"; }
  ParamObj *Clone() override;

  // Any index re-reads every parameter.
  void Update(int index, FunContext *ctx) override;
  Vec3d Centre() override { return centre_; }
  double Radius() override { return radius_; }
  Color GetColor(FunContext *ctx) override;
  void SetTime(double timeOfDay, double yearTime) override;

 private:
  double radius_ = 0;
  double distance_ = 0;
  double phase_ = 0;
  double timeOfDay_ = 0.5;
  Vec3d centre_;
  void Place();
};

class MoonPlug : public PluginFactory<Moon> {
 public:
  MoonPlug() : PluginFactory(OTYPE_SATELLITE, "Moon") {}
};
