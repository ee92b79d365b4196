#pragma once
// Modulo of two inputs made on demand: the value and the base (divisor).
#include <cstdint>
#include <string>
#include "PolyFunction.h"

class FMod : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10008;
  FMod();
  ~FMod() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Modulo"; }
  std::string Category() override { return "Math Nodes"; }
};
