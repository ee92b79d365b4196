#include "FCrater.h"

#include <cmath>

#include "ParamMaker.h"
#include "ScratchArray.h"

FCrater::FCrater() : radius(1.0), depth(0.2), rimHeight(0.15), centreHeight(0.08) {
  SetParamCount(5);
  MakeParam<Vec2d>(*this, 0, Vec2d(0, 0), "Crater position", Attr().PerSample());
  MakeParam<double>(*this, 1, radius, "Crater radius", Attr().PerSample());
  MakeParam<double>(*this, 2, depth, "Crater depth", Attr().PerSample());
  MakeParam<double>(*this, 3, rimHeight, "Crater Rim Height", Attr().PerSample());
  MakeParam<double>(*this, 4, centreHeight, "Crater Centre Height", Attr().PerSample());
  name = ClassName();
}
FCrater::~FCrater() = default;

// Strict comparisons throughout, so a NaN distance or radius falls through
// to 0 and the outer edge itself already reads 0.
double FCrater::Profile(const Vec2d &p, double r, double D, double H, double P) {
  const double d = std::sqrt(p.x * p.x + p.y * p.y);
  const double floorEdge = r * 0.2;
  if (d < r && d < floorEdge) {
    const double q = d / floorEdge;
    const double u = 1 - q * q;
    return P * (u * u * u) - D;
  }
  if (d < r && d >= floorEdge) {
    const double t = (d - floorEdge) / (r * 0.8);
    const double u = 1 - t * t;
    const double w = 1 - u * u * u;  // in [0, 1) here, so the power is defined
    return std::pow(w, 5.5) * (D + H) - D;
  }
  if (r <= d && d < r * 1.35) {
    const double s = (d - r) / (r * 0.35);
    const double u = 1 - s * s;
    return H * (u * u * u);
  }
  return 0.0;
}

namespace {
const double kFloor = 0.2, kOuter = 1.35;
// Parts of the wall whose steepness is bounded apart.
constexpr int kWallParts = 16;

double Cube(double u) { return u * u * u; }
double PeakShape(double q) { return Cube(1 - q * q); }
double WallShape(double t) { return std::pow(1 - Cube(1 - t * t), 5.5); }
double OuterShape(double s) { return Cube(1 - s * s); }
// The largest of u (1 - u^2)^2 on [a, b] within [0, 1]: it rises to its
// peak at u = 1 / sqrt(5), then falls. Every piece's slope is a multiple of it.
double Bump(double a, double b) {
  auto f = [](double u) { return u * (1 - u * u) * (1 - u * u); };
  const double peak = 1 / std::sqrt(5.0);
  return a <= peak && peak <= b ? f(peak) : std::fmax(f(a), f(b));
}
// The steepest |d shape / du| of each piece over u in [a, b]: the peak's
// 6 u (1 - u^2)^2, the wall's 5.5 w^4.5 6 u (1 - u^2)^2 with w rising in u
// (taken at the top of each of its parts), the outer slope's like the peak's.
double PeakSteepest(double a, double b) { return 6 * Bump(a, b); }
double WallSteepest(double a, double b) {
  double m = 0.0;
  for (int k = 0; k < kWallParts; ++k) {
    const double lo = a + (b - a) * k / kWallParts, hi = k + 1 == kWallParts ? b : a + (b - a) * (k + 1) / kWallParts;
    m = std::fmax(m, 33 * std::pow(1 - Cube(1 - hi * hi), 4.5) * Bump(lo, hi));
  }
  return m;
}

Bounded Span(double a, double b) { return {std::fmin(a, b), std::fmax(a, b), 0.0, 0.0}; }

// The smallest and largest |p| over the box of p's bound.
void DistanceRange(const ValueBound &p, double &lo, double &hi) {
  auto nearest = [&p](int i) { return p.lo[i] > 0 ? p.lo[i] : p.hi[i] < 0 ? -p.hi[i] : 0.0; };
  auto farthest = [&p](int i) { return std::fmax(std::fabs(p.lo[i]), std::fabs(p.hi[i])); };
  lo = std::hypot(nearest(0), nearest(1));
  hi = std::hypot(farthest(0), farthest(1));
}
}  // namespace

