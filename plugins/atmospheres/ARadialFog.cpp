/*
 * Hazes a colour by the air between the eye and the shaded point. Fog turns the ray into a single
 * optical depth, which the colour perspective then scales separately for red, green and blue, and
 * RadialAir::Blend mixes the result into the colour. BackgroundColor passes the object itself to
 * RadialAir.
 */
#include "ARadialFog.h"

#include <algorithm>
#include <cmath>

#include "AtmosParam.h"
#include "Camera.h"
#include "FixedGLFog.h"
#include "RadialAir.h"

ARadialFog::ARadialFog() {
  atmos::StartParams(*this, kNumParams);
  MakeParam(*this, kRadius, 6000000.0, "Radius");
  MakeParam(*this, kHeight, 0.25, "Height", Attr().PerSample());
  MakeParam(*this, kDensity, 1.0, "Density", Attr().PerSample());
  MakeParam(*this, kHaloBrightness, 1.5, "Halo Brightness", Attr().PerSample());
  MakeParam(*this, kHaziness, 0.001, "Haziness", Attr().PerSample());
  MakeParam(*this, kColor, Color(0.85, 0.85, 0.85), "Color", Attr().PerSample());
  MakeParam(*this, kColorPerspective, Color(1.0, 1.2, 5.0), "Color Perspective", Attr().PerSample());
  name = ClassName();
}

ARadialFog::~ARadialFog() = default;

void ARadialFog::Update(int index, FunContext *ctx) { ParamObj::Update(index, ctx); }

int ARadialFog::OldVersionNumParams(int version) { return version == 1 ? 4 : 0; }

int ARadialFog::OldVersionParamLoad(int version, VaskInputStream &in) {
  if (version != 1) return 0;
  // Version 1 holds four values in this order: radius, height, colour, colour perspective. The
  // three it lacks get the constructor's defaults in between, without reading the stream.
  for (int i : {kRadius, kHeight})
    if (!params[i]->Load(in)) return 0;
  atmos::SetQuietly(params[kDensity], 1.0);
  atmos::SetQuietly(params[kHaloBrightness], 1.5);
  atmos::SetQuietly(params[kHaziness], 0.001);
  for (int i : {kColor, kColorPerspective})
    if (!params[i]->Load(in)) return 0;
  return 1;
}

void ARadialFog::Fog(FunContext *ctx, ColorA &out) {
  const double Rs = params[kRadius]->GetDouble(ctx);
  const double H = params[kHeight]->GetDouble(ctx);
  const double rho = params[kDensity]->GetDouble(ctx);
  const double hb = params[kHaloBrightness]->GetDouble(ctx);
  const double hz = params[kHaziness]->GetDouble(ctx);
  const Color A = params[kColor]->GetColor(ctx);
  const Color K = params[kColorPerspective]->GetColor(ctx);

  const Vec3d O = ctx->camera->EyePosition(ctx);
  const Vec3d D = ctx->dir * (1.0 / ctx->dir.Length());
  const double dist = (ctx->point - O).Length();
  const double b = D.Dot(O);
  // Height is a fraction of the radius: 0.25 of 6000000 gives k = 1 / 1500000. A height of 0 makes
  // k infinite, which the glow test below catches.
  const double k = 1.0 / (H * Rs);

  const double tau = RadialAir::Depth(k, b, O.Dot(O), Rs, 0.0, dist);
  const Color E(rho * K.r, rho * K.g, rho * K.b);
  Color h(0, 0, 0);
  // A negative brightness darkens; without air (k infinite) there is no glow.
  if (hb != 0.0 && std::isfinite(k)) {
    // The glow takes the strongest of the three channels: with the default values E is (1, 1.2,
    // 5), so m is 5.
    const double m = std::max(E.r, std::max(E.g, E.b));
    h = RadialAir::Halo(ctx, D, hb, RadialAir::HaloExponent(hz), tau, m, A);
  }
  RadialAir::Blend(out, tau, E, A, h, 1.0);
}

void ARadialFog::GLSetup(FunContext *ctx) { atmos::FixedGLFog(params[kColor]->GetColor(ctx)); }

int ARadialFog::BackgroundColor(FunContext *ctx, Vec3d *dirs, int n, Color *out) {
  return RadialAir::Background(*this, ctx, dirs, n, out);
}
