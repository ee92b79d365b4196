#include "FOceanDepth.h"

#include "Core.h"
#include "ParamMaker.h"
#include "ScratchArray.h"

namespace {
// The core is asked in this order: sea level, terrain height, radius.
double DepthAt(const Vec3d &p, double spacing) {
  const double sea = globalCore->SeaLevel();
  const double height = globalCore->PlanetHeight(p, spacing);
  const double radius = globalCore->PlanetRadius();
  return sea - (height - radius);
}
}  // namespace

FOceanDepth::FOceanDepth() {
  SetParamCount(1);
  MakeParam<Vec3d>(*this, 0, Vec3d(0, 0, 0), "Position", Attr().PerSample());
  name = ClassName();
}
FOceanDepth::~FOceanDepth() = default;

void FOceanDepth::EvalNatural(double &out, FunContext *ctx) {
  const double sea = globalCore->SeaLevel();
  const Vec3d p = params[0]->GetVec3d(ctx);
  const double height = globalCore->PlanetHeight(p, ctx->dP);
  const double radius = globalCore->PlanetRadius();
  out = sea - (height - radius);
}

void FOceanDepth::BlockNatural(double *out, FunContext *ctx, int nx, int ny) {
  const int n = BlockSize(nx, ny);
  if (n == 0) return;
  ScratchArray<Vec3d> pos(n);
  params[0]->SIMDGetVec3d(pos.data(), ctx, nx, ny);
  for (int i = 0; i < n; ++i) out[i] = ctx[i].active ? DepthAt(pos[i], ctx[i].dP) : 0.0;
}
