#pragma once
// Depth of the sea above the terrain at a position: positive under the sea,
// negative on land.
#include <cstdint>
#include <string>
#include "NaturalFunction.h"

class FOceanDepth : public NaturalFunction<FOceanDepth, double> {
 public:
  static constexpr uint32_t kUniqueID = 0x10019;
  FOceanDepth();
  ~FOceanDepth() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Ocean Depth"; }
  void Update(int index, FunContext *ctx) override { Function::Update(index, ctx); }
  std::string Category() override { return "Utilities"; }

  void EvalNatural(double &out, FunContext *ctx);
  // Samples not marked to be evaluated get 0 and cost no planet query.
  void BlockNatural(double *out, FunContext *ctx, int nx, int ny);
  // The sea level less the terrain's bound over the ball the positions'
  // box reaches once drawn in to the radius, where the terrain is read
  // (which moves points at distance m from the centre at most radius / m
  // as far as they move).
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;
};
