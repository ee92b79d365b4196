#pragma once
// The simple sky: one colour per ray, evaluated at a point that depends only
// on the ray's direction, so a graph driving the colour paints the sky.
#include <cstdint>
#include <string>
#include "Atmosphere.h"

class BSky : public Backdrop {
 public:
  static constexpr uint32_t kUniqueID = 0x50002;
  enum { kSkyHeight = 0, kSkyColor = 1, kNumParams = 2 };

  BSky();
  ~BSky() override;
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return "Simple Sky"; }
  void Update(int index, FunContext *ctx) override;
  // The caller's context is left as it was.
  Color Shade(FunContext *ctx) override;
};