void FCrater::Bound(const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  ValueBound p, in[4];
  ParamBound(params[0], region, 2, p);
  for (int k = 0; k < 4; ++k) ParamBound(params[k + 1], region, 1, in[k]);
  if (!p.Known() || !p.Component(0).Finite() || !p.Component(1).Finite()) return;
  for (const ValueBound &b : in)
    if (!b.Known() || !b.Component(0).Finite()) return;
  const Bounded r = in[0].Component(0), D = in[1].Component(0), H = in[2].Component(0), P = in[3].Component(0);
  const double centre =
      Profile(Vec2d(p.value[0], p.value[1]), in[0].value[0], in[1].value[0], in[2].value[0], in[3].value[0]);
  double dLo, dHi;
  DistanceRange(p, dLo, dHi);
  // x: the distance over the radius; without a positive radius every piece
  // and the 0 it gives may be met, with a jump between them.
  const bool positive = r.lo > 0;
  const double xLo = positive ? dLo / r.hi : 0.0, xHi = positive ? dHi / r.lo : HUGE_VAL;
  const Bounded DH = D + H;
  Bounded v{HUGE_VAL, -HUGE_VAL, 0.0, 0.0};
  double slope = 0.0;  // the steepest |d profile / dx| met
  if (xLo < kFloor) {
    const double a = xLo / kFloor, b = std::fmin(xHi, kFloor) / kFloor;
    v = Hull(v, P * Span(PeakShape(a), PeakShape(b)) - D);
    slope = std::fmax(slope, PeakSteepest(a, b) / kFloor * P.Magnitude());
  }
  if (xLo < 1 && xHi >= kFloor) {
    auto t = [](double x) { return (x - kFloor) / (1 - kFloor); };
    const double a = t(std::fmax(xLo, kFloor)), b = t(std::fmin(xHi, 1.0));
    v = Hull(v, DH * Span(WallShape(a), WallShape(b)) - D);
    slope = std::fmax(slope, WallSteepest(a, b) / (1 - kFloor) * DH.Magnitude());
  }
  if (xLo < kOuter && xHi >= 1) {
    auto s = [](double x) { return (x - 1) / (kOuter - 1); };
    const double a = s(std::fmax(xLo, 1.0)), b = s(std::fmin(xHi, kOuter));
    v = Hull(v, H * Span(OuterShape(a), OuterShape(b)));
    slope = std::fmax(slope, PeakSteepest(a, b) / (kOuter - 1) * H.Magnitude());
  }
  if (xHi >= kOuter || !positive) v = Hull(v, Bounded::Exactly(0.0));
  if (positive) {
    // The profile is F(d / r) D, H and P scale with factors of at most 1:
    // |dF| <= F' (|dd| + x |dr|) / r + |dD| + |dH| + |dP|, x below 1.35
    // wherever F' is not 0.
    const double perMetre = slope / r.lo, x = std::fmin(xHi, kOuter);
    v.rate = ScaledRate(perMetre, p.rate + ScaledRate(x, r.rate)) + D.rate + H.rate + P.rate;
    v.spread = ScaledRate(perMetre, p.spread + ScaledRate(x, r.spread)) + D.spread + H.spread + P.spread;
  } else {
    v.rate = v.spread = HUGE_VAL;
  }
  out = ValueBound::Scalar(centre, v).As(components);
}

void FCrater::EvalNatural(double &out, FunContext *ctx) {
  const Vec2d p = params[0]->GetVec2d(ctx);
  radius = params[1]->GetDouble(ctx);
  depth = params[2]->GetDouble(ctx);
  rimHeight = params[3]->GetDouble(ctx);
  centreHeight = params[4]->GetDouble(ctx);
  out = Profile(p, radius, depth, rimHeight, centreHeight);
}

// Every sample is computed, marked to be evaluated or not; the fields are
// left to the single-sample form.
void FCrater::BlockNatural(double *out, FunContext *ctx, int nx, int ny) {
  const int n = BlockSize(nx, ny);
  if (n == 0) return;
  ScratchArray<Vec2d> pos(n);
  params[0]->SIMDGetVec2d(pos.data(), ctx, nx, ny);
  ScratchArray<double> r(n);
  params[1]->SIMDGetDouble(r.data(), ctx, nx, ny);
  ScratchArray<double> D(n);
  params[2]->SIMDGetDouble(D.data(), ctx, nx, ny);
  ScratchArray<double> H(n);
  params[3]->SIMDGetDouble(H.data(), ctx, nx, ny);
  ScratchArray<double> P(n);
  params[4]->SIMDGetDouble(P.data(), ctx, nx, ny);
  for (int i = 0; i < n; ++i) out[i] = Profile(pos[i], r[i], D[i], H[i], P[i]);
}
