#include "MonofractalWrapper.h"

#include <algorithm>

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
template <class V>
void Read(Param *p, FunContext *ctx, V &v) { v = ReadParam<V>(p, ctx); }

}  // namespace

template <class V>
MonofractalWrapper<V>::MonofractalWrapper(const std::string &dim, const std::string &className) {
  position = Filled(0.0, static_cast<V *>(nullptr));
  posScale = Filled(1.0, static_cast<V *>(nullptr));
  posOffset = Filled(0.0, static_cast<V *>(nullptr));
  const V *defaults[3] = {&position, &posScale, &posOffset};
  const char *names[3] = {" position", " pos scale", " pos offset"};
  for (int i = 0; i < 3; ++i) MakeParam(*this, i, *defaults[i], "Monofractal " + dim + names[i], Attr().PerSample());
  this->name = className;
}

template <class V>
bool MonofractalWrapper<V>::Prepare(FunContext *ctx) {
  for (int i = 0; i < 7; ++i)
    if (i >= this->numParams || !this->params[i]) return false;
  Read(this->params[0], ctx, position);
  Read(this->params[1], ctx, posScale);
  Read(this->params[2], ctx, posOffset);
  this->resultScale = ReadParam<double>(this->params[3], ctx);
  this->roughness = ReadParam<double>(this->params[4], ctx);
  this->detail = ReadParam<double>(this->params[5], ctx);
  this->lacunarity = ReadParam<double>(this->params[6], ctx);
  position = Mapped(position, posScale, posOffset);
  smallestScale = Smallest(posScale);
  const double dP = ctx ? ctx->dP : 0.0;
  this->octaves = -this->spacingLog(dP * smallestScale) / this->logLacunarity + this->detail;
  this->basis = this->basisSlot.Get(this->GetSubPlug(0));
  // A NaN count goes on to the kernel, which turns it into a NaN result.
  return this->basis && !(this->octaves <= 0);
}

template class MonofractalWrapper<Vec3d>;
template class MonofractalWrapper<Vec4d>;
