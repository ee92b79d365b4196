#include "CSimpleCloud.h"

#include <algorithm>
#include <cmath>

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

void CSimpleCloud::Update(int index, FunContext *ctx) {
  disabled = params[kEnabled]->GetInt(ctx) == 0 ? 1 : 0;
  castShadows = params[kCastShadows]->GetInt(ctx);
  receiveShadows = params[kReceiveShadows]->GetInt(ctx);
  sunShading = params[kShadeFromSun]->GetInt(ctx);
  ParamObj::Update(index, ctx);
}

double CSimpleCloud::GetHeight() { return params[kLayerHeight]->GetDouble(atmos::DefaultContext()); }

void CSimpleCloud::SetHeight(double h) { params[kLayerHeight]->Set(h, atmos::DefaultContext()); }

double CSimpleCloud::GlowWeight(double d) {
  double t = d <= 0.4 ? d : 0.8 - d;
  double x = std::min(2.0 * t, 1.0);
  double y = 1.0 - x * x;
  return 1.0 - y * y * y;
}

double CSimpleCloud::Density(FunContext *ctx) {
  double d = Clamp01(params[kCloudDensity]->GetDouble(ctx));
  double avoid = params[kTerrainAvoidance]->GetDouble(ctx);
  if (avoid > 0) {
    double terrain = globalCore->PlanetHeight(ctx->point, 1.0) - globalCore->PlanetRadius();
    double gap = params[kLayerHeight]->GetDouble(ctx) - terrain;
    // Terrain above the layer gives a negative gap: no cloud there, never a
    // negative density that would brighten what lies below.
    if (gap < avoid) d = Clamp01(d * gap / avoid);
  }
  return d;
}

void CSimpleCloud::Shade(FunContext *ctx, ColorA *colour, double *transmittance) {
  if (disabled) {
    if (transmittance) *transmittance = 1.0;
    return;
  }
  double d = Density(ctx);
  FunContext at = *ctx;
  TList<Light *> *lights = at.lights;
  const int numLights = lights ? lights->count : 0;
  if (colour) {
    Color cloud = params[kCloudColor]->GetColor(&at);
    const int outerSwitch = at.shadows;
    const int lightSwitch = receiveShadows && outerSwitch ? 1 : 0;
    if (sunShading) {
      // The tint takes the light's unshadowed colour: a received shadow is
      // applied once, by the product below, not again inside Illumination.
      for (int i = 0; i < numLights; ++i) {
        Vec3d v;
        at.shadows = 0;
        Color l = lights->Get(i)->Illumination(&at, v, 0);
        at.shadows = outerSwitch;
        if (v.Dot(v) > 1e-10) cloud = Color(cloud.r * l.r, cloud.g * l.g, cloud.b * l.b);
      }
    }
    if (receiveShadows && at.shadows) {
      double s = 1.0;
      for (int i = 0; i < numLights; ++i) s *= 1.0 - lights->Get(i)->Shadow(&at);
      cloud = Color(cloud.r * s, cloud.g * s, cloud.b * s);
    }
    colour->r = colour->r * (1.0 - d) + cloud.r * d;
    colour->g = colour->g * (1.0 - d) + cloud.g * d;
    colour->b = colour->b * (1.0 - d) + cloud.b * d;
    if (d > 0) {
      Color sum(0, 0, 0);
      const Vec3d point = at.point;
      for (int i = 0; i < numLights; ++i) {
        Vec3d v;
        at.shadows = lightSwitch;
        at.point = point + at.dir * 0.1;
        Color l = lights->Get(i)->Illumination(&at, v, 0);
        at.point = point;
        at.shadows = outerSwitch;
        if (v.Dot(v) < 1e-10) continue;
        double c = -at.dir.Dot(v);
        if (c < 0) continue;
        double g = 1.2 * std::pow(c, 32.0);
        sum = Color(sum.r + g * l.r, sum.g + g * l.g, sum.b + g * l.b);
      }
      double w = GlowWeight(d);
      colour->r += w * sum.r;
      colour->g += w * sum.g;
      colour->b += w * sum.b;
    }
  }
  if (transmittance) *transmittance = castShadows ? 1.0 - d : 1.0;
}

int CSimpleCloud::OldVersionNumParams(int version) {
  switch (version) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 7;
    default: return 0;
  }
}

int CSimpleCloud::OldVersionParamLoad(int version, VaskInputStream &in) {
  int stored = version >= 1 && version <= 3 ? OldVersionNumParams(version) : 0;
  if (stored == 0) return 0;
  for (int i = 0; i < stored; ++i)
    if (!params[i]->Load(in)) return 0;
  if (version < 2) {
    disabled = 0;
    atmos::SetQuietly(params[kEnabled], 1);
  }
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
