#include "MonofractalWrapper.h"

#include <algorithm>
#include <cmath>

#include "FractalBounds.h"
#include "FractalSumBound.h"
#include "ParamConvert.h"
#include "ParamMaker.h"
#include "ParamRead.h"

namespace {
Vec3d Filled(double v, Vec3d *) { return Vec3d(v, v, v); }
Vec4d Filled(double v, Vec4d *) { return Vec4d(v, v, v, v); }
Vec3d Mapped(const Vec3d &p, const Vec3d &s, const Vec3d &o) {
  return Vec3d(p.x * s.x + o.x, p.y * s.y + o.y, p.z * s.z + o.z);
}
Vec4d Mapped(const Vec4d &p, const Vec4d &s, const Vec4d &o) {
  return Vec4d(p.x * s.x + o.x, p.y * s.y + o.y, p.z * s.z + o.z, p.w * s.w + o.w);
}
double Smallest(const Vec3d &v) { return std::min(v.x, std::min(v.y, v.z)); }
double Smallest(const Vec4d &v) { return std::min(std::min(v.x, v.y), std::min(v.z, v.w)); }
double Largest(const Vec3d &v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }
double Largest(const Vec4d &v) {
  return std::max(std::max(std::fabs(v.x), std::fabs(v.y)), std::max(std::fabs(v.z), std::fabs(v.w)));
}
constexpr int Dimensions(const Vec3d *) { return 3; }
constexpr int Dimensions(const Vec4d *) { return 4; }
void ToArray(const Vec3d &v, double *a) { a[0] = v.x, a[1] = v.y, a[2] = v.z; }
void ToArray(const Vec4d &v, double *a) { a[0] = v.x, a[1] = v.y, a[2] = v.z, a[3] = v.w; }
template <class V>
void Read(Param *p, FunContext *ctx, V &v) { v = ReadParam<V>(p, ctx); }

// The vector results shift the position between components by these steps.
constexpr double kShiftX = 3.3333;
constexpr double kShiftY = 5.5555;
constexpr double kShiftZ = 6.6667;
}  // namespace

template <class V>
MonofractalWrapper<V>::MonofractalWrapper(const std::string &dim, const std::string &className) {
  position = Filled(0.0, static_cast<V *>(nullptr));
  posScale = Filled(1.0, static_cast<V *>(nullptr));
  posOffset = Filled(0.0, static_cast<V *>(nullptr));
  const V *defaults[3] = {&position, &posScale, &posOffset};
  const char *names[3] = {" position", " pos scale", " pos offset"};
  for (int i = 0; i < 3; ++i) MakeParam(*this, i, *defaults[i], "Monofractal " + dim + names[i], Attr().PerSample());
  name = className;
}

template <class V>
bool MonofractalWrapper<V>::Prepare(FunContext *ctx) {
  for (int i = 0; i < 7; ++i)
    if (i >= numParams || !params[i]) return false;
  Read(params[0], ctx, position);
  Read(params[1], ctx, posScale);
  Read(params[2], ctx, posOffset);
  resultScale = ReadParam<double>(params[3], ctx);
  roughness = ReadParam<double>(params[4], ctx);
  detail = ReadParam<double>(params[5], ctx);
  lacunarity = ReadParam<double>(params[6], ctx);
  position = Mapped(position, posScale, posOffset);
  smallestScale = Smallest(posScale);
  const double dP = ctx ? ctx->dP : 0.0;
  octaves = -spacingLog(dP * smallestScale) / logLacunarity + detail;
  basis = basisSlot.Get(GetSubPlug(0));
  // A NaN count goes on to the kernel, which turns it into a NaN result.
  return basis && !(octaves <= 0);
}

template <class V>
void MonofractalWrapper<V>::Eval(double &out, FunContext *ctx) {
  out = Prepare(ctx) ? Sum() : 0.0;
}

template <class V>
void MonofractalWrapper<V>::Eval(Vec2d &out, FunContext *ctx) {
  if (!Prepare(ctx)) {
    out = Vec2d(0, 0);
    return;
  }
  out.x = Sum();
  position.x += kShiftX;
  out.y = Sum();
}

