/*
 * Evaluates the 3D and 4D monofractal over a noise basis and bounds its values over a region.
 * Prepare reads seven parameters, maps the position by scale and offset, derives the octave count
 * and fetches the basis; its answer says whether the sum has to run. Bound goes through the same
 * Prepare, so the mapped position, the smallest scale and the basis it leaves in the members are
 * what the bound is built from. It then sums a bound per component and takes the value at the
 * centre from Eval.
 */
#include "MonofractalWrapper.h"

#include <algorithm>
#include <cmath>

#include "FractalBounds.h"
#include "FractalSumBound.h"
#include "ParamMaker.h"
#include "ParamRead.h"
#include "VectorParts.h"

namespace {
// The unnamed pointer only selects the overload, because C++ cannot overload on the return type.
// The constructor passes a typed null, which is never read.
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
using vectorparts::Dimensions;
using vectorparts::Largest;
using vectorparts::ToArray;
template <class V>
void Read(Param *p, FunContext *ctx, V &v) {
  v = ReadParam<V>(p, ctx);
}

}  // namespace

template <class V>
MonofractalWrapper<V>::MonofractalWrapper(const std::string &dim, const std::string &className) {
  position = Filled(0.0, static_cast<V *>(nullptr));
  posScale = Filled(1.0, static_cast<V *>(nullptr));
  posOffset = Filled(0.0, static_cast<V *>(nullptr));
  // These point at the members themselves, so the members must hold their defaults before
  // MakeParam reads through the pointers.
  const V *defaults[3] = {&position, &posScale, &posOffset};
  const char *names[3] = {" position", " pos scale", " pos offset"};
  for (int i = 0; i < 3; ++i) MakeParam(*this, i, *defaults[i], "Monofractal " + dim + names[i], Attr().PerSample());
  this->name = className;
}

template <class V>
bool MonofractalWrapper<V>::Prepare(FunContext *ctx) {
  // The constructor makes parameters 0 to 2; 3 to 6 must exist too before anything is read, or the
  // sample counts as 0.
  for (int i = 0; i < 7; ++i)
    if (i >= this->numParams || !this->params[i]) return false;
  Read(this->params[0], ctx, position);
  Read(this->params[1], ctx, posScale);
  Read(this->params[2], ctx, posOffset);
  this->resultScale = ReadParam<double>(this->params[3], ctx);
  this->roughness = ReadParam<double>(this->params[4], ctx);
  this->detail = ReadParam<double>(this->params[5], ctx);
  this->lacunarity = ReadParam<double>(this->params[6], ctx);
  // From here on position is the mapped point, no longer the parameter's value. Mapping it a
  // second time without rereading parameter 0 would apply scale and offset twice.
  position = Mapped(position, posScale, posOffset);
  smallestScale = Smallest(posScale);
  const double dP = ctx ? ctx->dP : 0.0;
  // With lacunarity 2, a smallest scale of 1, spacing 1/8 and detail 0 this is ln 8 / ln 2 = 3
  // octaves. Finer spacing raises the count.
  this->octaves = -this->spacingLog(dP * smallestScale) / this->logLacunarity + this->detail;
  this->basis = this->basisSlot.Get(this->GetSubPlug(0));
  // A NaN count goes on to the kernel, which turns it into a NaN result.
  return this->basis && !(this->octaves <= 0);
}

template <class V>
void MonofractalWrapper<V>::Bound(const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  FunContext *ctx = region.ctx;
  if (!ctx || components < 1 || components > 4 || this->numParams < 7) return;
  // The scale, offset, roughness, detail and lacunarity are read as
  // constants here; one driven by the graph leaves the fractal unbounded.
  for (int i : {1, 2, 4, 5, 6})
    if (!this->params[i] || this->params[i]->GetFunction()) return;
  constexpr int d = Dimensions(static_cast<V *>(nullptr));
  ValueBound pos, scale;
  ParamBound(this->params[0], region, d, pos);
  ParamBound(this->params[3], region, 1, scale);
  if (!pos.Known() || !scale.Known()) return;
  double value[4] = {0, 0, 0, 0};
  // Prepare also fails for a count of 0 or less at this context. That alone does not make the
  // region constant, since its spacings range from spacingLo to spacingHi; CountsOver settles that
  // case below.
  if (!Prepare(ctx) && !this->basis) {  // every sample is 0
    out = ValueBound::Constant(value, components);
    return;
  }
  NoiseBound nb;
  if (!this->basis || !this->basis->Bounds(d, nb)) return;
  fractalbounds::CountRange counts;
  if (!fractalbounds::CountsOver(region.spacingLo, region.spacingHi, smallestScale, this->lacunarity,
                                 this->logLacunarity, this->detail, counts))
    return;
  // |s o dp| <= max_c |s_c| |dp|.
  const double k = Largest(posScale);
  const double rate = ScaledRate(k, pos.rate), spread = ScaledRate(k, pos.spread);
  double q[4];
  ToArray(position, q);
  // The vector results' components: the position shifted as Eval shifts it.
  FractalSumBound raw(components);
  for (int c = 0; c < components; ++c) {
    // The shifts add up: component 2 keeps the x shift of component 1 and adds its own in y. At
    // most three coordinates are shifted, so the index stays inside a 3D position.
    if (c > 0) q[c - 1] += componentresults::kShift[c - 1];
    raw.Set(c, fractalbounds::MonoSum(this->basis, nb, d, q, this->lacunarity, this->expArray, counts, rate, spread,
                                      region.radius));
  }
  // The value at the centre as Eval gives it.
  if (components == 1) {
    this->Eval(value[0], ctx);
  } else {
    Vec4d v;
    this->Eval(v, ctx);
    ToArray(v, value);
  }
  out = raw.Scaled(scale, value);
}

template class MonofractalWrapper<Vec3d>;
template class MonofractalWrapper<Vec4d>;
