/*
 * Hands the point stored in each FunContext back as the node's value, for one sample or a block of
 * nx * ny contexts, converting it where the output is not a Vec3d.
 */
#include "BenchPoint.h"

#include "ParamConvert.h"

// Converted as a Vec3d parameter would convert it, like the engine's own leaf.
void BenchPoint::Eval(double &out, FunContext *ctx) { paramconv::Convert(ctx->point, out); }
void BenchPoint::Eval(Vec3d &out, FunContext *ctx) { out = ctx->point; }
void BenchPoint::Eval(Vec4d &out, FunContext *ctx) { paramconv::Convert(ctx->point, out); }

// Inactive samples get a default Vec3d, so no element of the block stays unwritten.
void BenchPoint::SIMDEval(Vec3d *out, FunContext *ctx, int nx, int ny) {
  for (int i = 0, n = nx * ny; i < n; ++i) out[i] = ctx[i].active ? ctx[i].point : Vec3d();
}

void BenchPoint::SIMDEval(Vec4d *out, FunContext *ctx, int nx, int ny) {
  for (int i = 0, n = nx * ny; i < n; ++i) {
    if (ctx[i].active)
      paramconv::Convert(ctx[i].point, out[i]);
    else
      out[i] = Vec4d();
  }
}
