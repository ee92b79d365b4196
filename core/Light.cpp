#include "Light.h"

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
