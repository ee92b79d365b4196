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
};
