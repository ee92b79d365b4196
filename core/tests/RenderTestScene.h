/*
 * Builds the fixture that the render tests stand on and the tools they measure with. SetUp
 * replaces the lights and satellites that come with the simple planet by one TDirLight, aims the
 * camera and starts four workers. A test then adds terrain, colours or roles to core and calls
 * Render, which takes a fresh renderer through Prepare, an optional shadow pass, Render and Finish
 * and returns what came of it as a Result. The test objects write into the one shared RenderLog,
 * which SetUp clears, so a test that wants the records of a single render must clear it again just
 * before.
 */
#pragma once
// The render tests' scene: a small planet of test classes seen from above
// its pole, one light of a known direction, a recording callback and a
// helper that renders with given settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "Planet.h"
#include "RenderCallback.h"
#include "RenderTestObjects.h"
#include "Renderer.h"
#include "SceneTestObjects.h"

constexpr double kR = 1000.0;
// With the default bucket of 20 neither side divides evenly: 64 gives buckets of 20, 20, 20 and 4,
// and 48 gives 20, 20 and 8, so the usual render also covers buckets cut short at the edge.
constexpr int kW = 64, kH = 48;

struct RecordingCallback : RenderCallback {
  struct Block {
    int x1, y1, x2, y2;
  };
  std::vector<std::string> labels;
  std::vector<float> percents;
  std::vector<Block> blocks;
  std::vector<char> order;  // 's', 'p', 'b' in the order of the calls
  int stopAtBlock = -1;     // answers 0 to this block (1-based)
  bool stopped = false;
  int callsAfterStop = 0;
  bool wrongThread = false;
  // Taken when the callback is built, so build it on the thread that calls Render; Note compares
  // every later call with it.
  std::thread::id thread = std::this_thread::get_id();
  // Checked at every block: the block's pixels are written, nothing else new.
  Bitmap *target = nullptr;
  // One flag per target pixel, gathered over all blocks so far. It is sized at the first block, so
  // one callback serves one target size.
  std::vector<int> written;
  bool blockUnwritten = false, strayPixels = false;

  void Note(char c) {
    order.push_back(c);
    if (stopped) ++callsAfterStop;
    if (std::this_thread::get_id() != thread) wrongThread = true;
  }
  int UpdateStatusLabel(const char *text, int) override {
    Note('s');
    labels.push_back(text);
    return 1;
  }
  int UpdatePercComplete(float p, int) override {
    Note('p');
    percents.push_back(p);
    return 1;
  }
  int UpdateImageBlock(int x1, int y1, int x2, int y2, int) override {
    Note('b');
    blocks.push_back({x1, y1, x2, y2});
    if (target) CheckTarget(x1, y1, x2, y2);
    // The block is already counted here, so the first one compares as 1, and the default of -1
    // matches none.
    if (static_cast<int>(blocks.size()) == stopAtBlock) {
      stopped = true;
      return 0;
    }
    return 1;
  }
  // Corners are inclusive. The whole target is scanned at every block, which is how a pixel
  // written outside the reported blocks is noticed.
  void CheckTarget(int x1, int y1, int x2, int y2) {
    if (written.empty()) written.assign(static_cast<size_t>(target->width) * target->height, 0);
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) written[static_cast<size_t>(y) * target->width + x] = 1;
    for (int y = 0; y < target->height; ++y)
      for (int x = 0; x < target->width; ++x) {
        const unsigned char *p = target->Pixel(x, y);
        // Matches a target that Render filled with prefill 3. A pixel really drawn as 3, 3, 3
        // would count as unwritten, so scenes used with a target must not produce that colour.
        const bool sentinel = p[0] == 3 && p[1] == 3 && p[2] == 3;
        const bool in = written[static_cast<size_t>(y) * target->width + x] != 0;
        if (in && sentinel) blockUnwritten = true;
        if (!in && !sentinel) strayPixels = true;
      }
  }
};

// Closes first so that Init starts from nothing with the new count. The variable stays set for the
// rest of the process, and a failed assertion here returns from this helper only, not from the
// calling test.
inline void SetWorkers(Core &core, int n) {
  core.rayEngine.Close();
  setenv("VASK_RENDER_THREADS", std::to_string(n).c_str(), 1);
  ASSERT_EQ(core.rayEngine.Init(), 1);
  ASSERT_EQ(core.rayEngine.WorkerCount(), n);
}

// The ids of the process's threads. Tests compare sets, not counts: a thread
// of an earlier test (a driver's, a detached helper's) may end at any moment.
inline std::set<std::string> ThreadIds() {
  std::set<std::string> ids;
  if (DIR *d = opendir("/proc/self/task")) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') ids.insert(e->d_name);
    closedir(d);
  }
  return ids;
}

// What `later` holds that `earlier` did not.
inline std::set<std::string> NewThreads(const std::set<std::string> &earlier, const std::set<std::string> &later) {
  std::set<std::string> added;
  // set_difference needs both ranges sorted, which std::set guarantees.
  std::set_difference(later.begin(), later.end(), earlier.begin(), earlier.end(), std::inserter(added, added.end()));
  return added;
}

struct Settings {
  int subPixel = 1;
  int bucket = 20;
  double dice = 0.5;
  double threshold = 1.5;
  int shadows = 0, landShadows = 0;
  bool crop = false;
  bool shadowPass = false;  // every light's shadow pass between Prepare and Render
  int cx = 0, cy = 0, cw = 0, ch = 0;
};

