#pragma once
// Depth of the sea above the terrain at a position.
#include <cstdint>
#include <string>
#include "Function.h"

class FOceanDepth : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x10019;
  FOceanDepth();
  ~FOceanDepth() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Ocean Depth"; }
  std::string Category() override { return "Utilities"; }
};
