#pragma once
// Selection nodes: the smaller or the larger of two inputs made on demand.
#include <cstdint>
#include <string>
#include "PolyFunction.h"

class FMin : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10009;
  FMin();
  ~FMin() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Min"; }
  std::string Category() override { return "Math Nodes"; }
};

class FMax : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x1000A;
  FMax();
  ~FMax() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Max"; }
  std::string Category() override { return "Math Nodes"; }
};
