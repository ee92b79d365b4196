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
  // Every graph's positions come through here: a block reads them straight
  // from the contexts, with no call per sample.
  using FVectorLeaf::SIMDEval;
  void SIMDEval(Vec3d *out, FunContext *ctx, int nx, int ny) override;
  void SIMDEval(Vec4d *out, FunContext *ctx, int nx, int ny) override;
  // The region itself: within its radius of the centre, one metre a metre.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;
};

class FSamplePositionPlug : public FSampleLeafPlug<FSamplePosition> {};
