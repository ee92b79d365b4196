/*
 * Renders the planet in buckets on the ray engine's workers and assembles the picture on the
 * calling thread. Prepare copies the camera, gives each worker its own scene and estimates the
 * terrain's range; SetCrop may then narrow the frame; Render hands out buckets, copies finished
 * ones into the target and reports progress; Finish gives the prepared data back. The engine holds
 * one prepared renderer at a time, so preparing another ends this one's turn. TerrainHit works
 * apart from all this, marching a single ray on the caller's thread.
 */
#include "Renderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <time.h>
#include <vector>

#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "Light.h"
#include "Planet.h"
#include "RenderCallback.h"
#include "WorkerContext.h"
#include "render/BucketQueue.h"

namespace {
constexpr int kShellDirections = 4096;
constexpr int kShellViewRays = 64;

// The view's rays and directions over the sphere at which Prepare samples
// the terrain, with the spacing of one footprint.
TerrainShell EstimateShell(Core *core, const Camera &camera) {
  const double radius = core->PlanetRadius();
  std::vector<Vec3d> points;
  std::vector<double> spacings;
  for (const Vec3d &d : TerrainMarch::SphereDirections(kShellDirections)) {
    points.push_back(d * radius);
    spacings.push_back(camera.SampleSpacing(d * radius));
  }
  for (int j = 0; j < kShellViewRays; ++j)
    for (int i = 0; i < kShellViewRays; ++i) {
      const Ray r = camera.GetRay((i + 0.5) / kShellViewRays, (j + 0.5) / kShellViewRays);
      double t0, t1;
      Vec3d p;
      // With the ray's origin inside the sphere t0 is negative, and the sample is taken at the
      // origin itself. A sphere wholly behind the origin has t1 below 0 and counts as missed.
      if (SphereCrossings(r.origin, r.dir, radius, t0, t1) && t1 >= 0.0)
        p = r.origin + r.dir * std::max(t0, 0.0);
      else  // the ray's nearest approach to the centre
        p = r.origin + r.dir * std::max(0.0, -r.origin.Dot(r.dir));
      points.push_back(p);
      spacings.push_back(camera.SampleSpacing(p));
    }
  return TerrainMarch::Estimate(core, points, spacings);
}

// The calling thread's processor time.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

bool Contains(TList<PreviewObject *> *objects, PreviewObject *o) {
  if (!objects || !o) return false;
  for (auto *n = objects->head; n; n = n->next)
    if (n->item == o) return true;
  return false;
}
}  // namespace

Renderer::Renderer(Core *core) : core_(core ? core : globalCore) {}

Renderer::~Renderer() { Finish(); }

int Renderer::UsedSubPixel() const { return std::clamp(subPixel, 1, 6); }
int Renderer::UsedBucketSize() const { return std::clamp(bucketSize, 8, 256); }
// Zero, negative, NaN and infinite settings fall back to the default, while the whole-number
// settings above are clamped instead: a subPixel of 0 becomes 1 and 9 becomes 6.
double Renderer::UsedDiceScale() const { return diceScale > 0.0 && std::isfinite(diceScale) ? diceScale : 0.1; }
double Renderer::UsedDiceThreshold() const {
  return diceThreshold > 0.0 && std::isfinite(diceThreshold) ? diceThreshold : 1.5;
}

int Renderer::Fail(const std::string &text, RenderCallback *cb) {
  status_ = text;
  if (cb) cb->UpdateStatusLabel(text.c_str(), 1);
  return 0;
}

void Renderer::Finish() {
  RayEngine &engine = core_->rayEngine;
  if (engine.preparedBy == this) {
    engine.preparedBy = nullptr;  // no call back into this
    engine.FreeRenderData();
  }
  prepared_ = false;
  camera_.reset();
}

