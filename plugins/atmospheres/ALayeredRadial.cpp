/*
 * Shades a ray through air that thins with height, together with the cloud layers it crosses. Fog
 * cuts the ray at each layer crossing, sorts the cuts by distance and works from the far end back
 * to the eye, shading a layer and then blending the air in front of it. When sunset colours are
 * on, the air's colour and density are first tinted by the sun's direction. BackgroundColor and
 * AirFog use the same air with the layers left out, through the shared backgroundMode flag. Fog
 * leaves ctx->point, and after a layer ctx->dP, changed.
 */
#include "ALayeredRadial.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AtmosParam.h"
#include "Camera.h"
#include "Core.h"
#include "Light.h"
#include "RadialAir.h"

namespace {

// A NaN fails both comparisons and comes back unchanged.
double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Crossings of rays through this many layers or fewer stay off the heap.
constexpr int kInlineCrossings = 2 + 2 * 15;

// The scene's sun: the first scene object of its id, in list order (the
// list's cursor is left alone); null when the scene has none.
Light *FindSun() {
  TList<ParamObj *> *objects = globalCore->SceneObjectList();
  // The first object with the id settles the search: if it is not a Light the result is null, and
  // later objects are not tried.
  for (TListNode<ParamObj *> *n = objects->head; n; n = n->next)
    if (n->item && n->item->UniqueID() == ALayeredRadial::kSunID) return dynamic_cast<Light *>(n->item);
  return nullptr;
}

}  // namespace

ALayeredRadial::ALayeredRadial() {
  atmos::StartParams(*this, kNumParams);
  // The default of -1 lies below the range on purpose: Fog takes a negative radius to mean the
  // planet's own.
  MakeParam(*this, kRadius, -1.0, "Radius", Attr().Range(0.0, 1e50).Auxiliary());
  MakeParam(*this, kHeight, 0.25, "Height", Attr().PerSample().Range(0.0, 1.0));
  MakeParam(*this, kDensity, 1.0, "Density", Attr().PerSample().Range(0.0, 1e50));
  MakeParam(*this, kHaloBrightness, 1.5, "Halo Brightness", Attr().PerSample().Range(0.0, 1e50));
  MakeParam(*this, kHaloSize, 0.001, "Halo Size", Attr().PerSample().Range(1e-8, 1.0));
  MakeParam(*this, kColor, Color(0.85, 0.85, 0.85), "Color", Attr().PerSample().Editor(Param::kColourEditor));
  MakeParam(*this, kColorPerspective, Color(1.0, 1.2, 5.0), "Color Perspective",
            Attr().PerSample().Editor(Param::kComponentEditor));
  MakeParam(*this, kSunsetColors, sunsetColors, "Sunset Colors?", Attr().Editor(Param::kSwitchEditor));
  name = ClassName();
}

ALayeredRadial::~ALayeredRadial() = default;

void ALayeredRadial::Update(int index, FunContext *ctx) {
  // Fog reads this cached member, not the parameter, so a changed switch takes effect only after
  // Update.
  sunsetColors = params[kSunsetColors]->GetInt(ctx);
  ParamObj::Update(index, ctx);
}

// These counts must agree with what OldVersionParamLoad reads: version 1 has no halo parameters
// (5), version 2 has them (7), and neither has the sunset switch.
int ALayeredRadial::OldVersionNumParams(int version) {
  switch (version) {
    case 1:
      return 5;
    case 2:
      return 7;
    default:
      return 0;
  }
}

int ALayeredRadial::OldVersionParamLoad(int version, VaskInputStream &in) {
  if (version == 1) {
    // The loads must follow the stored order, because the stream is read straight through. The two
    // halo values, absent from version 1, are filled with the constructor's defaults.
    for (int i : {kRadius, kHeight, kDensity})
      if (!params[i]->Load(in)) return 0;
    atmos::SetQuietly(params[kHaloBrightness], 1.5);
    atmos::SetQuietly(params[kHaloSize], 0.001);
    for (int i : {kColor, kColorPerspective})
      if (!params[i]->Load(in)) return 0;
  } else if (version == 2) {
    for (int i = 0; i <= kColorPerspective; ++i)
      if (!params[i]->Load(in)) return 0;
  } else {
    return 0;
  }
  // Member and parameter are both cleared, since Fog looks at the member and Update is not called
  // here.
  sunsetColors = 0;
  atmos::SetQuietly(params[kSunsetColors], 0);
  return 1;
}

