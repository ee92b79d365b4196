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
