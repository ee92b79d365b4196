#pragma once
// The position of a chosen scene object (the marker).
#include <cstdint>
#include <string>
#include "Function.h"

class FMarkerLocation : public Function {
 public:
  static constexpr uint32_t kUniqueID = 0x1001C;
  FMarkerLocation();
  ~FMarkerLocation() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Marker Location"; }
  std::string Category() override { return "Leaf Nodes"; }
  void SubPlugType(int index, TList<OTYPE> &types) override;
  // The node never makes a marker object itself.
  ParamObj *SubPlugCreate(int) override { return nullptr; }
};
