#pragma once
// A shadow ray: from one footprint above a point towards a light, blocked
// fully by the terrain and partly by every cloud layer it crosses.
#include "FunContext.h"
#include "Vectors.h"

struct ShadowRecord {
  int prepared = 0;
  int shadows = 0;                          // cloud layers cast shadows
  int landShadows = 0;                      // the terrain casts shadows
  double innerRadius = 0, outerRadius = 0;  // the terrain's range
};

// The fraction of light travelling along travel (unit) blocked at ctx->point,
// on the calling thread's current scene; 0..1.
double ShadowFraction(const FunContext &ctx, const Vec3d &travel, const ShadowRecord &record);