template <class V>
void MonofractalWrapper<V>::Eval(Vec3d &out, FunContext *ctx) {
  if (!Prepare(ctx)) {
    out = Vec3d(0, 0, 0);
    return;
  }
  out.x = Sum();
  position.x += kShiftX;
  out.y = Sum();
  position.y += kShiftY;
  out.z = Sum();
}

template <class V>
void MonofractalWrapper<V>::Eval(Vec4d &out, FunContext *ctx) {
  if (!Prepare(ctx)) {
    out = Vec4d(0, 0, 0, 0);
    return;
  }
  out.x = Sum();
  position.x += kShiftX;
  out.y = Sum();
  position.y += kShiftY;
  out.z = Sum();
  position.z += kShiftZ;
  out.w = Sum();
}

template <class V>
void MonofractalWrapper<V>::Bound(const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  FunContext *ctx = region.ctx;
  if (!ctx || components < 1 || components > 4 || numParams < 7) return;
  // The scale, offset, roughness, detail and lacunarity are read as
  // constants here; one driven by the graph leaves the fractal unbounded.
  for (int i : {1, 2, 4, 5, 6})
    if (!params[i] || params[i]->GetFunction()) return;
  constexpr int d = Dimensions(static_cast<V *>(nullptr));
  ValueBound pos, scale;
  ParamBound(params[0], region, d, pos);
  ParamBound(params[3], region, 1, scale);
  if (!pos.Known() || !scale.Known()) return;
  double value[4] = {0, 0, 0, 0};
  if (!Prepare(ctx) && !basis) {  // every sample is 0
    out = ValueBound::Constant(value, components);
    return;
  }
  NoiseBound nb;
  if (!basis || !basis->Bounds(d, nb)) return;
  fractalbounds::CountRange counts;
  if (!fractalbounds::CountsOver(region.spacingLo, region.spacingHi, smallestScale, lacunarity, logLacunarity, detail,
                                 counts))
    return;
  // |s o dp| <= max_c |s_c| |dp|.
  const double k = Largest(posScale);
  const double rate = ScaledRate(k, pos.rate), spread = ScaledRate(k, pos.spread);
  double q[4];
  ToArray(position, q);
  // The vector results' components: the position shifted as Eval shifts it.
  const double shifts[3] = {kShiftX, kShiftY, kShiftZ};
  FractalSumBound raw(components);
  for (int c = 0; c < components; ++c) {
    if (c > 0) q[c - 1] += shifts[c - 1];
    raw.Set(c, fractalbounds::MonoSum(basis, nb, d, q, lacunarity, expArray, counts, rate, spread, region.radius));
  }
  // The value at the centre as Eval gives it.
  if (components == 1) {
    Eval(value[0], ctx);
  } else {
    Vec4d v;
    Eval(v, ctx);
    ToArray(v, value);
  }
  out = raw.Scaled(scale, value);
}

template <class V>
void MonofractalWrapper<V>::Eval(int &out, FunContext *ctx) {
  double v;
  this->Eval(v, ctx);
  out = paramconv::Trunc(v);
}

template <class V>
void MonofractalWrapper<V>::Eval(Quaternion &out, FunContext *ctx) {
  Vec4d v;
  this->Eval(v, ctx);
  out = Quaternion(v.x, v.y, v.z, v.w);
}

template <class V>
void MonofractalWrapper<V>::Eval(Color &out, FunContext *ctx) {
  Vec3d v;
  this->Eval(v, ctx);
  out = Color(v.x, v.y, v.z);
}

template <class V>
void MonofractalWrapper<V>::Eval(ColorA &out, FunContext *ctx) {
  Vec4d v;
  this->Eval(v, ctx);
  out = ColorA(v.x, v.y, v.z, v.w);
}

template <class V>
void MonofractalWrapper<V>::Eval(std::string &out, FunContext *ctx) {
  double v;
  this->Eval(v, ctx);
  Converter::convert(v, out);
}

template class MonofractalWrapper<Vec3d>;
template class MonofractalWrapper<Vec4d>;
