#include "Planet.h"

#include <cmath>
#include <cstdio>

#include "Camera.h"
#include "Core.h"
#include "SParam.h"

namespace {
template <class T>
void MakeParam(ParamObj *owner, int slot, const T &initial, int perSample, const char *name) {
  auto *p = new SParam<T>(owner, initial);
  owner->params[slot] = p;
  p->aux9 = perSample;
  p->name = name;
}

FunContext *ContextOr(FunContext *ctx) { return ctx ? ctx : globalCore ? &globalCore->defaultContext : nullptr; }
}  // namespace

Planet::Planet() {
  SetParamCount(kParamCount);
  MakeParam<double>(this, kRadius, kDefaultRadius, 0, "Radius");
  MakeParam<double>(this, kSeaLevel, 0.0, 0, "Sea Level");
  MakeParam<int>(this, kHasSea, 1, 0, "Sea?");
  params[kHasSea]->aux6 = 3;
  MakeParam<Color>(this, kSeaColor, Color(0.05, 0.15, 0.35), 0, "Sea Color");
  MakeParam<double>(this, kTerrainHeight, 0.0, 1, "Terrain Height");
  MakeParam<Color>(this, kSurfaceColor, Color(0.5, 0.5, 0.5), 1, "Surface Color");
  MakeParam<double>(this, kAxialTilt, 23.44, 0, "Axial Tilt");
  name = ClassName();
  Update(-1, nullptr);
}

ParamObj *Planet::Clone() {
  ParamObj *c = PreviewObject::Clone();
  if (auto *p = dynamic_cast<Planet *>(c)) {
    p->radius_ = radius_;  // so a refused radius stays refused in the copy
    p->heightOverride = heightOverride;
    p->Update(-1, nullptr);
  }
  return c;
}

void Planet::Update(int index, FunContext *ctx) {
  FunContext *c = ContextOr(ctx);
  double r = params[kRadius]->GetDouble(c);
  if (std::isfinite(r) && r > 0.0) {
    radius_ = r;
  } else {
    params[kRadius]->Set(radius_, c);
    if (globalCore) {
      char kept[64];
      std::snprintf(kept, sizeof kept, "%.17g", radius_);
      globalCore->AddErrorMessage("Planet", std::string("The radius must be a number above 0; it stays ") + kept + ".");
    }
  }
  seaLevel_ = params[kSeaLevel]->GetDouble(c);
  hasSea_ = params[kHasSea]->GetInt(c) != 0 ? 1 : 0;
  tilt_ = params[kAxialTilt]->GetDouble(c);
  PreviewObject::Update(index, ctx);
}

int Planet::HitTest(Camera *camera, Vec2d view, HitInfo &hit) {
  if (!camera) return 0;
  Vec3d o, d;
  camera->ViewRay(view, o, d);
  double r = radius_ + (hasSea_ && std::isfinite(seaLevel_) && seaLevel_ > 0.0 ? seaLevel_ : 0.0);
  // |o + t d|^2 = r^2 with d of unit length.
  double b = o.Dot(d);
  double disc = b * b - (o.Dot(o) - r * r);
  if (!(disc >= 0.0)) return 0;
  double s = std::sqrt(disc);
  double t = -b - s;
  if (t < 0.0) t = -b + s;
  if (!(t >= 0.0)) return 0;
  hit.position = o + d * t;
  return 1;
}
