#include "ARadialFog2.h"

#include <algorithm>
#include <cmath>

#include "AtmosParam.h"
#include "Camera.h"
#include "FixedGLFog.h"

ARadialFog2::ARadialFog2() {
  atmos::StartParams(*this, kNumParams);
  MakeParam(*this, kAtmosphereFloor, 6000000.0, "Atmosphere Floor");
  MakeParam(*this, kAtmosphereScale, 7994.0, "Atmosphere Scale");
  MakeParam(*this, kAtmosphereColor, Color(0.3, 0.2, 0.2), "Atmosphere Color");
  MakeParam(*this, kColorPerspective, Color(3.0, 7.5, 60.0), "Color Perspective");
  MakeParam(*this, kFogScale, 0.35, "Fog Scale");
  MakeParam(*this, kMaxError, 0.01, "Max error");
  // The object's name stays as the base leaves it: stored planets carry it so.
}

ARadialFog2::~ARadialFog2() = default;

void ARadialFog2::Update(int index, FunContext *ctx) { ParamObj::Update(index, ctx); }

double ARadialFog2::Fog(double r) {
  // At the floor itself exp(0) = 1, also for a scale of 0.
  if (r <= floor_) return 1.0;
  if (r > floor_ + scale_) return 0.0;
  return std::exp(-(r - floor_) / scale_);
}

void ARadialFog2::CalcFog(const Vec3d &a, const Vec3d &b, const Vec3d &dir, double ts, double te, double tol, double w,
                          double &acc) {
  const double delta = te - ts;
  if (!(delta > kMinPiece)) return;
  const double fa = Fog(std::min(a.Length(), rim_));
  const double fb = Fog(std::min(b.Length(), rim_));
  const double xa = fa * fogScale_ * delta, xb = fb * fogScale_ * delta;
  const double Ea = std::exp(-(xa * xa)), Eb = std::exp(-(xb * xb));
  // Long rays ask for a tolerance that no piece longer than kMinPiece meets;
  // the halving stops at kMaxDepth and takes the piece as it stands.
  const double half = delta / 2;
  if (std::fabs(Ea - Eb) * delta * w > tol * delta && depth_ < kMaxDepth && half > kMinPiece) {
    const Vec3d m = a + dir * half;
    ++depth_;
    CalcFog(a, m, dir, 0.0, half, tol, w, acc);
    CalcFog(m, b, dir, 0.0, half, tol, w, acc);
    --depth_;
    return;
  }
  acc += w * (Ea + Eb) / 2 * delta;
}

void ARadialFog2::FirstPiece(const Vec3d &a, const Vec3d &b, const Vec3d &dir, double ts, double te, double tol,
                             double w, double &acc) {
  depth_ = 0;
  CalcFog(a, b, dir, ts, te, tol, w, acc);
}

void ARadialFog2::Fog(FunContext *ctx, ColorA &out) {
  if (!ctx) return;
  floor_ = params[kAtmosphereFloor]->GetDouble(ctx);
  scale_ = params[kAtmosphereScale]->GetDouble(ctx);
  colour_ = params[kAtmosphereColor]->GetColor(ctx);
  colourPerspective_ = params[kColorPerspective]->GetColor(ctx);
  fogScale_ = params[kFogScale]->GetDouble(ctx);
  maxError_ = params[kMaxError]->GetDouble(ctx);

  const double len = ctx->dir.Length();
  if (!(len > 0.0) || !std::isfinite(len)) return;  // no ray: no fog
  const Vec3d O = ctx->camera->EyePosition(ctx);
  const Vec3d D = ctx->dir * (1.0 / len);
  const double dist = (ctx->point - O).Length();
  const double t0 = -D.Dot(O) / D.Dot(D);
  const Vec3d N = O + D * t0;
  const double h = N.Length();
  const double tol = 0.001953125 / dist;
  const double Rt = floor_ + scale_;
  const double chord = Rt * Rt - h * h;
  if (!(chord >= 0.0)) return;  // the ray's line misses the outer sphere
  const double L = std::sqrt(chord);
  const double s0 = -std::min(t0, L);
  const double s1 = std::min(dist - t0, L);
  // The stretch from the eye to the point lies wholly outside the sphere.
  if (!(s0 < s1)) return;
  const Vec3d B = -N;

  double total = 0.0;
  // Every point of the chord lies inside the outer sphere. Its far end is on
  // that sphere, and its distance, worked out again, rounds to either side:
  // just outside, its density would drop to 0 and a ray that meets nothing
  // would be halved to the bottom and get the whole fog colour, while its
  // neighbour got none. So no point of the chord is taken beyond the sphere.
  rim_ = Rt;
  if (s0 >= 0.0 || s1 <= 0.0) {
    const double lo = std::min(std::fabs(s0), std::fabs(s1));
    const double hi = std::max(std::fabs(s0), std::fabs(s1));
    FirstPiece(B + D * lo, B + D * hi, D, lo, hi, tol, 1.0, total);
  } else {
    const double u1 = std::min(-s0, s1);
    const double u2 = std::max(-s0, s1);
    FirstPiece(B, B + D * u1, D, 0.0, u1, tol, 2.0, total);
    FirstPiece(B + D * u1, B + D * u2, D, u1, u2, tol, 1.0, total);
  }
  rim_ = HUGE_VAL;
  const double E = std::exp(-total);
  out.r = colour_.r * (1.0 - E) + out.r * E;
  out.g = colour_.g * (1.0 - E) + out.g * E;
  out.b = colour_.b * (1.0 - E) + out.b * E;
  // The fog's own colour counts with alpha 1.
  out.a = (1.0 - E) + out.a * E;
}

void ARadialFog2::GLSetup(FunContext *ctx) { atmos::FixedGLFog(params[kAtmosphereColor]->GetColor(ctx)); }
