#pragma once
// A preview object that stands for a region of the planet: it maps world
// points into its own local square and gives a blend value there. The base
// maps nothing and blends nothing.
#include "PreviewObject.h"

class HelperObject : public PreviewObject {
 public:
  ~HelperObject() override;
  OTYPE ObjectType() override { return OTYPE_HELPEROBJECT; }

  // Non-zero when p lies in the local square; uv its local coordinates and,
  // when blend is not null, the blend value there.
  virtual int WorldToLocal(const Vec3d &p, Vec2d &uv, double *blend);
  virtual void LocalToWorld(const Vec2d &uv, Vec3d &p);
  virtual double BlendVal(const Vec3d &p);
  virtual double BlendVal(const Vec2d &uv);
  // Width over height of the local square.
  virtual double GetAspectRatio() { return 1.0; }
};