int ALayeredRadial::compare(const void *a, const void *b) {
  return static_cast<const TPoint *>(a)->t > static_cast<const TPoint *>(b)->t ? 1 : -1;
}

void ALayeredRadial::SortCrossings(TPoint *p, int n) {
  if (n > 64) {
    std::stable_sort(p, p + n, [](const TPoint &x, const TPoint &y) { return x.t < y.t; });
    return;
  }
  // Insertion: stable, and no allocation for the few crossings of a ray.
  for (int i = 1; i < n; ++i) {
    const TPoint x = p[i];
    int j = i;
    // The strict comparison keeps equal distances in their order of entry. Distances 0, 100, 40,
    // 60 become 0, 40, 60, 100.
    for (; j > 0 && x.t < p[j - 1].t; --j) p[j] = p[j - 1];
    p[j] = x;
  }
}

// The lower d is, the less is taken away: at -1 nothing changes, at 0 green falls to 0.6 and blue
// to 0.1, which gives an orange, and at 1 red falls to 0.2, green to 0.04, blue to 0.02 and
// density to 0.1.
void ALayeredRadial::Tint(double d, Color &air, double &density) {
  const double a1 = Clamp01(2.0 - 3.0 * d);
  const double a2 = Clamp01(0.5 - 2.0 * d);
  const double a3 = Clamp01(-1.5 * d);
  const double all = 0.2 + 0.8 * a1;
  air = Color(air.r * all, air.g * all, air.b * all);
  density *= 0.1 + 0.9 * a1;
  air.g *= 0.2 + 0.8 * a2;
  air.b *= 0.1 + 0.9 * a3;
}

double ALayeredRadial::TintWeight(double pointRadius, double planetRadius, double k) {
  // With k = 1/(H * Rs), H = 0.25 and both radii 1, the span is 2.875 - 1 = 1.875, so a point at
  // radius 2 weighs about 0.53. An infinite k gives a span of minus the planet radius, and points
  // above the surface weigh 0.
  const double span = 11.5 / k - planetRadius;
  if (span == 0.0) return 0.0;
  return Clamp01((pointRadius - planetRadius) / span);
}

