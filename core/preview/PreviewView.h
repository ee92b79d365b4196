#pragma once
// What the planet preview's meshes (the terrain and the cloud shells) are
// refined and drawn for: the camera's eye, axes and view plane, how many
// pixels a unit of the view plane spans, the split size in pixels (over the
// preview factor), and the sides of the view; with the tests a patch of the
// cube sphere meets there.
#include "Vectors.h"

class Camera;
struct FunContext;

struct PreviewView {
  Vec3d eye, right, up, dir;
  double viewWidth = 1, viewHeight = 1;
  double pixelsPerUnit = 1;  // pixels per unit of the view plane at distance 1
  double threshold = 0;      // pixels a patch may look before it splits
  double miss = 0;           // pixels the terrain may stray between vertices
  Vec3d planes[4];           // inward normals of the sides of the view
  bool operator==(const PreviewView &o) const;

  // The camera's view; pixelsPerUnit from its image width.
  static PreviewView Of(Camera &camera, FunContext *ctx);
  // The sides of the view from its axes and view plane.
  void SetPlanes();
  // Whether a sphere about centre lies (partly) in front of the eye and
  // inside the sides of the view.
  bool InFrustum(const Vec3d &centre, double radius) const;
  // Whether a patch about the unit direction centreDir, reaching out to
  // angularRadius and up to radius from the planet's centre, may be seen
  // past the sphere of horizonRadius (0: no horizon).
  bool AboveHorizon(const Vec3d &centreDir, double angularRadius, double radius, double horizonRadius) const;
  // The side of the square a patch's projected area would have, in pixels,
  // its size weighed by the square root of how squarely it faces the eye
  // (at least facingFloor); HUGE_VAL when its bounding sphere holds the eye.
  double Pixels(const Vec3d &centre, const Vec3d &centreDir, double edgeLength, double boundRadius,
                double facingFloor) const;
};
