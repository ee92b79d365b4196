/*
 * Keeps plain copies of the radius, sea level, sea flag and tilt beside the parameters and hands
 * all preview work to a PlanetPreview. The constructor and Clone fill the copies through
 * Update(-1, nullptr); a later parameter change shows in the getters only after another Update.
 * The preview object is built by Preview() on first use and belongs to the planet.
 */
#include "Planet.h"

#include <cmath>
#include <cstdio>

#include "Camera.h"
#include "Core.h"
#include "ParamMaker.h"
#include "preview/PlanetPreview.h"

namespace {
// Falls back to the engine's default context for a null ctx, and is still null when there is no
// globalCore either.
FunContext *ContextOr(FunContext *ctx) { return ctx ? ctx : globalCore ? &globalCore->defaultContext : nullptr; }
}  // namespace

Planet::Planet() {
  SetParamCount(kParamCount);
  MakeParam<double>(*this, kRadius, kDefaultRadius, "Radius");
  MakeParam<double>(*this, kSeaLevel, 0.0, "Sea Level");
  MakeParam<int>(*this, kHasSea, 1, "Sea?", Attr().Editor(Param::kSwitchEditor));
  MakeParam<Color>(*this, kSeaColor, Color(0.05, 0.15, 0.35), "Sea Color");
  MakeParam<double>(*this, kTerrainHeight, 0.0, "Terrain Height", Attr().PerSample());
  MakeParam<Color>(*this, kSurfaceColor, Color(0.5, 0.5, 0.5), "Surface Color", Attr().PerSample());
  MakeParam<double>(*this, kAxialTilt, 23.44, "Axial Tilt");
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
    // radius_ still holds the last accepted value here, or kDefaultRadius before any was accepted,
    // so a refused 0 or NaN is replaced by it.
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

// Defined here, where PlanetPreview is a complete type, as the unique_ptr needs to delete it.
Planet::~Planet() = default;

PlanetPreview *Planet::Preview() {
  if (!preview_) preview_ = std::make_unique<PlanetPreview>(this);
  return preview_.get();
}

void Planet::PreparePreview(Camera *camera, FunContext *ctx) { Preview()->Prepare(camera, ctx); }

int Planet::UpdatePreview(Camera *camera, FunContext *ctx) { return Preview()->Update(camera, ctx); }

void Planet::DeletePreview() {
  // Asks preview_ directly, since Preview() would build a mesh only to drop it.
  if (preview_) preview_->Delete();
}

void Planet::WireDraw(DrawingContext *dc) { Preview()->WireDraw(dc); }
void Planet::ShadeDraw(DrawingContext *dc) { Preview()->ShadeDraw(dc); }
void Planet::TextureDraw(DrawingContext *dc) { Preview()->TextureDraw(dc); }

int Planet::HitTest(Camera *camera, Vec2d view, HitInfo &hit) { return Preview()->HitTest(camera, view, hit); }
