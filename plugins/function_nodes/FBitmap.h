#pragma once
// Image texture: looks an image up at a position.
#include <cstdint>
#include <string>
#include "Function.h"

class FBitmap : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x1000C;
  FBitmap();
  ~FBitmap() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Bitmap Node"; }
  std::string Category() override { return "Utilities"; }
  int ParamVersion() override { return 3; }
};
