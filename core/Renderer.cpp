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

// The full image, the part of it the target holds (from the top left), and
// what of that part lies on the image (the rest of the target is not drawn).
struct Crop {
  int fullW, fullH, x, y, w, h;
  long long x0, y0, x1, y1;
};

Crop CropOf(int fullW, int fullH, int x, int y, int w, int h) {
  Crop c{fullW, fullH, x, y, w, h, 0, 0, 0, 0};
  c.x0 = std::max<long long>(0, x);
  c.y0 = std::max<long long>(0, y);
  c.x1 = std::min<long long>(fullW, static_cast<long long>(x) + w);
  c.y1 = std::min<long long>(fullH, static_cast<long long>(y) + h);
  return c;
}

// Why the crop cannot be rendered into the target; null when it can.
const char *Refusal(const Crop &c, const Bitmap *target) {
  if (c.fullW < 1 || c.fullH < 1 || c.w < 1 || c.h < 1) return "The crop region is empty";
  if (c.x0 >= c.x1 || c.y0 >= c.y1) return "The crop region is empty";
  if (!target) return "There is no image to render into";
  if (target->Empty() || target->width < 1 || target->height < 1) return "The image to render into could not be made";
  if (target->PixelSize() != 3) return "The image to render into needs three channels";
  if (target->width != c.w || target->height != c.h) return "The image to render into has the wrong size";
  return nullptr;
}

// Buckets on the full image's grid, rows from the top, that touch the crop.
std::vector<Bucket> GridBuckets(const Crop &c, int bs) {
  std::vector<Bucket> buckets;
  for (long long by = c.y0 / bs * bs; by < c.y1; by += bs)
    for (long long bx = c.x0 / bs * bs; bx < c.x1; bx += bs)
      buckets.push_back(Bucket{static_cast<int>(bx), static_cast<int>(by),
                               static_cast<int>(std::min<long long>(bx + bs, c.fullW)),
                               static_cast<int>(std::min<long long>(by + bs, c.fullH))});
  return buckets;
}

// Each worker's copy of light i takes over what the scene's light i prepared.
void ShareLightShadows(Core *core, RayEngine &engine) {
  TList<Light *> &lights = core->CurrentScene()->lights;
  for (RayEngine::Worker &w : engine.workers) {
    auto *mine = lights.head;
    for (auto *theirs = w.scene->lights.head; mine && theirs; mine = mine->next, theirs = theirs->next)
      if (mine->item && theirs->item) theirs->item->TakeShadowsFrom(*mine->item);
  }
}

// A rendered bucket on its way from a worker to the target.
struct Done {
  int bucket;
  std::vector<unsigned char> rgb;
  std::vector<float> distance;  // when distances are asked for
};

// What the workers of one render and the calling thread share.
struct Job {
  Job(const RenderSetup &s, const std::vector<Bucket> &b, BucketQueue &q, bool d)
      : setup(s), buckets(b), queue(q), distances(d), begun(std::chrono::steady_clock::now()) {}
  // The first failure stops the render.
  void Fail(const std::string &text) {
    std::lock_guard<std::mutex> lock(m);
    if (error.empty()) error = text;
    stop = true;
  }

  const RenderSetup &setup;
  const std::vector<Bucket> &buckets;
  BucketQueue &queue;
  const bool distances;
  const std::chrono::steady_clock::time_point begun;
  std::atomic<bool> stop{false};
  std::mutex m;
  std::condition_variable cv;
  std::deque<Done> done;
  std::string error;
  int exited = 0;
};

// Each worker writes only its own entry, and that once, when it ends.
struct alignas(64) PerWorker {
  RenderWorkerStatistics s;
};

