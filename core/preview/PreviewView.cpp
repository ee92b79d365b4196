/*
 * Takes a camera's view once and measures patches of the sphere against it: whether they may be
 * seen and how large they look. Of fills the axes and sizes, then calls SetPlanes. InFrustum reads
 * those planes, so they must be derived again whenever an axis or size changes.
 */
#include "PreviewView.h"

#include <algorithm>
#include <cmath>

#include "Camera.h"

bool PreviewView::operator==(const PreviewView &o) const {
  // planes is left out because SetPlanes derives it from fields compared here.
  return eye == o.eye && right == o.right && up == o.up && dir == o.dir && viewWidth == o.viewWidth &&
         viewHeight == o.viewHeight && pixelsPerUnit == o.pixelsPerUnit && threshold == o.threshold && miss == o.miss;
}

PreviewView PreviewView::Of(Camera &cam, FunContext *ctx) {
  PreviewView v;
  v.eye = cam.EyePosition(ctx);
  v.dir = cam.GetDirection(ctx);
  v.up = cam.GetUpVector(ctx);
  v.right = cam.GetRightVector(ctx);
  v.viewWidth = cam.viewWidth > 0 && std::isfinite(cam.viewWidth) ? cam.viewWidth : 1.0;
  v.viewHeight = cam.viewHeight > 0 && std::isfinite(cam.viewHeight) ? cam.viewHeight : 1.0;
  v.pixelsPerUnit = std::max(cam.imageWidth, 1) / v.viewWidth;
  v.SetPlanes();
  return v;
}

void PreviewView::SetPlanes() {
  // With unit axes and viewWidth 2, a point 1 ahead and 1 to the right gives 0, exactly on this
  // side. Unit normals make InFrustum's dot products distances, comparable with r.
  planes[0] = (dir * (0.5 * viewWidth) - right).Normalized();
  planes[1] = (dir * (0.5 * viewWidth) + right).Normalized();
  planes[2] = (dir * (0.5 * viewHeight) - up).Normalized();
  planes[3] = (dir * (0.5 * viewHeight) + up).Normalized();
}

bool PreviewView::InFrustum(const Vec3d &centre, double r) const {
  const Vec3d rel = centre - eye;
  if (rel.Dot(dir) < -r) return false;
  for (const Vec3d &n : planes)
    if (rel.Dot(n) < -r) return false;
  return true;
}

bool PreviewView::AboveHorizon(const Vec3d &centreDir, double angularRadius, double radius,
                               double horizonRadius) const {
  const double d = eye.Length();
  if (!(d > horizonRadius && horizonRadius > 0.0 && radius >= horizonRadius)) return true;
  const double toEye = std::acos(std::min(1.0, std::max(-1.0, centreDir.Dot(eye * (1.0 / d)))));
  // The eye's angle to the horizon plus how far beyond it a point at radius still shows:
  // horizonRadius 1, d 2 and radius 1 give 60 + 0 degrees.
  const double limit = std::acos(horizonRadius / d) + std::acos(horizonRadius / radius);
  return toEye - angularRadius <= limit;
}

double PreviewView::Pixels(const Vec3d &centre, const Vec3d &centreDir, double edgeLength, double boundRadius,
                           double facingFloor) const {
  const Vec3d toEye = eye - centre;
  const double distance = toEye.Length();
  const double d = distance - boundRadius;
  if (!(d > 0.0)) return HUGE_VAL;
  // Facing 0.25 halves the size: edge 10 at d 100 with 500 pixels per unit gives 25, not 50.
  const double facing = std::max(facingFloor, std::fabs(toEye.Dot(centreDir)) / distance);
  return edgeLength / d * pixelsPerUnit * std::sqrt(facing);
}
