/*
 * Lays a cloud layer over a colour by finding its density, lighting its colour, blending the two
 * by density and adding a glow around the lights. Shade does this for one ray, while Cover and
 * Glow split it for a block: Cover yields densities and lit colours, and Glow the highlight for a
 * finished density. Both routes share the same helpers, so a change to the lighting or the terrain
 * taper reaches both. The switches they test are fields that Update refreshes from the parameters.
 */
#include "CSimpleCloud.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AtmosParam.h"
#include "Core.h"
#include "Light.h"

namespace {
double Clamp01(double d) { return d < 0.0 ? 0.0 : (d > 1.0 ? 1.0 : d); }
}  // namespace

CSimpleCloud::CSimpleCloud() {
  atmos::StartParams(*this, kNumParams);
  MakeParam(*this, kLayerHeight, 30000.0, "Layer Height");
  MakeParam(*this, kCloudColor, Color(1.0, 1.0, 1.0), "Cloud Color", Attr().PerSample().Editor(Param::kColourEditor));
  MakeParam(*this, kCloudDensity, 1.0, "Cloud Density", Attr().PerSample());
  MakeParam(*this, kEnabled, 1, "Enabled?", Attr().Editor(Param::kSwitchEditor));
  MakeParam(*this, kCastShadows, 1, "Cast Shadows?", Attr().Editor(Param::kSwitchEditor));
  MakeParam(*this, kReceiveShadows, 0, "Receive Shadows?", Attr().Editor(Param::kSwitchEditor));
  MakeParam(*this, kTerrainAvoidance, 100.0, "Terrain Avoidance", Attr().PerSample().Range(0.0, 1e50));
  MakeParam(*this, kShadeFromSun, 0, "Shade from Sun?", Attr().Editor(Param::kSwitchEditor));
  name = ClassName();
}

CSimpleCloud::~CSimpleCloud() = default;

// Rereads all four switches whatever the index, so the fields agree with the parameters after any
// call.
void CSimpleCloud::Update(int index, FunContext *ctx) {
  disabled = params[kEnabled]->GetInt(ctx) == 0 ? 1 : 0;
  castShadows = params[kCastShadows]->GetInt(ctx);
  receiveShadows = params[kReceiveShadows]->GetInt(ctx);
  sunShading = params[kShadeFromSun]->GetInt(ctx);
  ParamObj::Update(index, ctx);
}

double CSimpleCloud::GetHeight() { return params[kLayerHeight]->GetDouble(atmos::DefaultContext()); }

void CSimpleCloud::SetHeight(double h) { params[kLayerHeight]->Set(h, atmos::DefaultContext()); }

// The weight climbs from 0 at density 0 to about 0.95 at 0.4 and returns to 0 at 0.8. Beyond that
// t is negative, but x is squared, so the weight rises again to about 0.41 at density 1.
double CSimpleCloud::GlowWeight(double d) {
  double t = d <= 0.4 ? d : 0.8 - d;
  double x = std::min(2.0 * t, 1.0);
  double y = 1.0 - x * x;
  return 1.0 - y * y * y;
}

double CSimpleCloud::Density(FunContext *ctx) {
  const double avoid = params[kTerrainAvoidance]->GetDouble(ctx);
  // Subtracting the planet's radius gives a height comparable with the layer's; the lookup is
  // skipped when nothing is avoided.
  const double terrain = avoid > 0 ? globalCore->PlanetHeight(ctx->point, 1.0) - globalCore->PlanetRadius() : 0.0;
  return Avoided(ctx, Clamp01(params[kCloudDensity]->GetDouble(ctx)), avoid, terrain);
}

// Thins the cloud linearly once the gap is smaller than the avoidance distance. With the layer at
// 30000, terrain at 29950 and avoidance 100, the gap is 50 and a density of 0.8 becomes 0.4.
double CSimpleCloud::Avoided(FunContext *ctx, double d, double avoid, double terrain) {
  if (!(avoid > 0)) return d;
  const double gap = params[kLayerHeight]->GetDouble(ctx) - terrain;
  // Terrain above the layer gives a negative gap: no cloud there, never a
  // negative density that would brighten what lies below.
  return gap < avoid ? Clamp01(d * gap / avoid) : d;
}

Color CSimpleCloud::Lit(FunContext &at, Color cloud) {
  TList<Light *> *lights = at.lights;
  const int numLights = lights ? lights->count : 0;
  const int outerSwitch = at.shadows;
  if (sunShading) {
    // The tint takes the light's unshadowed colour: a received shadow is
    // applied once, by the product below, not again inside Illumination.
    for (int i = 0; i < numLights; ++i) {
      Vec3d v;
      at.shadows = 0;
      Color l = lights->Get(i)->Illumination(&at, v, 0);
      at.shadows = outerSwitch;
      // Lights multiply rather than add, so two of strength 0.5 leave a quarter of the colour; one
      // with a near-zero v is passed over.
      if (v.Dot(v) > 1e-10) cloud = Color(cloud.r * l.r, cloud.g * l.g, cloud.b * l.b);
    }
  }
  if (receiveShadows && at.shadows) {
    double s = 1.0;
    // Shadows of 0.5 and 0.2 leave 0.5 * 0.8 = 0.4 of the colour, and one full shadow blackens it
    // whatever the other lights do.
    for (int i = 0; i < numLights; ++i) s *= 1.0 - lights->Get(i)->Shadow(&at);
    cloud = Color(cloud.r * s, cloud.g * s, cloud.b * s);
  }
  return cloud;
}

