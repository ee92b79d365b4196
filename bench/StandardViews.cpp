/*
 * Derives the standard poses from the loaded planet, applies a pose to a camera and renders that
 * camera's view to a file. The poses are measured from the core's own camera, so compute them
 * before ApplyPose moves that camera.
 */
#include "StandardViews.h"

#include <cmath>

#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "ImageWriter.h"
#include "RayEngine.h"
#include "Renderer.h"

namespace bench {

std::vector<ViewPose> StandardViewPoses(Core &core) {
  Camera *start = core.camera;
  if (!start || !core.planet) return {};
  FunContext *ctx = &core.defaultContext;
  const Vec3d eye = start->GetPosition(ctx);
  const Vec3d up = eye.Normalized();
  Vec3d heading = start->GetDirection(ctx);
  // Taking away the part along up leaves the level part of the view direction.
  heading = heading - up * heading.Dot(up);
  // Looking straight up or down: any level direction serves.
  if (heading.Length() < 1e-9) heading = start->GetUpVector(ctx) - up * start->GetUpVector(ctx).Dot(up);
  heading = heading.Normalized();
  // The ground is the sea's surface where the sea covers the terrain.
  double ground = core.PlanetHeight(up, 1.0);
  // ground is a distance from the centre and SeaLevel a height over the radius, so the radius is
  // added before comparing.
  if (core.HasSea()) ground = std::max(ground, core.PlanetRadius() + core.SeaLevel());
  const double c = std::cos(30.0 * M_PI / 180.0), s = std::sin(30.0 * M_PI / 180.0);
  std::vector<ViewPose> poses;
  poses.push_back({eye, start->GetDirection(ctx), start->GetUpVector(ctx)});
  poses.push_back({up * (ground + 2.0), heading, up});
  // Both vectors turn by the same angle, so they stay perpendicular and of unit length.
  poses.push_back({up * (ground + 20000.0), heading * c - up * s, heading * s + up * c});
  // Looking along -up, the image needs another upward direction, and heading is perpendicular to
  // the view.
  poses.push_back({up * (ground + 3000000.0), -up, heading});
  poses.push_back({up * (3.0 * core.PlanetRadius()), -up, heading});
  return poses;
}

void ApplyPose(Camera &camera, const ViewPose &pose, int width, int height, Core &core) {
  FunContext *ctx = &core.defaultContext;
  camera.SetPosition(pose.position, ctx);
  camera.SetOrientation(pose.direction, pose.up, ctx);
  camera.imageWidth = width;
  camera.imageHeight = height;
  // Without the cast, 1024 / 466 would be cut to 2.
  camera.SetAspect(double(width) / height, ctx);
  camera.Invalidate();
}

bool RenderStill(Core &core, Camera &camera, const std::string &path, std::string &problem) {
  Renderer r(&core);
  r.subPixel = 2;
  r.diceScale = 0.5;
  r.diceThreshold = 1.5;
  r.bucketSize = 20;
  r.shadows = 0;
  RayEngine::InitRayEngine();
  if (!r.Prepare(&core.previewObjects, &camera, 0, 0)) {
    problem = "the renderer refused the view: " + r.Status();
    return false;
  }
  Bitmap image(camera.imageWidth, camera.imageHeight, 3, 0);
  const bool rendered = r.Render(&image, nullptr) != 0;
  // Runs for a stopped render too, hence before the result is tested.
  r.Finish();
  if (!rendered) {
    problem = "the render stopped: " + r.Status();
    return false;
  }
  return WriteImageFile(path, image, ImageFormat::PNG, true, &problem);
}

}  // namespace bench
