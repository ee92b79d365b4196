#pragma once
// Heightfield: a grid of heights read from an image or an elevation file.
#include <cstdint>
#include <string>
#include "Function.h"

class FBitmapHeight : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x10018;
  FBitmapHeight();
  ~FBitmapHeight() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Bitmap Heightfield"; }
  std::string Category() override { return "Utilities"; }
};
