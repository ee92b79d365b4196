#pragma once
// The plain distance fog: each ray's colour is blended toward one fog colour
// by an exponential or squared-exponential function of the eye distance.
#include <cstdint>
#include <string>
#include "Atmosphere.h"
#include "EnumStringParser.h"

class AFog : public Atmosphere {
 public:
  static constexpr uint32_t kUniqueID = 0x50001;
  enum { kFogType = 0, kHalfDistance = 1, kFogColor = 2, kNumParams = 3 };
  enum { kExponential = 0, kExponentialSquared = 1 };

  AFog();
  ~AFog() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Basic Fog"; }
  void Update(int index, FunContext *ctx) override;
  void Fog(FunContext *ctx, ColorA &colour) override;
  void GLSetup(FunContext *ctx) override;

  // The fraction of a point's colour left at distance d: 1 at the eye, also
  // for a half distance of 0 (where k is infinite and k * 0 would be NaN).
  static double Transmission(double k, double d, bool squared);

 private:
  EnumStringParser fogType_;
  // The fog type the "Fog Type" string selects now.
  bool Squared(FunContext *ctx);
};
