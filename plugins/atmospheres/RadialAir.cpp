#include "RadialAir.h"

#include <cmath>
#include <limits>

#include "Camera.h"
#include "Core.h"
#include "Light.h"

namespace {

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Below this erfc is a normal double and its logarithm exact to rounding.
constexpr double kErfcTail = 26.0;

// log(exp(p) - exp(q)) for p >= q, without forming either exponential.
double LogDiffExp(double p, double q) { return p + std::log(-std::expm1(q - p)); }

}  // namespace

double RadialAir::LogErfc(double x) {
  if (x < kErfcTail) return std::log(std::erfc(x));
  // erfc(x) = exp(-x^2) / (x sqrt(pi)) (1 - 1/(2x^2) + 3/(2x^2)^2 - ...); at
  // x >= 26 eight terms leave the series exact to rounding.
  const double u = 1.0 / (2.0 * x * x);
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 8; ++n) {
    term *= -(2.0 * n - 1.0) * u;
    sum += term;
  }
  return -x * x - std::log(x) - 0.5 * std::log(M_PI) + std::log(sum);
}

double RadialAir::DepthFromLogs(double k, double b, double oo, double Rs, double t0, double t1) {
  const double lg = -k * k * (oo - b * b - Rs * Rs);
  const double x0 = -k * (b + t0), x1 = -k * (b + t1);
  // e0 - e1 = exp(p) - exp(q). Where both arguments are negative (a ray
  // going up) both erfc are 2 less a tail; the difference is that of the
  // tails, erfc(-x1) - erfc(-x0).
  double p, q;
  if (x0 <= 0.0 && x1 <= 0.0) {
    p = LogErfc(-x1);
    q = LogErfc(-x0);
  } else {
    p = LogErfc(x0);
    q = LogErfc(x1);
  }
  if (p == q) return 0.0;
  if (p > q) return kHalfRootPi * std::exp(lg + LogDiffExp(p, q));
  return -kHalfRootPi * std::exp(lg + LogDiffExp(q, p));
}

double RadialAir::Depth(double k, double b, double oo, double Rs, double t0, double t1) {
  return Path(k, b, oo, Rs).Depth(t0, t1);
}

double RadialAir::Path::Erfc(double x) {
  if (kept_ > 0 && x_[0] == x) return e_[0];
  if (kept_ > 1 && x_[1] == x) return e_[1];
  const double e = std::erfc(x);
  x_[next_] = x;
  e_[next_] = e;
  next_ ^= 1;
  if (kept_ < 2) ++kept_;
  return e;
}

double RadialAir::Path::Depth(double t0, double t1) {
  const double k = k_, b = b_;
  if (!std::isfinite(k)) return 0.0;
  const double x0 = -k * (b + t0), x1 = -k * (b + t1);
  // Going up, both erfc are 2 less a tail: their difference is that of the
  // tails, taken directly, or a thin shell's sky (kRs of 10 and more) would
  // lose it all to rounding.
  // The far end first: composed from the far end, a ray's stretch ends
  // where the one just taken began, whose erfc is still kept.
  const bool up = x0 <= 0.0 && x1 <= 0.0;
  const double eFar = Erfc(up ? -x1 : x1);
  const double eNear = Erfc(up ? -x0 : x0);
  const double diff = up ? eFar - eNear : eNear - eFar;
  if (!gReady_) {
    g_ = std::exp(-k * k * (oo_ - b * b - Rs_ * Rs_));
    gReady_ = true;
  }
  const double tau = kHalfRootPi * g_ * diff;
  if (std::isfinite(tau)) return tau;
  return DepthFromLogs(k, b, oo_, Rs_, t0, t1);
}

double RadialAir::Kept(double tau, double extinction) {
  if (extinction == 0.0 || tau == 0.0) return 1.0;
  return std::exp(tau * extinction);
}

double RadialAir::HaloExponent(double size) { return size < 0.001 ? 1000.0 : 1.0 / size; }

Color RadialAir::Halo(FunContext *ctx, const Vec3d &D, double strength, double exponent, double tau,
                      double maxExtinction, const Color &air) {
  Color h(0, 0, 0);
  TList<Light *> *lights = ctx->lights;
  const int n = lights ? lights->count : 0;
  const double thick = 1.0 - Kept(tau, maxExtinction);
  for (int i = 0; i < n; ++i) {
    Light *light = lights->Get(i);
    if (!light) continue;
    Vec3d L;
    const int shadows = ctx->shadows;
    ctx->shadows = 0;
    const Color lc = light->Illumination(ctx, L, 0);
    ctx->shadows = shadows;
    if (L.Dot(L) < 1e-10) continue;
    const double c = -D.Dot(L);
    if (c < 0.0) continue;
    const double s = strength * std::pow(c, exponent) * thick;
    h.r += s * lc.r;
    h.g += s * lc.g;
    h.b += s * lc.b;
  }
  return Color(h.r * air.r, h.g * air.g, h.b * air.b);
}

void RadialAir::Blend(ColorA &out, double tau, const Color &E, const Color &A, const Color &h, double glowFactor) {
  const double Fr = Kept(tau, E.r), Fg = Kept(tau, E.g), Fb = Kept(tau, E.b);
  out.r = out.r * Fr + (1.0 - Fr) * A.r + h.r * glowFactor;
  out.g = out.g * Fg + (1.0 - Fg) * A.g + h.g * glowFactor;
  out.b = Fb * (out.b + h.b * glowFactor) + (1.0 - Fb) * A.b;
}

int RadialAir::Background(Atmosphere &atmosphere, FunContext *ctx, const Vec3d *dirs, int n, Color *out) {
  const double miss = FunContext::kMiss;
  ctx->point = Vec3d(miss, miss, miss);
  const double l = ctx->camera->EyePosition(ctx).Length();
  const double R = globalCore->PlanetRadius();
  if (l > 2.0 * R) return 0;
  const double f = l <= 1.3 * R ? 1.0 : (l - 2.0 * R) / (1.3 * R - 2.0 * R);
  for (int i = 0; i < n; ++i) {
    ctx->dir = dirs[i];
    ColorA c(0, 0, 0, 1);
    atmosphere.Fog(ctx, c);
    out[i] = Color(f * Clamp01(c.r), f * Clamp01(c.g), f * Clamp01(c.b));
  }
  return 1;
}
