#pragma once
// A sky sphere about the planet's centre with a flat ring in the plane x = 0.
#include <cstdint>
#include <string>
#include "Atmosphere.h"

class BRingSky : public Backdrop {
 public:
  static constexpr uint32_t kUniqueID = 0x50003;
  enum { kSkyHeight = 0, kSkyColor = 1, kInnerRadius = 2, kOuterRadius = 3, kRingColor = 4, kNumParams = 5 };

  // The ring radii Shade uses; they follow the parameters through Update only.
  double innerRadius = 9000000.0;
  double outerRadius = 13000000.0;

  BRingSky();
  ~BRingSky() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Sky With Rings"; }
  void Update(int index, FunContext *ctx) override;
  // Moves the context's point to the sky (and to the ring where it shows).
  Color Shade(FunContext *ctx) override;
};
