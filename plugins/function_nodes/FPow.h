#pragma once
// Power (an input made on demand raised to a fixed double exponent), square
// and square root.
#include <cstdint>
#include <string>
#include "PolyFunction.h"

class FPow : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10015;
  FPow();
  ~FPow() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Power"; }
  std::string Category() override { return "Math Nodes"; }
};

class FSqr : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10016;
  FSqr();
  ~FSqr() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Square"; }
  std::string Category() override { return "Math Nodes"; }
};

class FSqrt : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10017;
  FSqrt();
  ~FSqrt() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Square Root"; }
  std::string Category() override { return "Math Nodes"; }
};
