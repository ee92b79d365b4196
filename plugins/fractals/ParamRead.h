#pragma once
// A parameter's value at a context, exactly as its virtual getter gives it.
// The parameters the fractals make are this module's SParam<U>: for those the
// getter is inlined. Anything else (a parameter made on load by the engine,
// a subclass with getters of its own) takes the virtual call.
#include <string>
#include <typeinfo>
#include "SParam.h"

namespace paramread {
inline void Virtual(Param *p, FunContext *ctx, double &v) { v = p->GetDouble(ctx); }
inline void Virtual(Param *p, FunContext *ctx, Vec2d &v) { v = p->GetVec2d(ctx); }
inline void Virtual(Param *p, FunContext *ctx, Vec3d &v) { v = p->GetVec3d(ctx); }
inline void Virtual(Param *p, FunContext *ctx, Vec4d &v) { v = p->GetVec4d(ctx); }
}  // namespace paramread

template <class U>
inline U ReadParam(Param *p, FunContext *ctx) {
  // The type's own object, compared by address: no name comparison.
  if (&typeid(*p) == &typeid(SParam<U>)) return static_cast<SParam<U> *>(p)->template Get<U>(ctx);
  U u;
  paramread::Virtual(p, ctx, u);
  return u;
}
