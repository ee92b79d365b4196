// One input: a camera movie's stored form. Loaded, then posed at moments
// across and beyond its section, played on a manual clock to its end, and
// saved; a loaded movie must load again from its own bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "Camera.h"
#include "Core.h"
#include "SimpleAnimation.h"
#include "VaskStream.h"

namespace {

class FuzzClock : public SimpleAnimation::Clock {
 public:
  long now = 0;
  void Start(long ms) override { offset_ = ms - now; }
  long Time() override { return now + offset_; }

 private:
  long offset_ = 0;
};

void CheckPose(Camera *camera) {
  Vec3d p = camera->GetPosition(&globalCore->CurrentScene()->defaultContext);
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::istringstream s(std::string(reinterpret_cast<const char *>(data), size));
  VaskInputStream in(s);
  SimpleAnimation movie(33);
  auto clock = std::make_unique<FuzzClock>();
  FuzzClock *c = clock.get();
  movie.SetClock(std::move(clock));
  bool loaded = movie.LoadAnimData(in);
  Camera *camera = globalCore->CurrentScene()->camera;
  camera->SetPosition(Vec3d(1, 2, 3));
  const double d = movie.m_sectionDuration;
  for (double f : {-1.0, 0.0, 0.1, 0.37, 0.5, 0.99, 1.0, 2.0}) {
    movie.GetCamera(camera, std::isfinite(d) ? f * d : f);
    CheckPose(camera);
  }
  movie.SetCurrentTime(0);
  movie.StartPlayback();
  for (int i = 0; i < 200 && movie.m_bPlaying; ++i) {
    c->now += 1 + (i * 37) % 500;
    movie.GetCurrentCamera(camera);
    CheckPose(camera);
  }
  std::ostringstream o;
  VaskOutputStream out(o);
  movie.SaveAnimData(out);
  if (loaded) {
    std::istringstream again(o.str());
    VaskInputStream in2(again);
    SimpleAnimation copy(33);
    if (!copy.LoadAnimData(in2)) std::abort();
  }
  return 0;
}
