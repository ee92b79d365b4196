#pragma once
// Colour conversion between red, green, blue and hue, saturation, lightness.
#include <cstdint>
#include <string>
#include "PolyFunction.h"

class FRgb2Hsl : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10013;
  FRgb2Hsl();
  ~FRgb2Hsl() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Rgb to Hsl"; }
  std::string Category() override { return "Utilities"; }
};

class FHsl2Rgb : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10014;
  FHsl2Rgb();
  ~FHsl2Rgb() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Hsl to Rgb"; }
  std::string Category() override { return "Utilities"; }
};
