#pragma once
// Scales a vector input made on demand to a given length.
#include <cstdint>
#include <string>
#include "PolyFunction.h"

class FSetVecLength : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x1000E;
  FSetVecLength();
  ~FSetVecLength() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Set Vec Length"; }
  std::string Category() override { return "Utilities"; }
};
