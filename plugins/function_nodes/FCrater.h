#pragma once
// A crater's height profile around a position.
#include <cstdint>
#include <string>
#include "NaturalFunction.h"

class FCrater : public NaturalFunction<FCrater, double> {
 public:
  static constexpr uint32_t kUniqueID = 0x10007;
  FCrater();
  ~FCrater() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Crater"; }
  void Update(int index, FunContext *ctx) override { Function::Update(index, ctx); }
  std::string Category() override { return "Utilities"; }

  // Height at offset p from the centre: a central peak down to the floor at
  // 0.2 radii, the wall up to the rim at one radius, the outer slope down to
  // 0 at 1.35 radii. A radius that is not positive gives 0 everywhere.
  static double Profile(const Vec2d &p, double radius, double depth, double rimHeight, double centreHeight);

  void EvalNatural(double &out, FunContext *ctx);
  void BlockNatural(double *out, FunContext *ctx, int nx, int ny);
  // From the profile's pieces over the distances and radii the inputs'
  // bounds allow: each piece is monotone in the distance over the radius, so
  // its ends bound it, and its steepest slope is taken from its formula. A
  // radius that may be 0 or less gives the interval only.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  // The last values read from slots 1 to 4.
  double radius;
  double depth;
  double rimHeight;
  double centreHeight;
};