// If prepared is 0, Prepare refused and only status is filled in; if prepared is set but ok is 0,
// Render itself failed.
struct Result {
  int prepared = 0;
  int ok = 0;
  Bitmap image;
  RenderStatistics stats;
  std::vector<RenderWorkerStatistics> workers;
  std::string status;
};

class RenderTest : public ::testing::Test {
 protected:
  Core core;
  TDirLight *light = nullptr;

  void SetUp() override {
    RenderLog::Get().Clear();
    RegisterRenderTestClasses(core.GetElectrician());
    core.SetSimplePlanet(kR, 0.0, 0);
    // The objects are gathered before any is dropped, because DropFromScene takes them out of the
    // very lists walked here.
    std::vector<ParamObj *> drop;
    for (auto *n = core.lights.head; n; n = n->next) drop.push_back(n->item);
    for (auto *n = core.satellites.head; n; n = n->next) drop.push_back(n->item);
    for (ParamObj *o : drop) DropFromScene(core, o);
    light = new TDirLight;
    core.AddToRoles(light);
    SetLightDirection(Vec3d(-1.0, -0.5, -1.0));
    Camera *cam = core.camera;
    cam->SetPosition(Vec3d(0, 0, 3.0 * kR), &core.defaultContext);
    cam->SetOrientation(Vec3d(0, 0, -1), Vec3d(0, 1, 0), &core.defaultContext);
    cam->imageWidth = kW;
    cam->imageHeight = kH;
    cam->SetAspect(static_cast<double>(kW) / kH, &core.defaultContext);
    core.RefreshPreviewList();
    SetWorkers(core, 4);
  }
  void TearDown() override { core.rayEngine.Close(); }

  void SetLightDirection(const Vec3d &d) { light->params[0]->Set(d, &core.defaultContext); }

  TBumpTerrain *AddBump(double h, double w, const Vec3d &centre) {
    auto *b = new TBumpTerrain;
    b->params[TBumpTerrain::kHeight]->Set(h, &core.defaultContext);
    b->params[TBumpTerrain::kWidth]->Set(w, &core.defaultContext);
    b->params[TBumpTerrain::kCentre]->Set(centre, &core.defaultContext);
    EXPECT_TRUE(ConnectGenerator(core.planet->params[Planet::kTerrainHeight], b));
    return b;
  }
  TColourNode *AddSurfaceColour(const Color &c) {
    auto *n = new TColourNode;
    n->params[0]->Set(c, &core.defaultContext);
    EXPECT_TRUE(ConnectGenerator(core.planet->params[Planet::kSurfaceColor], n));
    return n;
  }

  // A prefill of 0 to 255 fills the target before the render and turns on the callback's pixel
  // checks; the default of -1 does neither. With crop set, the target has the crop's size instead
  // of the camera's.
  Result Render(const Settings &s, RecordingCallback *cb = nullptr, int prefill = -1) {
    Result r;
    std::unique_ptr<Renderer> renderer(static_cast<Renderer *>(core.Create(Renderer::kUniqueID)));
    EXPECT_NE(renderer, nullptr);
    if (!renderer) return r;
    renderer->subPixel = s.subPixel;
    renderer->bucketSize = s.bucket;
    renderer->diceScale = s.dice;
    renderer->diceThreshold = s.threshold;
    renderer->shadows = s.shadows;
    renderer->landShadows = s.landShadows;
    r.prepared = renderer->Prepare(&core.previewObjects, core.camera, 0, 0);
    if (!r.prepared) {
      r.status = renderer->Status();
      return r;
    }
    if (s.shadowPass)
      for (auto *n = core.lights.head; n; n = n->next)
        EXPECT_EQ(n->item->ComputeShadows(&core.defaultContext, nullptr), 1);
    int w = kW, h = kH;
    if (s.crop) {
      renderer->SetCrop(kW, kH, s.cx, s.cy, s.cw, s.ch);
      w = s.cw;
      h = s.ch;
    }
    r.image.Create(w, h, 3, 0);
    if (prefill >= 0) std::fill(r.image.data, r.image.data + r.image.ByteCount(), static_cast<unsigned char>(prefill));
    if (cb) cb->target = prefill >= 0 ? &r.image : nullptr;
    r.ok = renderer->Render(&r.image, cb);
    r.stats = renderer->Statistics();
    r.workers = renderer->WorkerStatistics();
    r.status = renderer->Status();
    for (auto *n = core.lights.head; n; n = n->next) n->item->FreeShadows();
    renderer->Finish();
    return r;
  }

  // The half moves the ray to the pixel's centre: column 0 of 64 looks through 0.5 / 64 = 0.0078
  // of the width.
  Ray PixelRay(int x, int row) const {
    // row counts from the bottom, as the target's rows do
    return core.camera->GetRay((x + 0.5) / kW, (row + 0.5) / kH);
  }
};

inline std::vector<unsigned char> Bytes(const Bitmap &b) {
  return std::vector<unsigned char>(b.data, b.data + b.ByteCount());
}

inline const unsigned char *Px(const Bitmap &b, int x, int row) { return b.Pixel(x, row); }

inline bool Black(const unsigned char *p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
