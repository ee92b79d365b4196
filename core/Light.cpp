/*
 * Takes the blocked share of the light off the colour that reaches a sample point. ComputeShadows
 * copies the ray engine's settings into the light's record, FreeShadows resets it, and Shadow
 * reads it for each query. Until a prepared record is there, Shadow answers 0 and the colour
 * passes unchanged.
 */
#include "Light.h"

#include <cmath>

#include "Core.h"
#include "RenderCallback.h"

Light::~Light() = default;

Color Light::Illumination(FunContext *ctx, Vec3d &dir, int) {
  Color c = UnshadowedIllumination(ctx, dir);
  // Where nothing arrives there is nothing to block.
  if (ctx && ctx->shadows && dir.Dot(dir) > 0) {
    double lit = 1.0 - Shadow(ctx);
    c = Color(c.r * lit, c.g * lit, c.b * lit);
  }
  return c;
}

int Light::ComputeShadows(FunContext *, RenderCallback *cb) {
  if (cb) {
    if (!cb->UpdateStatusLabel("Computing Shadows", 1)) return 0;
    if (!cb->UpdatePercComplete(0.0f, 1)) return 0;
  }
  RayEngine *engine = globalCore ? &globalCore->rayEngine : nullptr;
  if (engine && engine->IsInitialised()) {
    const RayEngine::ShadowSettings &s = engine->shadowSettings;
    shadowRecord_.prepared = s.prepared;
    shadowRecord_.shadows = s.shadows;
    shadowRecord_.landShadows = s.landShadows;
    shadowRecord_.innerRadius = s.innerRadius;
    shadowRecord_.outerRadius = s.outerRadius;
  }
  if (cb) {
    if (!cb->UpdateImageBlock(0, 0, 0, 0, 1)) return 0;
    if (!cb->UpdatePercComplete(100.0f, 1)) return 0;
  }
  return 1;
}

void Light::FreeShadows() { shadowRecord_ = ShadowRecord(); }

// Evaluates UnshadowedIllumination again just for the direction, so it can be called without
// Illumination. A zero, infinite or NaN direction gives no ray to follow and counts as unblocked.
double Light::Shadow(FunContext *ctx) {
  if (!ctx || !ctx->shadows || !shadowRecord_.prepared) return 0.0;
  Vec3d dir(0, 0, 0);
  UnshadowedIllumination(ctx, dir);
  if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !std::isfinite(dir.z) || dir.Dot(dir) == 0.0) return 0.0;
  return ShadowFraction(*ctx, dir, shadowRecord_);
}
