#pragma once
// Vector combine (four doubles into one value) and vector element (one
// component of a Vec4d).
#include <cstdint>
#include <string>
#include "Function.h"

class FMultiplex : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x1001A;
  FMultiplex();
  ~FMultiplex() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Vector combine"; }
  std::string Category() override { return "Utilities"; }
};

class FDeMultiplex : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x1001B;
  FDeMultiplex();
  ~FDeMultiplex() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Vector element"; }
  std::string Category() override { return "Utilities"; }
};
