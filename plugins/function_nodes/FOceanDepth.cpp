/*
 * Computes the sea level less the terrain's height above the planet radius, for one sample, for a
 * block and as a bound over a region. With sea level 10, radius 1000 and height 1005 the depth is
 * 5; at height 1020 it is -10. All the planet data comes from the global core, which must exist
 * before any evaluation.
 */
#include "FOceanDepth.h"

#include <cmath>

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
  // The sea level is read before the input is evaluated and the other two after it, which keeps
  // DepthAt's order of core calls.
  const double sea = globalCore->SeaLevel();
  const Vec3d p = params[0]->GetVec3d(ctx);
  const double height = globalCore->PlanetHeight(p, ctx->dP);
  const double radius = globalCore->PlanetRadius();
  out = sea - (height - radius);
}

void FOceanDepth::Bound(const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  ValueBound p;
  ParamBound(params[0], region, 3, p);
  if (!p.Known()) return;
  double nearest = 0.0, reach = 0.0;
  for (int i = 0; i < 3; ++i) {
    if (!p.Component(i).Finite()) return;
    // Distance from 0 to the box along this axis: [2, 5] and [-5, -2] both give 2, [-1, 3] gives
    // 0.
    const double gap = p.lo[i] > 0 ? p.lo[i] : p.hi[i] < 0 ? -p.hi[i] : 0.0;
    // The farther end from the centre value, so the root of the sum is the radius of a ball around
    // the centre that holds the whole box.
    const double far = std::fmax(p.hi[i] - p.value[i], p.value[i] - p.lo[i]);
    nearest += gap * gap;
    reach += far * far;
  }
  nearest = std::sqrt(nearest);
  // A box that may touch the planet's centre has no finite shrink factor. The negated test turns
  // away a NaN as well.
  if (!(nearest > 0)) return;
  const Vec3d at(p.value[0], p.value[1], p.value[2]);
  const double drawn = globalCore->PlanetRadius() / nearest;
  ValueBound h;
  globalCore->TerrainBound(globalCore->CurrentScene()->defaultContext, at, drawn * std::sqrt(reach), region.ctx->dP,
                           region.spacingLo, region.spacingHi, h);
  if (!h.Known()) return;
  Bounded depth = Bounded::Exactly(globalCore->SeaLevel()) - h.Component(0);
  // The subtraction above serves for the range; rate and spread are set here by the chain rule.
  // Terrain rate 2, factor 0.5 and position rate 3 give a depth rate of 3.
  const double moved = ScaledRate(h.rate, drawn);
  depth.rate = ScaledRate(moved, p.rate);
  depth.spread = h.spread + ScaledRate(moved, p.spread);
  out = ValueBound::Scalar(DepthAt(at, region.ctx->dP), depth).As(components);
}

void FOceanDepth::BlockNatural(double *out, FunContext *ctx, int nx, int ny) {
  const int n = BlockSize(nx, ny);
  if (n == 0) return;
  ScratchArray<Vec3d> pos(n);
  params[0]->SIMDGetVec3d(pos.data(), ctx, nx, ny);
  for (int i = 0; i < n; ++i) out[i] = ctx[i].active ? DepthAt(pos[i], ctx[i].dP) : 0.0;
}
