/*
 * Packs four scalar inputs into a Vec4d, and picks one component back out of a Vec4d. Both nodes
 * have a per-sample path, a block path that first fetches each input for the whole block into
 * scratch arrays, and a bound path that derives the output's range from the ranges of the inputs.
 * A sample must come out the same by either evaluation path, and the bound must cover it, so a
 * change to one path usually concerns the other two.
 */
#include "FMultiplex.h"

#include <cmath>

#include "ParamMaker.h"
#include "ValueBound.h"

FMultiplex::FMultiplex() {
  SetParamCount(4);
  MakeParam<double>(*this, 0, 0.0, "X component", Attr().PerSample());
  MakeParam<double>(*this, 1, 0.0, "Y component", Attr().PerSample());
  MakeParam<double>(*this, 2, 0.0, "Z component", Attr().PerSample());
  MakeParam<double>(*this, 3, 0.0, "W component", Attr().PerSample());
  name = ClassName();
}
FMultiplex::~FMultiplex() = default;

void FMultiplex::EvalNatural(Vec4d &out, FunContext *ctx) {
  const double x = params[0]->GetDouble(ctx);
  const double y = params[1]->GetDouble(ctx);
  const double z = params[2]->GetDouble(ctx);
  const double w = params[3]->GetDouble(ctx);
  out = Vec4d(x, y, z, w);
}

void FMultiplex::BlockNatural(Vec4d *out, FunContext *ctx, int nx, int ny) {
  const int n = BlockSize(nx, ny);
  ScratchArray<double> x(n), y(n), z(n), w(n);
  params[0]->SIMDGetDouble(x.data(), ctx, nx, ny);
  params[1]->SIMDGetDouble(y.data(), ctx, nx, ny);
  params[2]->SIMDGetDouble(z.data(), ctx, nx, ny);
  params[3]->SIMDGetDouble(w.data(), ctx, nx, ny);
  for (int i = 0; i < n; ++i) out[i] = Vec4d(x[i], y[i], z[i], w[i]);
}

void FMultiplex::Bound(const BoundRegion &region, int components, ValueBound &out) {
  // Unknown stands until the whole bound is built in r, so an early return never leaves a
  // half-filled answer.
  out = ValueBound::Unknown();
  if (components < 1 || components > 4) return;
  ValueBound r;
  r.components = components;
  r.rate = r.spread = 0.0;
  for (int i = 0; i < components; ++i) {
    ValueBound c;
    ParamBound(params[i], region, 1, c);
    if (!c.Known()) return;
    r.value[i] = c.value[0];
    r.lo[i] = c.lo[0];
    r.hi[i] = c.hi[0];
    // Changes along separate axes combine as the root of squares: component rates 3 and 4 give 5
    // for the vector. One infinite rate makes the total infinite.
    r.rate = std::hypot(r.rate, c.rate);
    r.spread = std::hypot(r.spread, c.spread);
  }
  out = r;
}

FDeMultiplex::FDeMultiplex() {
  SetParamCount(2);
  MakeParam<Vec4d>(*this, 0, Vec4d(0, 0, 0, 0), "Vector", Attr().PerSample());
  MakeParam<int>(*this, 1, 0, "Component", Attr().PerSample());
  name = ClassName();
}
FDeMultiplex::~FDeMultiplex() = default;

void FDeMultiplex::EvalNatural(double &out, FunContext *ctx) {
  const int k = params[1]->GetInt(ctx);
  const Vec4d v = params[0]->GetVec4d(ctx);
  out = Element(v, k);
}

void FDeMultiplex::BlockNatural(double *out, FunContext *ctx, int nx, int ny) {
  const int n = BlockSize(nx, ny);
  ScratchArray<Vec4d> v(n);
  ScratchArray<int> k(n);
  params[0]->SIMDGetVec4d(v.data(), ctx, nx, ny);
  params[1]->SIMDGetInt(k.data(), ctx, nx, ny);
  for (int i = 0; i < n; ++i) out[i] = Element(v[i], k[i]);
}

void FDeMultiplex::Bound(const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  ValueBound v;
  ParamBound(params[0], region, 4, v);
  if (!v.Known()) return;
  Bounded c;
  double centre;
  // A driven selector may change within the region, so the range is the hull of all four
  // components: x in [0, 1] and the others in [4, 5] give [0, 5]. The selector's value at the
  // region's context only chooses the centre value.
  if (params[1]->GetFunction()) {
    c = v.Component(0);
    for (int i = 1; i < 4; ++i) c = Hull(c, v.Component(i));
    c.rate = c.spread = HUGE_VAL;
    centre = Element(Vec4d(v.value[0], v.value[1], v.value[2], v.value[3]), params[1]->GetInt(region.ctx));
  } else {
    // Same two-bit mask as Element, so the bound is that of the component evaluation picks: 5
    // gives index 1, which is y.
    const int k = static_cast<int>(static_cast<unsigned>(params[1]->GetInt(region.ctx)) & 3u);
    c = v.Component(k);
    centre = v.value[k];
  }
  out = ValueBound::Scalar(centre, c).As(components);
}
