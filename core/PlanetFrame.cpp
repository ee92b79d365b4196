#include "PlanetFrame.h"

PlanetFrame PlanetFrame::At(const Vec3d &p) {
  PlanetFrame f;
  if (!UnitVector(p, f.up)) return f;
  // z x up, written out: its length is the distance from the polar axis.
  Vec3d side(-f.up.y, f.up.x, 0.0);
  if (side.Length() < 1e-12 || !UnitVector(side, f.east)) f.east = Vec3d(1, 0, 0);
  f.north = f.up.Cross(f.east);
  return f;
}

Matrix PlanetFrame::ToMatrix() const {
  Matrix m;
  const Vec3d rows[3] = {east, north, up};
  for (int r = 0; r < 3; ++r) {
    m(r, 0) = rows[r].x;
    m(r, 1) = rows[r].y;
    m(r, 2) = rows[r].z;
  }
  return m;
}
