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
  // The real-time view draws the scene's cloud layers as shells of their
  // own where the atmosphere shades them in Fog (ShadesCloudLayers), and
  // hazes what it draws with AirFog: Fog with the cloud layers left out
  // (the base, for an atmosphere that crosses none, is Fog).
  virtual bool ShadesCloudLayers() { return false; }
  virtual void AirFog(FunContext *ctx, ColorA &colour) { Fog(ctx, colour); }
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
  // The layer as the real-time view draws it, at nx x ny points of its
  // sphere (each context holding its point, spacing, ray and lights): per
  // point the density (how much of what lies behind it the layer hides, 0
  // to 1) and the colour it shows there, as Shade lights it; what Shade
  // makes of a colour c is then c (1 - density) + colour density + Glow.
  // The base asks Shade point by point (its glow stays in the colour).
  virtual void Cover(FunContext *ctx, int nx, int ny, double *density, Color *colour);
  // What Shade adds toward the lights along the context's ray at a point of
  // that density; the base adds nothing.
  virtual Color Glow(FunContext *ctx, double density);
};
