#include "FMultiplex.h"

#include "ParamMaker.h"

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
