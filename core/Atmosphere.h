#pragma once
// Interfaces through which the renderer asks for fog, sky colour and cloud
// shading, and an atmosphere sets up the real-time view's fog.
#include "ParamObj.h"

class Atmosphere : public ParamObj {
 public:
  ~Atmosphere() override;
  OTYPE ObjectType() override { return OTYPE_ATMOSPHERE; }
  // colour holds what leaves ctx->point toward the eye; on return what reaches the eye.
  virtual void Fog(FunContext *ctx, ColorA &colour) = 0;
  // The fog of n rays, each with its own context and colour, as Fog of each
  // in turn; an atmosphere may share work among the rays, with the same results.
  virtual void FogBlock(FunContext *ctx, ColorA *colour, int n) {
    for (int i = 0; i < n; ++i) Fog(ctx + i, colour[i]);
  }
  virtual void GLSetup(FunContext *ctx) = 0;
  // Background colours along n directions; 0 when the atmosphere has none.
  virtual int BackgroundColor(FunContext *, Vec3d *, int, Color *) { return 0; }
};

class Backdrop : public ParamObj {
 public:
  ~Backdrop() override;
  OTYPE ObjectType() override { return OTYPE_BACKDROP; }
  virtual Color Shade(FunContext *ctx) = 0;
};

class CloudLayer : public ParamObj {
 public:
  ~CloudLayer() override;
  OTYPE ObjectType() override { return OTYPE_CLOUDLAYER; }
  virtual double GetHeight() = 0;  // above the planet radius
  virtual void SetHeight(double h) = 0;
  virtual void Shade(FunContext *ctx, ColorA *colour, double *transmittance) = 0;
  // Work for n points at once before they are shaded, each context at its
  // point as Shade will be given it (the points need not be a grid: a layer
  // may mark each context as carrying its own spacing); ShadePrepared(i, ...)
  // then shades point i as Shade would, until the next Prepare. The base
  // prepares nothing.
  virtual void Prepare(FunContext *, int) {}
  virtual void ShadePrepared(int, FunContext *ctx, ColorA *colour, double *transmittance) {
    Shade(ctx, colour, transmittance);
  }
};
