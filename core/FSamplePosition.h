#pragma once
// The engine's leaf function for the sample's position. While a fractal that
// evaluates its basis at moved points has set the context's basis point, the
// basis point stands in for the position.
#include "FSampleLeaf.h"

class FSamplePosition : public FVectorLeaf {
 public:
  static constexpr uint32_t kUniqueID = 0x20030;
  static constexpr const char *kName = "Sample Position";

  FSamplePosition();
  uint32_t UniqueID() override { return kUniqueID; }
  std::string ClassName() override { return kName; }
  Vec3d Vector(const FunContext *ctx) override { return Position(ctx); }
};

class FSamplePositionPlug : public FSampleLeafPlug<FSamplePosition> {};