Color CSimpleCloud::GlowSum(FunContext &at) {
  TList<Light *> *lights = at.lights;
  const int numLights = lights ? lights->count : 0;
  const int outerSwitch = at.shadows;
  // Shadows dim the glow only if the layer receives them and the caller has them switched on.
  const int lightSwitch = receiveShadows && outerSwitch ? 1 : 0;
  Color sum(0, 0, 0);
  const Vec3d point = at.point;
  for (int i = 0; i < numLights; ++i) {
    Vec3d v;
    at.shadows = lightSwitch;
    at.point = point + at.dir * 0.1;
    Color l = lights->Get(i)->Illumination(&at, v, 0);
    // The point and the switch are put back before the tests below can skip to the next light.
    at.point = point;
    at.shadows = outerSwitch;
    if (v.Dot(v) < 1e-10) continue;
    double c = -at.dir.Dot(v);
    if (c < 0) continue;
    // The high power keeps the glow narrow: 1.2 where c is 1, but only about 0.04 where c is 0.9.
    double g = 1.2 * std::pow(c, 32.0);
    sum = Color(sum.r + g * l.r, sum.g + g * l.g, sum.b + g * l.b);
  }
  return sum;
}

// Either output may be null. A disabled layer leaves the colour alone and lets all light through.
void CSimpleCloud::Shade(FunContext *ctx, ColorA *colour, double *transmittance) {
  if (disabled) {
    if (transmittance) *transmittance = 1.0;
    return;
  }
  double d = Density(ctx);
  // The light loops change the point and the shadow switch, so they work on a copy.
  FunContext at = *ctx;
  if (colour) {
    const Color cloud = Lit(at, params[kCloudColor]->GetColor(&at));
    colour->r = colour->r * (1.0 - d) + cloud.r * d;
    colour->g = colour->g * (1.0 - d) + cloud.g * d;
    colour->b = colour->b * (1.0 - d) + cloud.b * d;
    if (d > 0) {
      const Color sum = GlowSum(at);
      double w = GlowWeight(d);
      colour->r += w * sum.r;
      colour->g += w * sum.g;
      colour->b += w * sum.b;
    }
  }
  // Without cast shadows even a dense cloud reports full transmittance, though the colour is still
  // blended.
  if (transmittance) *transmittance = castShadows ? 1.0 - d : 1.0;
}

void CSimpleCloud::Cover(FunContext *ctx, int nx, int ny, double *density, Color *colour) {
  const int n = nx * ny;
  if (disabled) {
    std::fill(density, density + n, 0.0);
    std::fill(colour, colour + n, Color(0, 0, 0));
    return;
  }
  std::vector<double> avoid(n), terrain(n, 0.0);
  // The output array holds raw densities until the last loop clamps and thins them in place.
  params[kCloudDensity]->SIMDGetDouble(density, ctx, nx, ny);
  params[kTerrainAvoidance]->SIMDGetDouble(avoid.data(), ctx, nx, ny);
  params[kCloudColor]->SIMDGetColor(colour, ctx, nx, ny);
  if (std::any_of(avoid.begin(), avoid.end(), [](double a) { return a > 0; })) {
    // The terrain under the points where it is avoided, in one block.
    std::vector<FunContext> at(ctx, ctx + n);
    for (int i = 0; i < n; ++i) {
      at[i].dP = 1.0;
      // Points left inactive need no terrain height, because Avoided returns before using it when
      // their avoidance is not positive.
      at[i].active = avoid[i] > 0 ? 1 : 0;
    }
    globalCore->PlanetHeights(at.data(), nx, ny, terrain.data());
    for (int i = 0; i < n; ++i) terrain[i] -= globalCore->PlanetRadius();
  }
  for (int i = 0; i < n; ++i) {
    FunContext at = ctx[i];
    density[i] = Avoided(&at, Clamp01(density[i]), avoid[i], terrain[i]);
    colour[i] = Lit(at, colour[i]);
  }
}

Color CSimpleCloud::Glow(FunContext *ctx, double density) {
  // Expects a density already thinned by terrain, as Cover leaves it.
  if (disabled || !(density > 0)) return Color(0, 0, 0);
  FunContext at = *ctx;
  const Color sum = GlowSum(at);
  const double w = GlowWeight(density);
  return Color(w * sum.r, w * sum.g, w * sum.b);
}

int CSimpleCloud::OldVersionNumParams(int version) {
  switch (version) {
    case 1:
      return 3;
    case 2:
      return 4;
    case 3:
      return 7;
    default:
      return 0;
  }
}

// Older versions stored only the leading parameters, so their order in the array must stay fixed.
// Returns 0 for an unknown version or a failed load.
int CSimpleCloud::OldVersionParamLoad(int version, VaskInputStream &in) {
  int stored = version >= 1 && version <= 3 ? OldVersionNumParams(version) : 0;
  if (stored == 0) return 0;
  for (int i = 0; i < stored; ++i)
    if (!params[i]->Load(in)) return 0;
  if (version < 2) {
    disabled = 0;
    atmos::SetQuietly(params[kEnabled], 1);
  }
  // These layers get shadows received and no terrain avoidance, unlike a new layer's defaults of 0
  // and 100.
  if (version < 3) {
    castShadows = 1;
    atmos::SetQuietly(params[kCastShadows], 1);
    receiveShadows = 1;
    atmos::SetQuietly(params[kReceiveShadows], 1);
    atmos::SetQuietly(params[kTerrainAvoidance], 0.0);
  }
  atmos::SetQuietly(params[kShadeFromSun], 0);
  return 1;
}
