#include "FColourcon.h"

FRgb2Hsl::FRgb2Hsl() : PolyFunction(1) {
  DeclareInput(0, "RGB");
  name = ClassName();
}
FRgb2Hsl::~FRgb2Hsl() = default;

FHsl2Rgb::FHsl2Rgb() : PolyFunction(1) {
  DeclareInput(0, "HSL");
  name = ClassName();
}
FHsl2Rgb::~FHsl2Rgb() = default;
