#pragma once
// The five standard views of a planet, posed from its start camera, each at
// the view's size (1024 x 466) and the planet's time of day:
//   1 the start camera;
//   2 2 m above the ground under it, level, same heading;
//   3 20 km above that point, same heading, pitched 30 degrees down;
//   4 3000 km above it, looking at the planet's centre;
//   5 the eye at three radii from the centre on the same line, looking at it.
// Later changes of the planet, the preview or the renderer are judged on them.
#include <string>
#include <vector>

#include "Vectors.h"

class Camera;
class Core;

namespace bench {

constexpr int kViewWidth = 1024, kViewHeight = 466;

struct ViewPose {
  Vec3d position, direction, up;
};

// The five poses from the core's camera and terrain (empty without either).
std::vector<ViewPose> StandardViewPoses(Core &core);
// Puts the camera into the pose at width x height.
void ApplyPose(Camera &camera, const ViewPose &pose, int width, int height, Core &core);
// Renders the core's planet as the camera sees it with the settings of
// "3. Normal" (2 x 2 samples, dice scale 0.5, threshold 1.5, buckets 20, no
// shadows) and writes it as a PNG; false with the reason.
bool RenderStill(Core &core, Camera &camera, const std::string &path, std::string &problem);

}  // namespace bench
