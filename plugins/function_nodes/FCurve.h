#pragma once
// Maps its input through an editable curve.
#include <cstdint>
#include <string>
#include "Function.h"

class FCurve : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x1000B;
  FCurve();
  ~FCurve() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Curve"; }
  std::string Category() override { return "Utilities"; }
};