// One worker's share: buckets from the queue until it runs dry or the
// render stops.
RenderWorkerStatistics RenderBuckets(Job &job, RayEngine::Worker &w, Core *core) {
  const double cpu0 = ThreadSeconds();
  RenderWorkerStatistics mine;
  try {
    Core::SceneScope scope(w.scene.get(), core);
    WorkerContext own(&core->defaultContext, &w.context);
    BucketShader shader;
    shader.Begin(job.setup, core, w.context);
    while (!job.stop.load()) {
      const int b = job.queue.Next();
      if (b < 0) break;
      const Bucket &k = job.buckets[static_cast<size_t>(b)];
      const size_t pixels = static_cast<size_t>(k.x1 - k.x0) * (k.y1 - k.y0);
      Done d{b, std::vector<unsigned char>(pixels * 3), std::vector<float>(job.distances ? pixels : 0)};
      const double started = ThreadSeconds();
      shader.Render(k, d.rgb.data(), job.distances ? d.distance.data() : nullptr);
      job.queue.Done(b, ThreadSeconds() - started);
      ++mine.buckets;
      mine.lastBucketSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - job.begun).count();
      std::lock_guard<std::mutex> lock(job.m);
      job.done.push_back(std::move(d));
      job.cv.notify_all();
    }
    mine.counts = shader.stats;
  } catch (const std::exception &e) {
    job.Fail(e.what());
  } catch (...) {
    job.Fail("unknown failure");
  }
  mine.busySeconds = ThreadSeconds() - cpu0;
  return mine;
}

// Copies what of a rendered bucket lies on the crop into the target (and
// the distances); answers that part, in full-image pixels.
Bucket Place(const Done &d, const Bucket &k, const Crop &c, Bitmap *target, std::vector<float> *distances) {
  const int bw = k.x1 - k.x0;
  const int X0 = std::max<int>(k.x0, static_cast<int>(c.x0)), X1 = std::min<int>(k.x1, static_cast<int>(c.x1));
  const int Y0 = std::max<int>(k.y0, static_cast<int>(c.y0)), Y1 = std::min<int>(k.y1, static_cast<int>(c.y1));
  for (int Y = Y0; Y < Y1; ++Y) {
    const int row = c.y + c.h - 1 - Y;
    const unsigned char *src = d.rgb.data() + (static_cast<size_t>(Y - k.y0) * bw + (X0 - k.x0)) * 3;
    std::copy(src, src + static_cast<size_t>(X1 - X0) * 3, target->Pixel(X0 - c.x, row));
    if (distances) {
      const float *from = d.distance.data() + static_cast<size_t>(Y - k.y0) * bw + (X0 - k.x0);
      std::copy(from, from + (X1 - X0), distances->data() + static_cast<size_t>(row) * c.w + (X0 - c.x));
    }
  }
  return Bucket{X0, Y0, X1, Y1};
}

struct Outcome {
  int finished = 0;
  bool stopped = false;  // by the callback
  std::string error;
};

// The calling thread's part: places the buckets as they come and reports
// them, until all are in, the callback stops it or a worker fails.
Outcome Collect(Job &job, int workerCount, const Crop &c, Bitmap *target, std::vector<float> *distances,
                RenderCallback *cb) {
  const int total = static_cast<int>(job.buckets.size());
  Outcome out;
  auto lastReport = std::chrono::steady_clock::now();
  const auto interval = std::chrono::milliseconds(100);
  auto percent = [&] { return total ? 100.0f * static_cast<float>(out.finished) / static_cast<float>(total) : 100.0f; };
  while (out.finished < total && !out.stopped) {
    std::deque<Done> ready;
    {
      std::unique_lock<std::mutex> lock(job.m);
      job.cv.wait_for(lock, interval,
                      [&] { return !job.done.empty() || !job.error.empty() || job.exited == workerCount; });
      ready.swap(job.done);
      out.error = job.error;
      if (ready.empty() && job.exited == workerCount && out.error.empty()) out.error = "the workers ended early";
    }
    for (Done &d : ready) {
      const Bucket p = Place(d, job.buckets[static_cast<size_t>(d.bucket)], c, target, distances);
      ++out.finished;
      if (!cb) continue;
      if (!cb->UpdateImageBlock(p.x0 - c.x, c.y + c.h - p.y1, p.x1 - 1 - c.x, c.y + c.h - 1 - p.y0, 1) ||
          !cb->UpdatePercComplete(percent(), 1)) {
        out.stopped = true;
        break;
      }
      lastReport = std::chrono::steady_clock::now();
    }
    if (out.stopped || !out.error.empty()) break;
    if (cb && out.finished < total && std::chrono::steady_clock::now() - lastReport >= interval) {
      if (!cb->UpdatePercComplete(percent(), 1)) break;
      lastReport = std::chrono::steady_clock::now();
    }
  }
  return out;
}
}  // namespace

