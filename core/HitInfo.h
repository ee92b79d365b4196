#pragma once
// Where a hit test met an object.
#include "Vectors.h"

struct HitInfo {
  Vec3d position;  // world position of the hit
};