int Renderer::Prepare(TList<PreviewObject *> *objects, Camera *camera, int, int) {
  Finish();
  status_.clear();
  stats_ = RenderStatistics();
  workerStats_.clear();
  RayEngine &engine = core_->rayEngine;
  if (!engine.IsInitialised()) return Fail("The ray engine is not running", nullptr);
  if (!camera) return Fail("There is no camera to render with", nullptr);
  std::unique_ptr<Camera> cam(dynamic_cast<Camera *>(camera->Clone()));
  if (!cam) return Fail("The camera could not be copied", nullptr);

  // A render prepared before and never finished gives way.
  engine.FreeRenderData();
  // Counted before the first copy, so the discard below removes just the messages the copying
  // added and leaves older ones queued. A failed copy returns before the discard.
  const int before = core_->QueuedMessageCount();
  std::vector<RayEngine::Worker> workers(static_cast<size_t>(engine.WorkerCount()));
  for (RayEngine::Worker &w : workers) {
    w.scene.reset(core_->CopyScene());
    // Its reasons are in the queue.
    if (!w.scene) return Fail("The scene could not be copied for rendering", nullptr);
  }
  // Loading the copies repeats what loading the planet reported.
  core_->DiscardMessagesFrom(before);

  Scene *scene = core_->CurrentScene();
  for (RayEngine::Worker &w : workers) {
    // Each context starts as the scene's default one, then points at the shared camera copy and at
    // the worker's own lights. The camera pointer stays valid when cam is moved into camera_
    // below, because the move passes on ownership and leaves the object where it is.
    w.context = scene->defaultContext;
    w.context.camera = cam.get();
    w.context.lights = &w.scene->lights;
  }
  const double radius = core_->PlanetRadius();
  drawPlanet_ = radius > 0.0 && std::isfinite(radius) && Contains(objects, scene->planet);
  shell_ = drawPlanet_ ? EstimateShell(core_, *cam) : TerrainShell();

  // No early return follows, so engine and renderer change together. Any return above leaves this
  // renderer unprepared, and the local copies are freed on the way out.
  engine.workers = std::move(workers);
  engine.preparedBy = this;
  engine.shadowSettings.prepared = 1;
  engine.shadowSettings.shadows = shadows;
  engine.shadowSettings.landShadows = landShadows;
  engine.shadowSettings.innerRadius = shell_.inner;
  engine.shadowSettings.outerRadius = shell_.outer;
  camera_ = std::move(cam);
  // Drops a crop from an earlier render, so SetCrop has to come after Prepare.
  crop_ = false;
  prepared_ = true;
  return 1;
}

// Stores the numbers unchecked; Render turns down an empty or off-image crop. x and y are the
// crop's top left corner in the full image, with rows counted from the top.
void Renderer::SetCrop(int fullWidth, int fullHeight, int x, int y, int w, int h) {
  crop_ = true;
  fullW_ = fullWidth;
  fullH_ = fullHeight;
  cropX_ = x;
  cropY_ = y;
  cropW_ = w;
  cropH_ = h;
  // The camera's rays and footprint as Render will have them.
  if (camera_ && fullWidth >= 1 && fullHeight >= 1) {
    camera_->imageWidth = fullWidth;
    camera_->imageHeight = fullHeight;
  }
}

Renderer::Frame Renderer::CurrentFrame() const {
  Frame f;
  if (crop_) {
    f.fullW = fullW_;
    f.fullH = fullH_;
    f.x = cropX_;
    f.y = cropY_;
    f.w = cropW_;
    f.h = cropH_;
  } else if (camera_) {
    f.fullW = f.w = std::max(1, camera_->imageWidth);
    f.fullH = f.h = std::max(1, camera_->imageHeight);
  }
  return f;
}

double Renderer::Footprint() const {
  return camera_ ? camera_->SampleSpacing(camera_->GetPosition() + camera_->GetDirection()) : 0.0;
}

double Renderer::SampleSpacing(double t) const {
  if (!camera_) return 0.0;
  return TerrainMarch::SpacingAt(t, 0.0, Footprint(), UsedDiceScale());
}

// Follows the first sub-sample of target pixel (x, y). With no crop and a height of 100, target
// row 0 becomes image row 99, whose view height 1 - (99 + o.y) / 100 lies near 0, the bottom.
// Pixels outside the frame answer false and leave origin and dir alone.
bool Renderer::PrimaryRay(int x, int y, Vec3d &origin, Vec3d &dir) const {
  if (!camera_) return false;
  const Frame f = CurrentFrame();
  if (x < 0 || y < 0 || x >= f.w || y >= f.h) return false;
  // The target's row y is the image's row f.y + f.h - 1 - y from the top.
  const int px = f.x + x, py = f.y + f.h - 1 - y;
  const Vec2d o = BucketShader::SampleOffset(px, py, 0, 0, UsedSubPixel());
  const Ray r = camera_->GetRay((px + o.x) / f.fullW, 1.0 - (py + o.y) / f.fullH);
  origin = camera_->GetPosition();
  dir = r.dir;
  return true;
}

