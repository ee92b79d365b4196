#pragma once
// The angle between two vectors, in degrees.
#include <cstdint>
#include <string>
#include "Function.h"

class FAngle : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x10001;
  FAngle();
  ~FAngle() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Angle"; }
  std::string Category() override { return "Math Nodes"; }
};
