#pragma once
// The direction angle, in degrees, of the line from "Vector 2" to "Vector 1"
// in the x-y plane: 0 along +y, 90 along +x, from -180 to 180.
#include <cmath>
#include <cstdint>
#include <string>
#include "NaturalFunction.h"
#include "ParamConvert.h"
#include "ScratchArray.h"

class FAngle : public NaturalFunction<FAngle, double> {
 public:
  static constexpr uint32_t kUniqueID = 0x10001;
  FAngle();
  ~FAngle() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
  std::string ClassName() override { return "Angle"; }
  std::string Category() override { return "Math Nodes"; }

  static double AngleOf(const Vec3d &a, const Vec3d &b) {
    const double t = std::atan2(a.x - b.x, a.y - b.y);
    return t / 3.141592653589793 * 180;
  }

  void EvalNatural(double &out, FunContext *ctx) {
    const Vec3d a = params[0]->GetVec3d(ctx);
    const Vec3d b = params[1]->GetVec3d(ctx);
    out = AngleOf(a, b);
  }

  // Off the line where the angle jumps from 180 to -180 (x = 0, y below 0,
  // of "Vector 1" less "Vector 2") and away from 0, the angle changes by at
  // most |d(a - b)| / |a - b| radians and lies between its box's corners'.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override;

  // Every type straight from the two vector blocks.
  template <class T>
  void SIMDEvalAs(T *out, FunContext *ctx, int nx, int ny) {
    const int n = BlockSize(nx, ny);
    if (n == 0) return;
    ScratchArray<Vec3d> a(n), b(n);
    params[0]->SIMDGetVec3d(a.data(), ctx, nx, ny);
    params[1]->SIMDGetVec3d(b.data(), ctx, nx, ny);
    for (int i = 0; i < n; ++i) paramconv::Convert(AngleOf(a[i], b[i]), out[i]);
  }
};
