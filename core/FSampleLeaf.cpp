/*
 * Computes quantities that depend on where a sample lies, and bounds each of them over a region
 * around a sample. Eval works from one context; Bound takes the value at the region's centre, then
 * widens it by how far it can change within the radius, or to a fixed range where no such limit is
 * known. Vector leaves derive their other output types from a single Vector result.
 */
#include "FSampleLeaf.h"

#include <algorithm>
#include <cmath>
#include "Core.h"
#include "ParamConvert.h"

void FVectorLeaf::Eval(int &out, FunContext *ctx) { paramconv::Convert(Vector(ctx), out); }
void FVectorLeaf::Eval(double &out, FunContext *ctx) { paramconv::Convert(Vector(ctx), out); }
void FVectorLeaf::Eval(Vec2d &out, FunContext *ctx) { paramconv::Convert(Vector(ctx), out); }
void FVectorLeaf::Eval(Vec3d &out, FunContext *ctx) { out = Vector(ctx); }
void FVectorLeaf::Eval(Vec4d &out, FunContext *ctx) { paramconv::Convert(Vector(ctx), out); }
void FVectorLeaf::Eval(Quaternion &out, FunContext *ctx) { paramconv::Convert(Vector(ctx), out); }
void FVectorLeaf::Eval(Color &out, FunContext *ctx) { paramconv::Convert(Vector(ctx), out); }
void FVectorLeaf::Eval(ColorA &out, FunContext *ctx) { paramconv::Convert(Vector(ctx), out); }
void FVectorLeaf::Eval(std::string &out, FunContext *ctx) { paramconv::Convert(Vector(ctx), out); }

namespace {

// Unit up at p and the unit normal of the context; false for either unknown.
bool UnitUp(const Vec3d &p, Vec3d &up) { return UnitVector(p, up); }
bool UnitNormal(const FunContext *ctx, Vec3d &n) { return ctx && UnitVector(ctx->normal, n); }

}  // namespace

void FSampleLeaf::Around(double value, double rate, const BoundRegion &region, int components, ValueBound &out) {
  // With value 100, rate 1 and radius 5 the range is 95 to 105.
  out = ValueBound::Scalar(
      value, {value - ScaledRate(region.radius, rate), value + ScaledRate(region.radius, rate), rate, 0.0});
  out = out.As(components);
}

void FAltitude::Bound(const BoundRegion &region, int components, ValueBound &out) {
  double v;
  Eval(v, region.ctx);
  Around(v, 1.0, region, components, out);
}

void FLatitude::Bound(const BoundRegion &region, int components, ValueBound &out) {
  double v;
  Eval(v, region.ctx);
  // The least distance from the origin within the region, where latitude changes fastest: a centre
  // 10 away with radius 2 gives a rate of 1/8. If the region reaches the origin, no finite rate
  // holds.
  const double nearest = Position(region.ctx).Length() - region.radius;
  const double rate = nearest > 0.0 ? 1.0 / nearest : HUGE_VAL;
  Around(v, rate, region, components, out);
  if (!out.Known()) return;
  for (int i = 0; i < out.components; ++i) {
    // Latitude cannot pass a pole, so trimming to a quarter turn either way loses no real value.
    out.lo[i] = std::max(out.lo[i], -M_PI / 2);
    out.hi[i] = std::min(out.hi[i], M_PI / 2);
  }
}

void FSlope::Bound(const BoundRegion &region, int components, ValueBound &out) {
  double v;
  Eval(v, region.ctx);
  // Two unit vectors have a dot product from -1 to 1, hence the range 0 to 2.
  out = ValueBound::Scalar(v, {0.0, 2.0, HUGE_VAL, HUGE_VAL}).As(components);
}

void FSurfaceNormal::Bound(const BoundRegion &region, int components, ValueBound &out) {
  const Vec3d n = Vector(region.ctx);
  const double v[3] = {n.x, n.y, n.z};
  out = ValueBound::Constant(v, 3);
  if (!out.Known()) return;
  for (int i = 0; i < 3; ++i) {
    out.lo[i] = -1.0;
    out.hi[i] = 1.0;
  }
  out.rate = out.spread = HUGE_VAL;
  // Converted last, so the result is built from the widened ranges.
  out = out.As(components);
}

void FAltitude::Eval(double &out, FunContext *ctx) {
  // Without a core the altitude is the plain distance from the origin.
  const double sea = globalCore ? globalCore->PlanetRadius() + globalCore->SeaLevel() : 0.0;
  out = Position(ctx).Length() - sea;
}

void FLatitude::Eval(double &out, FunContext *ctx) {
  const Vec3d p = Position(ctx);
  // hypot is never negative, which keeps the angle within a quarter turn of zero. (3, 4, 5) gives
  // atan2(5, 5), or pi/4.
  out = std::atan2(p.z, std::hypot(p.x, p.y));
}

void FSlope::Eval(double &out, FunContext *ctx) {
  Vec3d up, n;
  out = UnitUp(Position(ctx), up) && UnitNormal(ctx, n) ? 1.0 - n.Dot(up) : 0.0;
}

Vec3d FSurfaceNormal::Vector(const FunContext *ctx) {
  Vec3d v;
  if (UnitNormal(ctx, v) || UnitUp(Position(ctx), v)) return v;
  return Vec3d();
}
