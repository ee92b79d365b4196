#pragma once
// The local frame at a point around the planet (planet-centred, +z north,
// longitude 0 towards +x): up away from the centre, east along the parallel,
// north along the meridian.
#include "Vectors.h"

struct PlanetFrame {
  Vec3d east{1, 0, 0};
  Vec3d north{0, 1, 0};
  Vec3d up{0, 0, 1};

  // The frame at p. On the polar axis east is +x; a zero or non-finite p
  // gives the identity (up +z).
  static PlanetFrame At(const Vec3d &p);

  // Rows east, north, up: a direction given in the frame times this matrix is
  // the world direction, so (0, 0, 1) becomes the local up.
  Matrix ToMatrix() const;
  // A world direction's components along east, north and up.
  Vec3d ToLocal(const Vec3d &v) const { return {v.Dot(east), v.Dot(north), v.Dot(up)}; }
  Vec3d ToWorld(const Vec3d &v) const { return east * v.x + north * v.y + up * v.z; }
};
