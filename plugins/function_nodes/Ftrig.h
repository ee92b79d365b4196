#pragma once
// Tangent, sine and cosine of one input made on demand (angles in degrees).
#include <cstdint>
#include <string>
#include "PolyFunction.h"

class FTan : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x1000F;
  FTan();
  ~FTan() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Tangent"; }
  std::string Category() override { return "Math Nodes"; }
};

class FSine : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10011;
  FSine();
  ~FSine() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Sine"; }
  std::string Category() override { return "Math Nodes"; }
};

class FCosine : public PolyFunction {
 public:
  static constexpr uint32_t kUniqueID = 0x10012;
  FCosine();
  ~FCosine() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Cosine"; }
  std::string Category() override { return "Math Nodes"; }
};
