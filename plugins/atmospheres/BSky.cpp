/*
 * Scales the ray's direction by the sky height to place the sample, then reads the colour through
 * a copied context.
 */
#include "BSky.h"

#include "AtmosParam.h"
#include "Camera.h"

BSky::BSky() {
  atmos::StartParams(*this, kNumParams);
  MakeParam(*this, kSkyHeight, 10000000.0, "Sky Height", Attr().Auxiliary());
  MakeParam(*this, kSkyColor, Color(0.0, 0.0, 0.0), "Sky Color", Attr().PerSample());
  name = ClassName();
}

BSky::~BSky() = default;

void BSky::Update(int index, FunContext *ctx) { ParamObj::Update(index, ctx); }

Color BSky::Shade(FunContext *ctx) {
  double h = params[kSkyHeight]->GetDouble(ctx);
  FunContext at = *ctx;
  at.point = Vec3d(h * ctx->dir.x, h * ctx->dir.y, h * ctx->dir.z);
  // The spacing belongs to the moved point, so the point must be set first.
  at.dP = ctx->camera->SampleSpacing(at.point);
  return params[kSkyColor]->GetColor(&at);
}