// Answers 1 only when every bucket has reached the target without an error. A refusal, a failure
// or a stop by the callback during the work gives 0, and buckets already copied stay in the
// picture. The prepared data is left in place, so it can run again until Finish.
int Renderer::Render(Bitmap *target, RenderCallback *cb) {
  status_.clear();
  stats_ = RenderStatistics();
  workerStats_.clear();
  RayEngine &engine = core_->rayEngine;
  if (!prepared_ || engine.preparedBy != this || !engine.IsInitialised() || !camera_)
    return Fail("The renderer has not been prepared", cb);

  // The full image and the part of it that the target holds.
  const Frame frame = CurrentFrame();
  const int fullW = frame.fullW, fullH = frame.fullH, cx = frame.x, cy = frame.y, cw = frame.w, ch = frame.h;
  if (fullW < 1 || fullH < 1 || cw < 1 || ch < 1) return Fail("The crop region is empty", cb);
  // What of the crop lies on the image (the rest of the target is not drawn).
  const long long ix0 = std::max<long long>(0, cx), iy0 = std::max<long long>(0, cy);
  // Summed as long long, so a crop near the int limit cannot overflow. With a full width of 800,
  // cx = 700 and cw = 200, columns 700 to 799 are drawn and the target's last 100 columns are left
  // untouched.
  const long long ix1 = std::min<long long>(fullW, static_cast<long long>(cx) + cw);
  const long long iy1 = std::min<long long>(fullH, static_cast<long long>(cy) + ch);
  if (ix0 >= ix1 || iy0 >= iy1) return Fail("The crop region is empty", cb);

  if (!target) return Fail("There is no image to render into", cb);
  if (target->Empty() || target->width < 1 || target->height < 1)
    return Fail("The image to render into could not be made", cb);
  if (target->PixelSize() != 3) return Fail("The image to render into needs three channels", cb);
  if (target->width != cw || target->height != ch) return Fail("The image to render into has the wrong size", cb);

  camera_->imageWidth = fullW;
  camera_->imageHeight = fullH;
  RenderSetup setup;
  setup.camera = camera_.get();
  setup.eye = camera_->GetPosition();
  setup.fullWidth = fullW;
  setup.fullHeight = fullH;
  setup.subPixel = UsedSubPixel();
  setup.diceScale = UsedDiceScale();
  setup.threshold = UsedDiceThreshold();
  setup.footprint = Footprint();
  setup.planet = drawPlanet_;
  setup.radius = core_->PlanetRadius();
  setup.hasSea = core_->HasSea() != 0;
  setup.seaRadius = setup.radius + core_->SeaLevel();
  setup.shell = shell_;
  setup.shadowSwitch = (shadows || landShadows) ? 1 : 0;
  engine.shadowSettings.shadows = shadows;
  engine.shadowSettings.landShadows = landShadows;

  // Buckets on the full image's grid, rows from the top, that touch the crop.
  const int bs = UsedBucketSize();
  std::vector<Bucket> buckets;
  // Rounding down keeps buckets on the same grid whatever the crop: with bs = 32 and ix0 = 100 the
  // first column starts at 96. Whole buckets are rendered and trimmed to the crop when copied.
  for (long long by = iy0 / bs * bs; by < iy1; by += bs)
    for (long long bx = ix0 / bs * bs; bx < ix1; bx += bs)
      buckets.push_back(Bucket{static_cast<int>(bx), static_cast<int>(by), static_cast<int>(std::min<long long>(bx + bs, fullW)),
                               static_cast<int>(std::min<long long>(by + bs, fullH))});
  const int total = static_cast<int>(buckets.size());
  // For ix0 = 100, ix1 = 200 and bs = 32 this is 6 - 3 + 1 = 4 columns, at 96, 128, 160 and 192.
  // The buckets fill a rectangle, so total divides evenly by it.
  const int bucketColumns = static_cast<int>((ix1 - 1) / bs - ix0 / bs + 1);
  BucketQueue queue(bucketColumns, total / bucketColumns);

  if (cb && !cb->UpdateStatusLabel("Rendering", 1)) return 0;

  struct Done {
    int bucket;
    std::vector<unsigned char> rgb;
    std::vector<float> distance;  // when distances are asked for
  };
  if (distances) distances->assign(static_cast<size_t>(cw) * ch, HUGE_VALF);
  struct Shared {
    std::atomic<bool> stop{false};
    std::mutex m;
    std::condition_variable cv;
    std::deque<Done> done;
    std::string error;
    int exited = 0;
  } sh;
  // Each worker writes only its own entry, and that once, when it ends.
  struct alignas(64) PerWorker {
    RenderWorkerStatistics s;
  };
  std::vector<PerWorker> perWorker(engine.workers.size());
  const auto begun = std::chrono::steady_clock::now();
  // Each worker's copy of light i takes over what the scene's light i prepared.
  {
    // The two lists are paired by position, so a scene copy must keep the light order. This runs
    // before Dispatch, while no worker is using its scene.
    TList<Light *> &lights = core_->CurrentScene()->lights;
    for (RayEngine::Worker &w : engine.workers) {
      auto *mine = lights.head;
      for (auto *theirs = w.scene->lights.head; mine && theirs; mine = mine->next, theirs = theirs->next)
        if (mine->item && theirs->item) theirs->item->TakeShadowsFrom(*mine->item);
    }
  }
  Core *core = core_;
  // The job captures this function's locals by reference, so the function must not return before
  // WaitIdle; from here on failures break out of the loop instead.
  engine.Dispatch([&, core](int i) {
    RayEngine::Worker &w = engine.workers[static_cast<size_t>(i)];
    const double cpu0 = ThreadSeconds();
    RenderWorkerStatistics mine;
    try {
      Core::SceneScope scope(w.scene.get(), core);
      WorkerContext own(&core->defaultContext, &w.context);
      BucketShader shader;
      shader.Begin(setup, core, w.context);
      while (!sh.stop.load()) {
        const int b = queue.Next();
        if (b < 0) break;
        const Bucket &k = buckets[static_cast<size_t>(b)];
        const size_t pixels = static_cast<size_t>(k.x1 - k.x0) * (k.y1 - k.y0);
        Done d{b, std::vector<unsigned char>(pixels * 3), std::vector<float>(distances ? pixels : 0)};
        const double started = ThreadSeconds();
        shader.Render(k, d.rgb.data(), distances ? d.distance.data() : nullptr);
        queue.Done(b, ThreadSeconds() - started);
        ++mine.buckets;
        mine.lastBucketSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        std::lock_guard<std::mutex> lock(sh.m);
        sh.done.push_back(std::move(d));
        sh.cv.notify_all();
      }
      mine.counts = shader.stats;
    } catch (const std::exception &e) {
      std::lock_guard<std::mutex> lock(sh.m);
      if (sh.error.empty()) sh.error = e.what();
      sh.stop = true;
    } catch (...) {
      std::lock_guard<std::mutex> lock(sh.m);
      if (sh.error.empty()) sh.error = "unknown failure";
      sh.stop = true;
    }
    mine.busySeconds = ThreadSeconds() - cpu0;
    perWorker[static_cast<size_t>(i)].s = mine;
    // Counted after a failure too, and last of all, so the waiting thread can tell when no more
    // results will come.
    std::lock_guard<std::mutex> lock(sh.m);
    ++sh.exited;
    sh.cv.notify_all();
  });

  const int workerCount = engine.WorkerCount();
  int finished = 0;
  bool stopped = false;
  std::string error;
  auto lastReport = std::chrono::steady_clock::now();
  const auto interval = std::chrono::milliseconds(100);
  auto percent = [&] { return total ? 100.0f * static_cast<float>(finished) / static_cast<float>(total) : 100.0f; };
  while (finished < total && !stopped) {
    std::deque<Done> ready;
    {
      std::unique_lock<std::mutex> lock(sh.m);
      // The timeout lets the progress callback run about every 100 ms even while no bucket
      // finishes.
      sh.cv.wait_for(lock, interval, [&] { return !sh.done.empty() || !sh.error.empty() || sh.exited == workerCount; });
      ready.swap(sh.done);
      error = sh.error;
      // Without this the loop would go on for ever if all workers left with buckets outstanding.
      if (ready.empty() && sh.exited == workerCount && error.empty()) error = "the workers ended early";
    }
    for (Done &d : ready) {
      const Bucket &k = buckets[static_cast<size_t>(d.bucket)];
      const int bw = k.x1 - k.x0;
      const int X0 = std::max<int>(k.x0, static_cast<int>(ix0)), X1 = std::min<int>(k.x1, static_cast<int>(ix1));
      const int Y0 = std::max<int>(k.y0, static_cast<int>(iy0)), Y1 = std::min<int>(k.y1, static_cast<int>(iy1));
      for (int Y = Y0; Y < Y1; ++Y) {
        const int row = cy + ch - 1 - Y;
        const unsigned char *src = d.rgb.data() + (static_cast<size_t>(Y - k.y0) * bw + (X0 - k.x0)) * 3;
        std::copy(src, src + static_cast<size_t>(X1 - X0) * 3, target->Pixel(X0 - cx, row));
        if (distances) {
          const float *from = d.distance.data() + static_cast<size_t>(Y - k.y0) * bw + (X0 - k.x0);
          std::copy(from, from + (X1 - X0), distances->data() + static_cast<size_t>(row) * cw + (X0 - cx));
        }
      }
      ++finished;
      if (!cb) continue;
      // The rectangle is inclusive and flipped: with cy = 0 and ch = 100, image rows 32 to 63 (Y1
      // = 64) are reported as target rows 36 to 67.
      if (!cb->UpdateImageBlock(X0 - cx, cy + ch - Y1, X1 - 1 - cx, cy + ch - 1 - Y0, 1) ||
          !cb->UpdatePercComplete(percent(), 1)) {
        stopped = true;
        break;
      }
      lastReport = std::chrono::steady_clock::now();
    }
    if (stopped || !error.empty()) break;
    if (cb && finished < total && std::chrono::steady_clock::now() - lastReport >= interval) {
      if (!cb->UpdatePercComplete(percent(), 1)) break;
      lastReport = std::chrono::steady_clock::now();
    }
  }
  // Each bucket is counted before its callbacks, so a stop answered on the last one still leaves a
  // complete picture and a result of 1.
  const bool complete = finished == total && error.empty();
  // Stop comes first, or WaitIdle would sit through every remaining bucket. Only after the wait
  // are the worker entries below final and the captured locals free to go.
  sh.stop = true;
  engine.WaitIdle();
  for (const PerWorker &p : perWorker) {
    stats_ += p.s.counts;
    workerStats_.push_back(p.s);
  }
  if (!error.empty()) {
    status_ = "Rendering failed: " + error;
    if (cb && !stopped) cb->UpdateStatusLabel(status_.c_str(), 1);
    return 0;
  }
  return complete ? 1 : 0;
}