void ALayeredRadial::Fog(FunContext *ctx, ColorA &out) {
  // The planet's radius, asked once for the whole ray.
  const double planetRadius = globalCore->PlanetRadius();
  double Rs = params[kRadius]->GetDouble(ctx);
  if (Rs < 0.0) Rs = planetRadius;
  const double H = params[kHeight]->GetDouble(ctx);
  double rho = params[kDensity]->GetDouble(ctx);
  Color A = params[kColor]->GetColor(ctx);
  const Color K = params[kColorPerspective]->GetColor(ctx);
  const double hb = params[kHaloBrightness]->GetDouble(ctx);
  const double hs = params[kHaloSize]->GetDouble(ctx);
  // The halo takes the colour as it was before Tint changes A.
  const Color A0 = A;

  const Vec3d O = ctx->camera->EyePosition(ctx);
  // Unit length makes each t along the ray a true distance, comparable with dist.
  const Vec3d D = ctx->dir * (1.0 / ctx->dir.Length());
  const Vec3d P = ctx->point;
  const double dist = (P - O).Length();
  const double b = D.Dot(O);
  const double oo = O.Dot(O);
  const double k = 1.0 / (H * Rs);
  // k is infinite for a height or radius of 0: no air, the layers still shade.
  const bool air = std::isfinite(k);

  if (sunsetColors) {
    if (Light *sun = FindSun()) {
      Vec3d L;
      // Shadows are switched off for this one query, which only needs the light's direction, and
      // then restored for the layers shaded later.
      const int shadows = ctx->shadows;
      ctx->shadows = 0;
      sun->Illumination(ctx, L, 0);
      ctx->shadows = shadows;
      // Q is the ray's closest approach to the planet's centre, held at the eye when that lies
      // behind it. A ray with no real end point uses Q alone; others move from P toward Q as P
      // gets higher.
      const double tc = std::max(-D.Dot(O) / D.Dot(D), 0.0);
      const Vec3d Q = O + D * tc;
      Vec3d X = Q;
      if (!(dist > 1e49)) {
        const double w = TintWeight(P.Length(), planetRadius, k);
        X = P * (1.0 - w) + Q * w;
      }
      const Vec3d S = globalCore->PlanetSpace(X);
      // Tint changes A and rho in place, so it must come before E and m are computed from rho.
      Tint(L.Dot(S), A, rho);
    }
  }

  TList<CloudLayer *> *layers = backgroundMode ? nullptr : globalCore->CloudLayerList();
  const int numLayers = layers ? layers->count : 0;
  TPoint inlinePoints[kInlineCrossings];
  std::vector<TPoint> heapPoints;
  TPoint *pts = inlinePoints;
  // Each layer adds at most two crossings to the two ends: 15 layers fill the 32 inline places,
  // and 16 need 34 and go to the heap.
  if (2 + 2 * numLayers > kInlineCrossings) {
    heapPoints.resize(2 + 2 * static_cast<size_t>(numLayers));
    pts = heapPoints.data();
  }
  int n = 0;
  pts[n++] = TPoint{0.0, nullptr};
  pts[n++] = TPoint{dist, nullptr};
  if (numLayers > 0) {
    const double R = planetRadius;
    for (int i = 0; i < numLayers; ++i) {
      CloudLayer *layer = layers->Get(i);
      if (!layer) continue;
      const double r = R + layer->GetHeight();
      // Solves t*t + 2bt + oo - r*r = 0. For an eye at distance 3 looking at the centre (b = -3,
      // oo = 9) and r = 1, disc is 4 and the crossings are at 4 and 2.
      const double disc = (2.0 * b) * (2.0 * b) - 4.0 * (oo - r * r);
      if (disc < 0.0) continue;
      const double root = std::sqrt(disc);
      const double t1 = (root - 2.0 * b) / 2.0;
      const double t2 = (-2.0 * b - root) / 2.0;
      if (0.0 < t1 && t1 < dist) pts[n++] = TPoint{t1, layer};
      if (0.0 < t2 && t2 < dist) pts[n++] = TPoint{t2, layer};
    }
  }
  // Crossings lie strictly between 0 and dist, so the eye stays first and the end point last.
  SortCrossings(pts, n);

  const Color E(rho * K.r, rho * K.g, rho * K.b);
  const double m = std::max(E.r, std::max(E.g, E.b));
  const double haloStart = 9.2 / k;
  const double exponent = RadialAir::HaloExponent(hs);
  double T = 1.0;
  RadialAir::Path path(k, b, oo, Rs);
  for (int i = n - 2; i >= 0; --i) {
    const Vec3d Pf = O + D * pts[i + 1].t;
    ctx->point = Pf;
    if (CloudLayer *layer = pts[i + 1].layer) {
      ctx->dP = ctx->camera->SampleSpacing(Pf);
      // Starting at 1 means a layer that leaves x alone does not alter T, the running product
      // handed to each Blend.
      double x = 1.0;
      layer->Shade(ctx, &out, &x);
      T *= x;
    }
    const double tau = path.Depth(pts[i].t, pts[i + 1].t);
    Color h(0, 0, 0);
    const double r = Pf.Length();
    // The halo fades in from haloStart to twice that radius: with haloStart 2.3, a segment ending
    // at radius 3.45 gets half. The air test also keeps out an infinite k, for which haloStart is
    // 0 and the division would fail.
    if (air && hb > 0.0 && r > haloStart) {
      const double u = std::min((r - haloStart) / haloStart, 1.0);
      h = RadialAir::Halo(ctx, D, u * hb, exponent, tau, m, A0);
    }
    RadialAir::Blend(out, tau, E, A, h, T);
  }
}

// Turns off fixed-function fog that may still be enabled from earlier drawing.
void ALayeredRadial::GLSetup(FunContext *) { glDisable(GL_FOG); }

int ALayeredRadial::BackgroundColor(FunContext *ctx, Vec3d *dirs, int n, Color *out) {
  // The flag belongs to the object, so no other thread may run Fog on it during this call.
  backgroundMode = true;
  const int written = RadialAir::Background(*this, ctx, dirs, n, out);
  backgroundMode = false;
  return written;
}

void ALayeredRadial::AirFog(FunContext *ctx, ColorA &colour) {
  // The earlier value is put back, not false, so a call made while BackgroundColor is running
  // leaves its mode on.
  const bool was = backgroundMode;
  backgroundMode = true;
  Fog(ctx, colour);
  backgroundMode = was;
}
