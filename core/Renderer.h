#pragma once
// The renderer (built-in 0x30002): ray traces the planet of the scene as the
// camera sees it, in buckets on the ray engine's workers, reporting to a
// RenderCallback on the calling thread.
#include <cstdint>
#include <memory>
#include <string>
#include <tlist>
#include "ParamObj.h"
#include "Plugin.h"
#include "Vectors.h"
#include "render/BucketShader.h"

#include <vector>

class Bitmap;
class Camera;
class Core;
class PreviewObject;
class RenderCallback;

// One worker's part of a render.
struct RenderWorkerStatistics {
  double busySeconds = 0;        // the worker thread's processor time
  double lastBucketSeconds = 0;  // from the render's start to the end of its last bucket
  int buckets = 0;
  RenderStatistics counts;
};

class Renderer : public ParamObj {
 public:
  static constexpr uint32_t kUniqueID = 0x30002;

  // The core whose scene and ray engine it uses (null: globalCore).
  explicit Renderer(Core *core = nullptr);
  ~Renderer() override;
  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_RENDERER; }
  std::string ClassName() override { return "Renderer"; }

  // Settings written by callers (core/README.md, "The renderer").
  int subPixel = 1;
  int bucketSize = 20;
  int shadows = 0;
  int landShadows = 0;
  double diceScale = 0.1;
  double diceThreshold = 1.5;

  // Copies the scene for every worker of the initialised ray engine and the
  // camera, and fixes the terrain's range. Of the objects only the planet
  // is drawn. 0 (with a status text) when it cannot.
  virtual int Prepare(TList<PreviewObject *> *objects, Camera *camera, int, int);
  // Renders only (x, y, w, h) of the full image, in pixels from its top
  // left; the target is then w x h, its row 0 the crop's bottom line.
  virtual void SetCrop(int fullWidth, int fullHeight, int x, int y, int w, int h);
  // 1 when the whole image was rendered; 0 when stopped or refused.
  virtual int Render(Bitmap *target, RenderCallback *cb);
  // Frees what Prepare made; harmless twice.
  virtual void Finish();

  // Of the last render, summed over the workers.
  RenderStatistics Statistics() const { return stats_; }
  // Of the last render, one entry per worker (they add up to Statistics()).
  const std::vector<RenderWorkerStatistics> &WorkerStatistics() const { return workerStats_; }
  // Why the last Prepare or Render answered 0 (empty when it did not).
  const std::string &Status() const { return status_; }

  // The settings as used, brought into range.
  int UsedSubPixel() const;
  int UsedBucketSize() const;
  double UsedDiceScale() const;
  double UsedDiceThreshold() const;

  // The ray engine dropped this render's data (it was closed).
  void EngineClosed() { prepared_ = false; }

  // When set before Render: resized to the target's width x height, it
  // gets at y * width + x, in the target's own row order, the distance
  // from the eye along the pixel's first primary ray to the terrain hit that
  // ray finds; +infinity where it finds none (sky, a satellite, or the sea
  // first). Left as it is by a render that is refused.
  std::vector<float> *distances = nullptr;
  // After Prepare (and SetCrop, if any): the first primary ray (unit
  // direction) of the target's pixel (x, y), whose distance stands at
  // y * width + x. False before Prepare or off the target.
  bool PrimaryRay(int x, int y, Vec3d &origin, Vec3d &dir) const;
  // After Prepare: the spacing the render hands the terrain at distance t
  // along a primary ray (0 before Prepare).
  double SampleSpacing(double t) const;

 private:
  // The full image and the part of it the target holds, from its top left.
  struct Frame {
    int fullW = 1, fullH = 1, x = 0, y = 0, w = 1, h = 1;
  };
  Frame CurrentFrame() const;
  // One pixel's size per metre of distance in the prepared camera.
  double Footprint() const;
  int Fail(const std::string &text, RenderCallback *cb);

  Core *core_;
  std::unique_ptr<Camera> camera_;
  bool prepared_ = false;
  bool drawPlanet_ = false;
  TerrainShell shell_;
  bool crop_ = false;
  int fullW_ = 0, fullH_ = 0, cropX_ = 0, cropY_ = 0, cropW_ = 0, cropH_ = 0;
  RenderStatistics stats_;
  std::vector<RenderWorkerStatistics> workerStats_;
  std::string status_;
};

class RendererPlug : public Plugin {
 public:
  explicit RendererPlug(Core *core) : core_(core) {}
  uint32_t UniqueID() override { return Renderer::kUniqueID; }
  OTYPE Type() override { return OTYPE_RENDERER; }
  Plugged *Create() override { return new Renderer(core_); }
  std::string Description() override { return "Renderer"; }

 private:
  Core *core_;
};

// Where a ray from origin along direction first meets the terrain of the
// calling thread's current scene (globalCore's), marched as the renderer
// marches with the sample spacing and smallest step `spacing`; false when
// it meets none.
bool TerrainHit(const Vec3d &origin, const Vec3d &direction, double spacing, Vec3d &hit);