// Marches one ray through the current scene of globalCore and estimates the terrain's shell afresh
// on each call, so a single hit costs many terrain samples. An unusable radius, origin or
// direction answers false with hit unchanged, as a miss does.
bool TerrainHit(const Vec3d &origin, const Vec3d &direction, double spacing, Vec3d &hit) {
  Core *core = globalCore;
  if (!core) return false;
  const double radius = core->PlanetRadius();
  Vec3d d;
  if (!(radius > 0.0) || !std::isfinite(radius) || !UnitVector(direction, d)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
  // A spacing that is not finite and above 0 becomes 0 for the estimate, and the march then uses
  // 1e-7 of the radius: 0.6 for a radius of 6000000.
  const double sp = spacing > 0.0 && std::isfinite(spacing) ? spacing : 0.0;
  std::vector<Vec3d> points;
  for (const Vec3d &u : TerrainMarch::SphereDirections(kShellDirections)) points.push_back(u * radius);
  const std::vector<double> spacings(points.size(), sp);
  TerrainMarch march;
  march.core = core;
  march.shell = TerrainMarch::Estimate(core, points, spacings);
  march.footprint = 0.0;
  // A step of nothing would never reach the surface.
  march.fixedSpacing = sp > 0.0 ? sp : 1e-7 * radius;
  march.base = core->CurrentScene()->defaultContext;
  const double limit = HUGE_VAL;
  double t = -1.0, h = 0.0;
  march.March(1, 1, origin, &d, &limit, &t, &h);
  // t starts at -1, and a value still negative after the march means a miss. d has unit length, so
  // t is the distance along the ray.
  if (t < 0.0) return false;
  hit = origin + d * t;
  return true;
}
