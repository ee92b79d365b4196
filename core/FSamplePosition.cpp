/*
 * Answers the sample's position, one block of contexts at a time for the vector types, and bounds
 * it over a region by a box around the centre.
 */
#include "FSamplePosition.h"

#include "ParamConvert.h"

FSamplePosition::FSamplePosition() { name = ClassName(); }

namespace {

// As the sample-by-sample base does: active samples their position, the others the zero value.
template <class T>
void Positions(T *out, const FunContext *ctx, int nx, int ny) {
  const int n = nx * ny;
  for (int i = 0; i < n; ++i) {
    // Inactive samples are written too, so no old value stays in the block.
    if (ctx[i].active)
      paramconv::Convert(FSampleLeaf::Position(ctx + i), out[i]);
    else
      out[i] = T();
  }
}

}  // namespace

void FSamplePosition::SIMDEval(Vec3d *out, FunContext *ctx, int nx, int ny) { Positions(out, ctx, nx, ny); }
void FSamplePosition::SIMDEval(Vec4d *out, FunContext *ctx, int nx, int ny) { Positions(out, ctx, nx, ny); }

void FSamplePosition::Bound(const BoundRegion &region, int components, ValueBound &out) {
  const Vec3d c = Position(region.ctx);
  const double v[3] = {c.x, c.y, c.z};
  out = ValueBound::Constant(v, 3);
  // The negated test also turns away a NaN radius.
  if (!out.Known() || !(region.radius >= 0.0)) {
    out = ValueBound::Unknown();
    return;
  }
  for (int i = 0; i < 3; ++i) {
    // A centre at x = 10 with radius 2 spans 8 to 12.
    out.lo[i] = v[i] - region.radius;
    out.hi[i] = v[i] + region.radius;
  }
  out.rate = 1.0;
  out = out.As(components);
}
