/*
 * Works out how much of a light is blocked before it reaches a shaded point. ShadowFraction lifts
 * the start off the surface and marches towards the light; a terrain hit settles the answer as 1,
 * otherwise the crossed cloud layers multiply what gets through. Without a prepared record, a core
 * or a usable point the answer is 0, unshadowed.
 */
#include "ShadowRay.h"

#include <algorithm>
#include <cmath>

#include "Atmosphere.h"
#include "Camera.h"
#include "Core.h"
#include "TerrainMarch.h"

namespace {
double Footprint(const FunContext &ctx, const Vec3d &p, double radius) {
  double f = ctx.camera ? ctx.camera->SampleSpacing(p) : ctx.dP;
  if (!(f > 0.0) || !std::isfinite(f)) f = 1e-7 * radius;
  return f;
}
}  // namespace

double ShadowFraction(const FunContext &ctx, const Vec3d &travel, const ShadowRecord &record) {
  if (!record.prepared || !(record.shadows || record.landShadows)) return 0.0;
  Core *core = globalCore;
  if (!core) return 0.0;
  Vec3d toLight;
  if (!UnitVector(-travel, toLight)) return 0.0;
  const Vec3d p = ctx.point;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || ctx.IsMiss()) return 0.0;
  const double radius = core->PlanetRadius();
  Vec3d up;
  if (!UnitVector(p, up)) return 0.0;
  const double fp = Footprint(ctx, p, radius);
  // Started on the surface itself, the march could find its first sample under the terrain, and
  // the point would shadow itself.
  const Vec3d origin = p + up * fp;

  if (record.landShadows) {
    // One march per query; the scratch stays with the thread.
    thread_local TerrainMarch march;
    march.core = core;
    march.shell.inner = record.innerRadius;
    march.shell.outer = record.outerRadius;
    march.footprint = 0.0;
    // With a footprint of 0 the spacing no longer grows with distance, so fp holds along the whole
    // ray.
    march.fixedSpacing = fp;
    march.base = ctx;
    march.base.shadows = 0;
    const double limit = HUGE_VAL;
    double t = -1.0, h = 0.0;
    march.March(1, 1, origin, &toLight, &limit, &t, &h);
    if (t >= 0.0) return 1.0;
  }

  double through = 1.0;
  if (record.shadows) {
    TList<CloudLayer *> *layers = core->CloudLayerList();
    for (auto *n = layers ? layers->head : nullptr; n; n = n->next) {
      CloudLayer *layer = n->item;
      if (!layer) continue;
      double t0, t1;
      if (!SphereCrossings(origin, toLight, radius + layer->GetHeight(), t0, t1)) continue;
      // From above a layer a ray may cross it twice: transmissions of 0.5 and 0.5 leave 0.25, so
      // 0.75 is blocked.
      for (double t : {t0, t1}) {
        if (!(t >= 0.0)) continue;
        FunContext at = ctx;
        at.point = origin + toLight * t;
        at.dir = toLight;
        at.dP = Footprint(ctx, at.point, radius);
        at.shadows = 0;  // a layer's own light queries cast no further shadow
        at.StartSample();
        double tr = 1.0;
        layer->Shade(&at, nullptr, &tr);
        through *= std::isfinite(tr) ? std::clamp(tr, 0.0, 1.0) : 1.0;
        // A ray that just touches the layer has one crossing, which must not count twice.
        if (t0 == t1) break;
      }
    }
  }
  return std::clamp(1.0 - through, 0.0, 1.0);
}
