#include "FSampleLeaf.h"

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

void FAltitude::Eval(double &out, FunContext *ctx) {
  const double sea = globalCore ? globalCore->PlanetRadius() + globalCore->SeaLevel() : 0.0;
  out = Position(ctx).Length() - sea;
}

void FLatitude::Eval(double &out, FunContext *ctx) {
  const Vec3d p = Position(ctx);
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
