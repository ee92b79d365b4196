#pragma once
// Absolute value of one input made on demand.
#include <cstdint>
#include <string>
#include "PolyFunction.h"

class FAbs : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10002;
  FAbs();
  ~FAbs() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Absolute Value"; }
  std::string Category() override { return "Math Nodes"; }
};
