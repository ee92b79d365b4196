#pragma once
// A light of the scene: what the real-time view hands OpenGL, and what the
// renderer and the atmospheres ask at a sample point.
#include "Color.h"
#include "ParamObj.h"
#include "Vectors.h"
#include "render/ShadowRay.h"

class RenderCallback;

class Light : public ParamObj {
 public:
  enum { kPointLight = 1, kDistantLight = 2 };

  ~Light() override;
  OTYPE ObjectType() override { return OTYPE_LIGHT; }

  // OpenGL position (w 0 for a light at infinity) and diffuse colour.
  virtual void GetGLPosition(double position[4]) = 0;
  virtual void GetGLDiffuse(double diffuse[4]) = 0;
  // The colour arriving at ctx->point; dir receives the unit direction in
  // which the light travels there (zero when none arrives). While the
  // context's shadow switch is set, the blocked fraction is taken off here,
  // so callers never apply Shadow again.
  virtual Color Illumination(FunContext *ctx, Vec3d &dir, int flags);
  // The fraction of the light blocked at ctx->point: 0 while nothing is
  // prepared or the context's shadow switch is off.
  virtual double Shadow(FunContext *ctx);
  virtual int Kind() = 0;
  // This render's shadow pass: reports through cb and records what the
  // shadow rays need from the prepared renderer; 0 as soon as cb stops.
  // Without an initialised ray engine it prepares nothing and answers 1.
  virtual int ComputeShadows(FunContext *ctx, RenderCallback *cb);
  virtual void FreeShadows();
  // A worker's copy takes over what the scene's light prepared.
  void TakeShadowsFrom(const Light &prepared) { shadowRecord_ = prepared.shadowRecord_; }
  bool ShadowsPrepared() const { return shadowRecord_.prepared != 0; }

 protected:
  // The light reaching ctx->point with nothing in the way.
  virtual Color UnshadowedIllumination(FunContext *ctx, Vec3d &dir) = 0;

 private:
  ShadowRecord shadowRecord_;
};
