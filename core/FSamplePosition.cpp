#include "FSamplePosition.h"

#include "ParamConvert.h"

FSamplePosition::FSamplePosition() { name = ClassName(); }

Vec3d FSamplePosition::Position(const FunContext *ctx) {
  if (!ctx) return Vec3d();
  return ctx->basisPointSet ? ctx->basisPoint : ctx->point;
}

// Every type is the position converted as a Vec3d parameter would be.
void FSamplePosition::Eval(int &out, FunContext *ctx) { paramconv::Convert(Position(ctx), out); }
void FSamplePosition::Eval(double &out, FunContext *ctx) { paramconv::Convert(Position(ctx), out); }
void FSamplePosition::Eval(Vec2d &out, FunContext *ctx) { paramconv::Convert(Position(ctx), out); }
void FSamplePosition::Eval(Vec3d &out, FunContext *ctx) { out = Position(ctx); }
void FSamplePosition::Eval(Vec4d &out, FunContext *ctx) { paramconv::Convert(Position(ctx), out); }
void FSamplePosition::Eval(Quaternion &out, FunContext *ctx) { paramconv::Convert(Position(ctx), out); }
void FSamplePosition::Eval(Color &out, FunContext *ctx) { paramconv::Convert(Position(ctx), out); }
void FSamplePosition::Eval(ColorA &out, FunContext *ctx) { paramconv::Convert(Position(ctx), out); }
void FSamplePosition::Eval(std::string &out, FunContext *ctx) { paramconv::Convert(Position(ctx), out); }