Renderer::Renderer(Core *core) : core_(core ? core : globalCore) {}

Renderer::~Renderer() { Finish(); }

int Renderer::UsedSubPixel() const { return std::clamp(subPixel, 1, 6); }
int Renderer::UsedBucketSize() const { return std::clamp(bucketSize, 8, 256); }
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
    w.context = scene->defaultContext;
    w.context.camera = cam.get();
    w.context.lights = &w.scene->lights;
  }
  const double radius = core_->PlanetRadius();
  drawPlanet_ = radius > 0.0 && std::isfinite(radius) && Contains(objects, scene->planet);
  shell_ = drawPlanet_ ? EstimateShell(core_, *cam) : TerrainShell();

  engine.workers = std::move(workers);
  engine.preparedBy = this;
  engine.shadowSettings.prepared = 1;
  engine.shadowSettings.shadows = shadows;
  engine.shadowSettings.landShadows = landShadows;
  engine.shadowSettings.innerRadius = shell_.inner;
  engine.shadowSettings.outerRadius = shell_.outer;
  camera_ = std::move(cam);
  crop_ = false;
  prepared_ = true;
  return 1;
}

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

RenderSetup Renderer::MakeSetup(int fullW, int fullH) {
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
  return setup;
}

int Renderer::Render(Bitmap *target, RenderCallback *cb) {
  status_.clear();
  stats_ = RenderStatistics();
  workerStats_.clear();
  RayEngine &engine = core_->rayEngine;
  if (!prepared_ || engine.preparedBy != this || !engine.IsInitialised() || !camera_)
    return Fail("The renderer has not been prepared", cb);
  const Frame frame = CurrentFrame();
  const Crop crop = CropOf(frame.fullW, frame.fullH, frame.x, frame.y, frame.w, frame.h);
  if (const char *refusal = Refusal(crop, target)) return Fail(refusal, cb);

  const RenderSetup setup = MakeSetup(crop.fullW, crop.fullH);
  engine.shadowSettings.shadows = shadows;
  engine.shadowSettings.landShadows = landShadows;
  const int bs = UsedBucketSize();
  const std::vector<Bucket> buckets = GridBuckets(crop, bs);
  const int total = static_cast<int>(buckets.size());
  const int bucketColumns = static_cast<int>((crop.x1 - 1) / bs - crop.x0 / bs + 1);
  BucketQueue queue(bucketColumns, total / bucketColumns);
  if (cb && !cb->UpdateStatusLabel("Rendering", 1)) return 0;

  if (distances) distances->assign(static_cast<size_t>(crop.w) * crop.h, HUGE_VALF);
  std::vector<PerWorker> perWorker(engine.workers.size());
  Job job(setup, buckets, queue, distances != nullptr);
  ShareLightShadows(core_, engine);
  Core *core = core_;
  engine.Dispatch([&, core](int i) {
    perWorker[static_cast<size_t>(i)].s = RenderBuckets(job, engine.workers[static_cast<size_t>(i)], core);
    std::lock_guard<std::mutex> lock(job.m);
    ++job.exited;
    job.cv.notify_all();
  });
  const Outcome out = Collect(job, engine.WorkerCount(), crop, target, distances, cb);

  const bool complete = out.finished == total && out.error.empty();
  job.stop = true;
  engine.WaitIdle();
  for (const PerWorker &p : perWorker) {
    stats_ += p.s.counts;
    workerStats_.push_back(p.s);
  }
  if (!out.error.empty()) {
    status_ = "Rendering failed: " + out.error;
    if (cb && !out.stopped) cb->UpdateStatusLabel(status_.c_str(), 1);
    return 0;
  }
  return complete ? 1 : 0;
}

bool TerrainHit(const Vec3d &origin, const Vec3d &direction, double spacing, Vec3d &hit) {
  Core *core = globalCore;
  if (!core) return false;
  const double radius = core->PlanetRadius();
  Vec3d d;
  if (!(radius > 0.0) || !std::isfinite(radius) || !UnitVector(direction, d)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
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
  if (t < 0.0) return false;
  hit = origin + d * t;
  return true;
}
