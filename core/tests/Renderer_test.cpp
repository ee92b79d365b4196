// The renderer on small planets of test classes: workers, buckets, crops,
// callbacks, refusals, and what the planet, sea, satellites, sky and
// atmosphere give each pixel.
#include "Renderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "Planet.h"
#include "RenderCallback.h"
#include "RenderTestObjects.h"
#include "RenderTestScene.h"
#include "SceneTestObjects.h"
#include "VaskStream.h"
#include "render/TerrainMarch.h"

namespace {

// ---- the frame: workers, buckets, callbacks ----

TEST_F(RenderTest, SameBytesWhateverTheWorkerCountAndBucketSize) {
  // The bump makes the buckets cost unequal work, so four workers finish them in an order that one
  // worker would not.
  AddBump(300.0, 0.4, Vec3d(1, 0.3, 0.5));
  core.AddToRoles(new TRecordingBackdrop);
  for (int bucket : {8, 20, 64}) {
    Settings s;
    s.bucket = bucket;
    s.subPixel = 2;
    SetWorkers(core, 1);
    Result one = Render(s);
    SetWorkers(core, 4);
    Result four = Render(s);
    ASSERT_EQ(one.ok, 1) << one.status;
    ASSERT_EQ(four.ok, 1) << four.status;
    // The worker counts are compared within one bucket size; images of different bucket sizes are
    // not held against each other here.
    EXPECT_EQ(Bytes(one.image), Bytes(four.image)) << "bucket size " << bucket;
  }
}

TEST_F(RenderTest, BlocksTileTheTargetOnceInItsBottomUpRows) {
  AddBump(300.0, 0.4, Vec3d(1, 0.3, 0.5));
  core.AddToRoles(new TRecordingBackdrop);
  for (int bucket : {8, 20, 64}) {
    RecordingCallback cb;
    Settings s;
    s.bucket = bucket;
    // The prefill of 3 is the value CheckTarget takes for untouched, so the two pixel flags below
    // mean something only with it.
    Result r = Render(s, &cb, 3);
    ASSERT_EQ(r.ok, 1) << r.status;
    ASSERT_FALSE(cb.labels.empty());
    EXPECT_EQ(cb.labels.front(), "Rendering");
    EXPECT_EQ(cb.order.front(), 's');
    EXPECT_FALSE(cb.wrongThread);
    // Counts how often each pixel is reported. Requiring exactly 1 finds overlaps as well as gaps.
    std::vector<int> cover(kW * kH, 0);
    for (const auto &b : cb.blocks) {
      ASSERT_TRUE(b.x1 >= 0 && b.x1 <= b.x2 && b.x2 < kW && b.y1 >= 0 && b.y1 <= b.y2 && b.y2 < kH);
      for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x) ++cover[y * kW + x];
    }
    for (int c : cover) ASSERT_EQ(c, 1) << "bucket size " << bucket;
    // Each block's pixels are in the target when it is reported, and no others.
    EXPECT_FALSE(cb.blockUnwritten);
    EXPECT_FALSE(cb.strayPixels);
    ASSERT_FALSE(cb.percents.empty());
    for (size_t i = 1; i < cb.percents.size(); ++i) EXPECT_GE(cb.percents[i], cb.percents[i - 1]);
    EXPECT_EQ(cb.percents.back(), 100.0f);
  }
}

// The order is fixed only with a single worker; with more, the blocks arrive as the workers finish
// them.
TEST_F(RenderTest, OneWorkerTakesTheLatticeOfEverySecondBucketFirst) {
  AddBump(300.0, 0.4, Vec3d(1, 0.3, 0.5));
  SetWorkers(core, 1);
  RecordingCallback cb;
  Settings s;
  s.bucket = 8;  // 8 x 6 buckets; the lattice is 4 x 3 of them
  ASSERT_EQ(Render(s, &cb).ok, 1);
  ASSERT_EQ(cb.blocks.size(), 48u);
  std::vector<std::pair<int, int>> first, lattice;
  // Rows count from the bottom, so y2 is a block's top row and this gives the bucket's row from
  // the top: y2 = 47 gives 0 and y2 = 39 gives 1.
  for (size_t i = 0; i < 12; ++i) first.emplace_back(cb.blocks[i].x1 / 8, (kH - 1 - cb.blocks[i].y2) / 8);
  // Expected from the top, each row left to right: (0,0), (2,0), (4,0), (6,0), then (0,2) and so
  // on, 12 in all.
  for (int by = 0; by < 6; by += 2)
    for (int bx = 0; bx < 8; bx += 2) lattice.emplace_back(bx, by);
  EXPECT_EQ(first, lattice);
}

TEST_F(RenderTest, EachWorkersStatisticsAddUpToTheRendersAndItsBuckets) {
  AddBump(300.0, 0.4, Vec3d(1, 0.3, 0.5));
  struct Case {
    int workers, bucket, buckets;
  };
  // The bucket counts round up: 64 / 8 by 48 / 8 is 48, and at size 20 it is 4 by 3, which is 12.
  for (const Case c : {Case{1, 8, 48}, Case{4, 8, 48}, Case{3, 20, 12}}) {
    SetWorkers(core, c.workers);
    Settings s;
    s.bucket = c.bucket;
    s.subPixel = 2;
    const auto start = std::chrono::steady_clock::now();
    Result r = Render(s);
    // Prepare and Finish are inside this time too, so it is a generous upper limit for any time a
    // worker reports.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(r.ok, 1) << r.status;
    ASSERT_EQ(r.workers.size(), static_cast<size_t>(c.workers));
    RenderStatistics sum;
    int buckets = 0;
    double busy = 0.0;
    for (const RenderWorkerStatistics &w : r.workers) {
      sum += w.counts;
      buckets += w.buckets;
      busy += w.busySeconds;
      EXPECT_GE(w.busySeconds, 0.0);
      EXPECT_GE(w.lastBucketSeconds, 0.0);
      EXPECT_LE(w.lastBucketSeconds, wall);
      // A worker may get no bucket at all when the others are quicker, and then it must have cast
      // no rays.
      if (w.buckets == 0) {
        EXPECT_EQ(w.counts.primaryRays, 0u);
      }
    }
    EXPECT_EQ(buckets, c.buckets) << c.workers << " workers";
    EXPECT_GT(busy, 0.0);
    EXPECT_EQ(sum.primaryRays, r.stats.primaryRays);
    // A subPixel of 2 casts 2 by 2 rays a pixel, so 64 * 48 * 4 = 12288.
    EXPECT_EQ(sum.primaryRays, static_cast<uint64_t>(kW * kH * 4));
    EXPECT_EQ(sum.terrainEvaluations, r.stats.terrainEvaluations);
    EXPECT_EQ(sum.hits, r.stats.hits);
    EXPECT_EQ(sum.misses, r.stats.misses);
  }
}

TEST_F(RenderTest, ACallbackAnsweringZeroAtItsThirdBlockStopsTheRender) {
  AddBump(300.0, 0.4, Vec3d(1, 0.3, 0.5));
  RecordingCallback cb;
  cb.stopAtBlock = 3;
  Settings s;
  s.bucket = 8;
  Result r = Render(s, &cb);
  EXPECT_EQ(r.ok, 0);
  // Four workers may have further buckets finished or under way when the third block is refused,
  // but none of them may be reported.
  EXPECT_EQ(cb.blocks.size(), 3u);
  EXPECT_EQ(cb.callsAfterStop, 0);
  // The refused block is the last call of all: no closing percentage or status text follows a
  // stop.
  EXPECT_EQ(cb.order.back(), 'b');
}

TEST_F(RenderTest, ACropEqualsThatRectangleOfTheFullRender) {
  AddBump(300.0, 0.4, Vec3d(1, 0.3, 0.5));
  core.AddToRoles(new TRecordingBackdrop);
  Settings full;
  full.subPixel = 2;
  Result f = Render(full);
  ASSERT_EQ(f.ok, 1);
  struct Case {
    int x, y, w, h;
  };
  // inside, then reaching past the right and the bottom edge
  for (Case c : {Case{10, 7, 30, 20}, Case{3, 0, 21, 13}, Case{50, 40, 30, 20}}) {
    Settings s = full;
    s.crop = true;
    s.cx = c.x, s.cy = c.y, s.cw = c.w, s.ch = c.h;
    RecordingCallback cb;
    Result r = Render(s, &cb, 3);
    ASSERT_EQ(r.ok, 1) << r.status;
    for (int row = 0; row < c.h; ++row)
      for (int x = 0; x < c.w; ++x) {
        // The crop's origin counts from the top while bitmap rows count from the bottom. For the
        // crop 10, 7, 30, 20, row 0 is Y = 26, which is row 47 - 26 = 21 of the full image.
        const int X = c.x + x, Y = c.y + c.h - 1 - row;  // Y from the top
        const unsigned char *p = Px(r.image, x, row);
        if (X >= kW || Y >= kH) {
          // The crop at 50, 40 covers only 14 columns and 8 rows of the image; the rest of its
          // bitmap must keep the prefill.
          EXPECT_EQ(p[0], 3);  // off the image: not drawn
          continue;
        }
        const unsigned char *q = Px(f.image, X, kH - 1 - Y);
        // Exact bytes are asked for, so a cropped pixel must be sampled by its place in the full
        // image, not by its place in the crop.
        ASSERT_TRUE(p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) << c.x << "," << c.y << " at " << x << "," << row;
      }
    EXPECT_FALSE(cb.blockUnwritten);
    EXPECT_FALSE(cb.strayPixels);
  }
}

TEST_F(RenderTest, TheLitSphereMatchesItsAnalyticImage) {
  // This repeats the light direction of SetUp, and the two must change together.
  const Vec3d v = Vec3d(-1.0, -0.5, -1.0).Normalized();
  Result r = Render(Settings());
  ASSERT_EQ(r.ok, 1);
  int lit = 0, sky = 0;
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) {
      const Ray ray = PixelRay(x, row);
      double t0, t1;
      double expect = 0.0;
      if (SphereCrossings(ray.origin, ray.dir, kR, t0, t1) && t1 >= 0) {
        // The nearer crossing is the visible one, and on a sphere about the origin its direction
        // is the normal.
        const Vec3d n = (ray.origin + ray.dir * t0).Normalized();
        // The light travels along v, so -n.Dot(v) is the cosine at the surface. A point facing the
        // light gives 0.5 * 1.05 * 255, about 134, and one in shade 0.5 * 0.05 * 255, about 6,
        // which still differs from the black sky.
        expect = 0.5 * (0.05 + std::max(0.0, -n.Dot(v)));
        ++lit;
      } else {
        ++sky;
      }
      const unsigned char *p = Px(r.image, x, row);
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(p[c], expect * 255.0, 1.0) << x << "," << row;
    }
  // Guards against a camera that shows only planet or only sky, where half of the comparison would
  // never run.
  EXPECT_GT(lit, 100);
  EXPECT_GT(sky, 100);
}

TEST_F(RenderTest, RefusedTargetsAndStatesAnswerZeroWithAStatusText) {
  // Bitmaps the render refuses.
  struct Case {
    const char *what;
    int w, h, format;
    bool null;
  };
  for (Case c : {Case{"null", 0, 0, 3, true}, Case{"empty", 0, 0, 3, false}, Case{"wrong size", kW - 1, kH, 3, false},
                 Case{"grey", kW, kH, 1, false}}) {
    // Each case gets a renderer of its own, so the status text of one refusal cannot pass for that
    // of the next.
    std::unique_ptr<Renderer> r(new Renderer(&core));
    ASSERT_EQ(r->Prepare(&core.previewObjects, core.camera, 0, 0), 1);
    Bitmap b;
    // The cases with width 0 leave the bitmap as constructed, without any pixels.
    if (c.w > 0) b.Create(c.w, c.h, c.format, 0);
    RecordingCallback cb;
    EXPECT_EQ(r->Render(c.null ? nullptr : &b, &cb), 0) << c.what;
    EXPECT_FALSE(r->Status().empty()) << c.what;
    ASSERT_FALSE(cb.labels.empty()) << c.what;
    // The caller and the callback must hear of the refusal in the same words.
    EXPECT_EQ(cb.labels.back(), r->Status());
    EXPECT_TRUE(cb.blocks.empty());
  }
  {
    // A BitmapA has four bytes a pixel.
    std::unique_ptr<Renderer> r(new Renderer(&core));
    ASSERT_EQ(r->Prepare(&core.previewObjects, core.camera, 0, 0), 1);
    BitmapA b(kW, kH, 3, 0);
    EXPECT_EQ(r->Render(&b, nullptr), 0);
    EXPECT_FALSE(r->Status().empty());
  }
  {
    // An empty crop, and one wholly off the image.
    for (int w : {0, -5}) {
      std::unique_ptr<Renderer> r(new Renderer(&core));
      ASSERT_EQ(r->Prepare(&core.previewObjects, core.camera, 0, 0), 1);
      r->SetCrop(kW, kH, 4, 4, w, 10);
      Bitmap b(4, 10, 3, 0);
      EXPECT_EQ(r->Render(&b, nullptr), 0);
      EXPECT_FALSE(r->Status().empty());
    }
    std::unique_ptr<Renderer> r(new Renderer(&core));
    ASSERT_EQ(r->Prepare(&core.previewObjects, core.camera, 0, 0), 1);
    // The crop begins at column 67, right of the last column 63, so no pixel of it lies on the
    // image.
    r->SetCrop(kW, kH, kW + 3, 0, 10, 10);
    Bitmap b(10, 10, 3, 0);
    EXPECT_EQ(r->Render(&b, nullptr), 0);
  }
  Bitmap good(kW, kH, 3, 0);
  {
    // One renderer goes through the wrong orders in turn: Render before Prepare, Render after a
    // refused Prepare, and Finish twice with nothing prepared.
    Renderer r(&core);
    EXPECT_EQ(r.Render(&good, nullptr), 0);  // before Prepare
    EXPECT_FALSE(r.Status().empty());
    EXPECT_EQ(r.Prepare(&core.previewObjects, nullptr, 0, 0), 0);  // no camera
    EXPECT_FALSE(r.Status().empty());
    EXPECT_EQ(r.Render(&good, nullptr), 0);
    r.Finish();
    r.Finish();
  }
  {
    // Prepared, then the engine closes under it.
    Renderer r(&core);
    ASSERT_EQ(r.Prepare(&core.previewObjects, core.camera, 0, 0), 1);
    // Closing after a successful Prepare takes the workers away from a renderer that still counts
    // as prepared; Render has to notice this by itself.
    core.rayEngine.Close();
    core.rayEngine.Close();
    EXPECT_EQ(r.Render(&good, nullptr), 0);
    EXPECT_EQ(r.Prepare(&core.previewObjects, core.camera, 0, 0), 0);  // no engine
    EXPECT_FALSE(r.Status().empty());
    r.Finish();
  }
  // The block above left the engine closed. Without new workers the next Prepare would be refused
  // for want of an engine and the failing copy would never be tried.
  SetWorkers(core, 2);
  {
    // A scene with an object the registry cannot make cannot be copied.
    core.AddToRoles(new TestCloudLayer);
    const int before = core.QueuedMessageCount();
    Renderer r(&core);
    EXPECT_EQ(r.Prepare(&core.previewObjects, core.camera, 0, 0), 0);
    EXPECT_FALSE(r.Status().empty());
    EXPECT_GT(core.QueuedMessageCount(), before);  // why, for the user
    EXPECT_EQ(r.Render(&good, nullptr), 0);
  }
}

TEST_F(RenderTest, EachWorkerEvaluatesItsOwnCopyAndTheScenesStaysUntouched) {
  TBumpTerrain *mine = AddBump(300.0, 0.4, Vec3d(1, 0.3, 0.5));
  std::string before;
  {
    // The scene is saved before and after the render, and the two texts are compared byte by byte,
    // so a stored value that the render changed shows up.
    std::ostringstream out;
    VaskOutputStream s(out);
    ASSERT_EQ(core.SaveTheFile(s), 1);
    before = out.str();
  }
  std::unique_ptr<Renderer> r(new Renderer(&core));
  ASSERT_EQ(r->Prepare(&core.previewObjects, core.camera, 0, 0), 1);
  RenderLog::Get().Clear();  // Prepare samples the terrain's range here
  Bitmap b(kW, kH, 3, 0);
  ASSERT_EQ(r->Render(&b, nullptr), 1);
  std::set<const void *> copies;
  // If two workers shared a scene, the set would hold fewer entries than there are workers.
  for (auto &w : core.rayEngine.workers) copies.insert(w.scene->planet->params[Planet::kTerrainHeight]->GetFunction());
  EXPECT_EQ(copies.size(), core.rayEngine.workers.size());
  EXPECT_EQ(copies.count(mine), 0u);
  RenderLog &log = RenderLog::Get();
  EXPECT_EQ(log.terrainBy.count(mine), 0u);
  EXPECT_FALSE(log.terrainBy.empty());
  std::set<std::thread::id> threads;
  for (const auto &e : log.terrainBy) {
    // Everything evaluated must be a worker's copy. The reverse is not asked, since a worker that
    // got no bucket evaluates nothing.
    EXPECT_EQ(copies.count(e.first), 1u);
    EXPECT_EQ(e.second.size(), 1u);  // one copy, one worker
    for (auto id : e.second) {
      EXPECT_NE(id, std::this_thread::get_id());
      // The insertion fails if a thread has already been seen with another copy, so together with
      // the check of one thread per copy this pairs them one to one.
      EXPECT_TRUE(threads.insert(id).second);
    }
  }
  r->Finish();
  std::ostringstream out;
  VaskOutputStream s(out);
  ASSERT_EQ(core.SaveTheFile(s), 1);
  EXPECT_EQ(out.str(), before);
}

TEST_F(RenderTest, AGetterHandedTheDefaultContextOnAWorkerReadsTheWorkersCopy) {
  TBumpTerrain *bump = AddBump(0.0, 0.4, Vec3d(1, 0.3, 0.5));
  // With this set, BumpHeight hands the global core's default context to its height parameter
  // instead of the one it was given. The probe behind that parameter then records which context
  // really arrives.
  bump->params[TBumpTerrain::kAskDefault]->Set(1, &core.defaultContext);
  auto *probe = new TContextProbe;
  probe->params[0]->Set(250.0, &core.defaultContext);
  ASSERT_TRUE(ConnectGenerator(bump->params[TBumpTerrain::kHeight], probe));
  Core *saved = globalCore;
  // BumpHeight looks the default context up through globalCore, so the test's own core has to
  // stand there while the workers run.
  globalCore = &core;
  Renderer r(&core);
  ASSERT_EQ(r.Prepare(&core.previewObjects, core.camera, 0, 0), 1);
  RenderLog::Get().Clear();
  Bitmap b(kW, kH, 3, 0);
  const int ok = r.Render(&b, nullptr);
  std::set<const void *> contexts, lights;
  for (auto &w : core.rayEngine.workers) {
    contexts.insert(&w.context);
    lights.insert(&w.scene->lights);
  }
  RenderLog &log = RenderLog::Get();
  globalCore = saved;
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(log.probeContexts.empty());
  // The probe may see any worker's context but never the shared default one, which is not in the
  // set.
  for (const void *c : log.probeContexts) EXPECT_EQ(contexts.count(c), 1u);
  for (const void *l : log.probeLights) EXPECT_EQ(lights.count(l), 1u);
  // All workers look through one and the same camera.
  EXPECT_EQ(log.probeCameras.size(), 1u);
  EXPECT_EQ(log.probeCameras.count(core.camera), 0u);  // the render's own copy
}

TEST_F(RenderTest, AnExceptionInAWorkerEndsTheRenderWithAStatusText) {
  AddBump(300.0, 0.4, Vec3d(1, 0.3, 0.5));
  std::unique_ptr<Renderer> r(new Renderer(&core));
  ASSERT_EQ(r->Prepare(&core.previewObjects, core.camera, 0, 0), 1);
  // Only the workers' copies throw.
  for (auto &w : core.rayEngine.workers) {
    // The change is made to the worker's scene and through the worker's own context, so the bump
    // of the shown scene keeps Throw 0. It has to come after Prepare, which provides the copies
    // and samples the terrain itself.
    Core::SceneScope scope(w.scene.get(), &core);
    auto *copy = dynamic_cast<TBumpTerrain *>(w.scene->planet->params[Planet::kTerrainHeight]->GetFunction());
    ASSERT_NE(copy, nullptr);
    copy->params[TBumpTerrain::kThrow]->Set(1, &w.context);
  }
  RecordingCallback cb;
  Bitmap img(kW, kH, 3, 0);
  EXPECT_EQ(r->Render(&img, &cb), 0);
  // The text of the exception thrown by Record must reach the user as part of the status.
  EXPECT_NE(r->Status().find("terrain failed"), std::string::npos) << r->Status();
  EXPECT_EQ(cb.labels.back(), r->Status());
}

TEST_F(RenderTest, InitAndCloseTwiceAreHarmlessAndNoWorkerOutlivesClose) {
  core.rayEngine.Close();
  // Taken after Close, so a worker of SetUp that the kernel still lists is already in this set and
  // cannot be mistaken for a new one.
  const std::set<std::string> before = ThreadIds();
  setenv("VASK_RENDER_THREADS", "3", 1);
  EXPECT_EQ(RayEngine::InitRayEngine(), 1);  // globalCore's engine is another
  RayEngine::CloseRayEngine();
  RayEngine::CloseRayEngine();
  EXPECT_EQ(core.rayEngine.Init(), 1);
  // A second Init on an open engine must succeed without starting more threads, which the counts
  // of three below confirm.
  EXPECT_EQ(core.rayEngine.Init(), 1);
  EXPECT_EQ(core.rayEngine.WorkerCount(), 3);
  const std::set<std::string> workers = NewThreads(before, ThreadIds());
  EXPECT_EQ(workers.size(), 3u);
  // This renderer stays prepared while the engine closes beneath it, so its two calls of Finish at
  // the end run without workers.
  Renderer r(&core);
  ASSERT_EQ(r.Prepare(&core.previewObjects, core.camera, 0, 0), 1);
  EXPECT_EQ(core.rayEngine.workers.size(), 3u);
  core.rayEngine.Close();
  EXPECT_TRUE(core.rayEngine.workers.empty());
  core.rayEngine.Close();
  // A joined thread's task can stay listed for a moment while the kernel
  // reaps it; one that still runs stays listed for the whole wait.
  auto outlived = [&] {
    const std::set<std::string> now = ThreadIds();
    std::set<std::string> left;
    for (const std::string &id : workers)
      if (now.count(id)) left.insert(id);
    return left;
  };
  std::set<std::string> left = outlived();
  // Waits up to 200 times 10 milliseconds, two seconds in all, and stops as soon as no worker is
  // listed.
  for (int i = 0; i < 200 && !left.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    left = outlived();
  }
  for (const std::string &id : left) ADD_FAILURE() << "worker thread " << id << " outlived Close";
  r.Finish();
  r.Finish();
}

TEST_F(RenderTest, WithoutACountGivenThereIsOneWorkerPerProcessorTheThreadMayRunOn) {
  core.rayEngine.Close();
  const char *given = std::getenv("VASK_RENDER_THREADS");
  // The text is copied because unsetenv may invalidate what getenv returned; afterwards the
  // pointer serves only to tell whether a value was set.
  const std::string kept = given ? given : "";
  unsetenv("VASK_RENDER_THREADS");
  cpu_set_t all;
  ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof all, &all), 0);
  // The first one or two of the processors it may run on now.
  for (int wanted : {1, 2}) {
    // A machine or container that offers a single processor tests only the first case.
    if (CPU_COUNT(&all) < wanted) break;
    cpu_set_t some;
    CPU_ZERO(&some);
    // Takes the lowest numbered processors of the allowed set: if 4, 5 and 6 are allowed and two
    // are wanted, it picks 4 and 5. Starting at 0 regardless could ask for a processor this thread
    // may not use.
    for (int c = 0, n = 0; c < CPU_SETSIZE && n < wanted; ++c)
      if (CPU_ISSET(c, &all)) {
        CPU_SET(c, &some);
        ++n;
      }
    ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof some, &some), 0);
    EXPECT_EQ(core.rayEngine.Init(), 1);
    EXPECT_EQ(core.rayEngine.WorkerCount(), wanted);
    core.rayEngine.Close();
  }
  // New threads inherit the mask of the thread that starts them, so leaving it narrow would
  // confine the workers of later tests as well.
  ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof all, &all), 0);
  if (given) setenv("VASK_RENDER_THREADS", kept.c_str(), 1);
}

// Each thread sends its own number as the caption and a running count as the message, so the
// reader can follow four sequences through one queue.
TEST(RenderThreads, MessagesFromManyThreadsKeepTheirOrderOfArrival) {
  Core core;
  std::vector<std::thread> t;
  for (int k = 0; k < 4; ++k)
    t.emplace_back([&core, k] {
      for (int i = 0; i < 200; ++i) core.AddErrorMessage(std::to_string(k), std::to_string(i));
    });
  for (auto &x : t) x.join();
  std::vector<int> next(4, 0);
  std::string caption, message;
  int n = 0;
  while (core.GetQueuedMessage(caption, message)) {
    const int k = std::stoi(caption);
    // How the threads interleave is left open, but within one thread the counts must come as 0, 1,
    // 2 and so on; a lost, doubled or swapped message breaks the sequence.
    EXPECT_EQ(std::stoi(message), next[k]++);
    ++n;
  }
  EXPECT_EQ(n, 800);
}

TEST(RenderThreads, EachThreadHasItsOwnScratchStack) {
  // The conversion to MemStack gives the stack of the thread that performs it, so the same
  // expression is evaluated once here and once in the other thread.
  MemStack *mine = &static_cast<MemStack &>(globalCore->memStack);
  MemStack *theirs = nullptr;
  // Held while the other thread runs: a shared stack would show this entry there, and the depth
  // would not be 0.
  void *p = globalCore->memStack.Push(64);
  int depthThere = -1;
  std::thread([&] {
    theirs = &static_cast<MemStack &>(globalCore->memStack);
    depthThere = globalCore->memStack.Depth();
  }).join();
  globalCore->memStack.Pop();
  EXPECT_NE(p, nullptr);
  // The other thread has ended by now, so its address is only compared and must not be followed.
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(depthThere, 0);
}

}  // namespace

// ---- the planet: terrain, normals, surface, sea, satellites, sky, fog ----

namespace {

// The pixel (x, row from the bottom) where a world point shows.
bool PixelOf(const Camera &cam, const Vec3d &p, int &x, int &row) {
  // ViewPosition is used as fractions of the image, from the left and from the bottom. A negative
  // one means the point does not show, and exactly 1 would give column 64, which the last check
  // turns away.
  const Vec2d v = cam.ViewPosition(p);
  if (v.x < 0 || v.y < 0) return false;
  x = static_cast<int>(std::floor(v.x * kW));
  row = static_cast<int>(std::floor(v.y * kH));
  return x >= 0 && x < kW && row >= 0 && row < kH;
}

class PlanetRenderTest : public RenderTest {
 protected:
  // One pixel's footprint per metre of distance.
  double Footprint() const {
    // Measured one unit in front of the eye, so multiplying it by a distance gives the spacing at
    // that distance.
    return core.camera->SampleSpacing(core.camera->GetPosition() + core.camera->GetDirection());
  }
  // Whether the ray meets r(p) = R + bump(p), by small steps between the shells.
  static bool AnalyticHit(const Ray &ray, double h, double w, const Vec3d &c) {
    double t0, t1;
    // The search is confined to the sphere through the bump's top, so h must not be negative. A
    // ray whose far crossing is behind the eye meets nothing.
    if (!SphereCrossings(ray.origin, ray.dir, kR + h, t0, t1) || t1 < 0) return false;
    // Starts at the eye if that is already inside the shell. A step of 0.25 on a planet of radius
    // 1000 is fine enough for pixel outlines but can pass over a thinner graze.
    for (double t = std::max(t0, 0.0); t <= t1; t += 0.25) {
      const Vec3d p = ray.origin + ray.dir * t;
      if (p.Length() <= kR + TBumpTerrain::Height(h, w, c, p)) return true;
    }
    return false;
  }
  // TerrainHit takes no core as an argument, so a test that calls it first makes its own core the
  // global one.
  void UseGlobal() {
    saved_ = globalCore;
    globalCore = &core;
  }
  void TearDown() override {
    // The global pointer goes back before the fixture's core is destroyed, or it would be left
    // pointing at a dead object.
    if (saved_) globalCore = saved_;
    RenderTest::TearDown();
  }
  Core *saved_ = nullptr;
};

TEST_F(PlanetRenderTest, ABumpsSilhouetteLiesWhereTheRayTestPutsItWithItsTopWhole) {
  const double h = 300.0, w = 0.3;
  const Vec3d c(1, 0, 0);  // on the limb
  AddBump(h, w, c);
  Settings s;
  s.dice = 1.0;
  Result r = Render(s);
  ASSERT_EQ(r.ok, 1);
  std::vector<int> analytic(kW * kH), image(kW * kH);
  int maxA = -1, maxI = -1;
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) {
      analytic[row * kW + x] = AnalyticHit(PixelRay(x, row), h, w, c);
      // There is no backdrop here, so sky is black, while even the shaded side of the planet keeps
      // some light; anything not black is terrain.
      image[row * kW + x] = !Black(Px(r.image, x, row));
      if (analytic[row * kW + x]) maxA = std::max(maxA, x);
      if (image[row * kW + x]) maxI = std::max(maxI, x);
    }
  // Beyond the sphere: the bump shows.
  double t0, t1;
  // The rightmost column that a bare sphere would reach. The bump must stand out more than two
  // columns beyond it, or the image would prove nothing about the terrain.
  int sphereMax = -1;
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x)
      if (SphereCrossings(PixelRay(x, row).origin, PixelRay(x, row).dir, kR, t0, t1))
        sphereMax = std::max(sphereMax, x);
  EXPECT_GT(maxA, sphereMax + 2);
  EXPECT_NEAR(maxI, maxA, 1);  // the top is there
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) {
      const int got = image[row * kW + x];
      // A pixel that differs is accepted only if the analytic image has the drawn value at one of
      // its neighbours. The outline may thus be off by one pixel, but a hole or a stray patch away
      // from it fails.
      if (got == analytic[row * kW + x]) continue;
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int X = x + dx, Y = row + dy;
          if (X >= 0 && X < kW && Y >= 0 && Y < kH && analytic[Y * kW + X] == got) near = true;
        }
      EXPECT_TRUE(near) << "pixel " << x << "," << row;
    }
}

TEST_F(PlanetRenderTest, TheAtmosphereSeesEveryMissMarkAndEveryHitOnTheTerrain) {
  AddBump(300.0, 0.4, Vec3d(0.6, 0.3, 1.0));
  core.AddToRoles(new TRecordingAtmosphere);
  Settings s;
  s.shadows = 1;
  Result r = Render(s);
  ASSERT_EQ(r.ok, 1);
  RenderLog &log = RenderLog::Get();
  // One ray a pixel and one fog call a ray, sky included: 64 * 48 = 3072.
  ASSERT_EQ(log.fog.size(), static_cast<size_t>(kW * kH));
  int sky = 0, black = 0;
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) black += Black(Px(r.image, x, row));
  const Vec3d eye = core.camera->GetPosition();
  std::set<const void *> cameras;
  const double k = Footprint();
  for (const auto &f : log.fog) {
    cameras.insert(f.camera);
    ASSERT_NE(f.lights, nullptr);
    EXPECT_NE(f.lights, &core.lights);
    ASSERT_EQ(f.lightCount, 1);
    EXPECT_NE(f.firstLight, light);  // the copy's light
    EXPECT_NEAR(f.dir.Length(), 1.0, 1e-12);
    // All three coordinates at kMiss mark a ray that met nothing, so the checks of point and
    // normal below do not apply to it.
    if (f.point == Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss)) {
      ++sky;
      continue;
    }
    EXPECT_EQ(f.shadows, 1);
    const Vec3d d = f.point - eye;
    // With a unit direction, the length of the cross product is the point's distance from the ray;
    // the tolerance grows with the distance from the eye.
    EXPECT_LT(d.Cross(f.dir).Length(), 1e-9 * d.Length());  // on the ray
    EXPECT_GT(d.Dot(f.dir), 0.0);
    const double t = d.Length();
    // With dice 0.5 and threshold 1.5 this is 4 / 3 of a pixel's footprint at the hit, so coarser
    // settings loosen the height check below in step.
    const double tol = k * t / s.dice / s.threshold;
    EXPECT_NEAR(f.point.Length(), core.PlanetHeight(f.point, 0.0), 2.0 * tol);
    EXPECT_NEAR(f.normal.Length(), 1.0, 1e-9);
    // The normal has to face the eye, or the light on the surface would be reckoned for its back.
    EXPECT_LT(f.normal.Dot(f.dir), 0.0);
  }
  // Ties the log to the image: as many rays were reported as misses as there are black pixels.
  EXPECT_EQ(sky, black);
  EXPECT_GT(sky, 0);
  ASSERT_EQ(cameras.size(), 1u);
  EXPECT_NE(*cameras.begin(), static_cast<const void *>(core.camera));
}

TEST_F(PlanetRenderTest, TheSurfaceColourIsEvaluatedOnTheTerrainUnderEveryHit) {
  // The march stops within a spacing along the ray; the colour graphs, which
  // read the point's altitude, are handed the terrain's own point there.
  AddBump(300.0, 0.4, Vec3d(0.6, 0.3, 1.0));
  AddSurfaceColour(Color(0.2, 0.6, 0.3));
  RenderLog::Get().Clear();
  Settings s;
  s.dice = 0.05;  // a coarse march, far from the surface
  Result r = Render(s);
  ASSERT_EQ(r.ok, 1);
  const auto &samples = RenderLog::Get().colourSamples;
  ASSERT_GT(samples.size(), 100u);
  int onTheBump = 0;
  for (const auto &sample : samples) {
    const Vec3d &p = sample.first;
    // The height is asked with the spacing recorded for that sample, so both sides speak of the
    // same terrain. The tolerance is 1e-6, far below what the coarse march alone could reach.
    EXPECT_NEAR(p.Length(), core.PlanetHeight(p, sample.second), 1e-9 * kR);
    // Samples on nearly flat ground would pass even if the march's own point were handed on, so
    // some must lie clearly on the bump.
    onTheBump += p.Length() - kR > 1.0;
  }
  EXPECT_GT(onTheBump, 0);
}

TEST_F(PlanetRenderTest, TheSeaShowsWhereTheTerrainLiesBelowItAndTheTerrainWhereItRises) {
  core.SetSimplePlanet(kR, 100.0, 1);
  core.planet->params[Planet::kSeaColor]->Set(Color(0, 0, 1), &core.defaultContext);
  AddSurfaceColour(Color(1, 0, 0));
  const Vec3d c(0, 0, 1);  // facing the camera
  AddBump(300.0, 0.3, c);
  SetLightDirection(Vec3d(0.3, 0.2, -1.0));
  Result r = Render(Settings());
  ASSERT_EQ(r.ok, 1);
  struct Case {
    double angle;
    bool land;
  };
  // 300 exp(-(a / 0.3)^2) is above the sea level 100 below a = 0.31
  for (Case k : {Case{0.0, true}, Case{0.15, true}, Case{0.5, false}, Case{0.7, false}}) {
    // The point is put on the sea's surface and then looked up in the image. At 0.15 the bump is
    // about 234 high and hides the sea; at 0.5 it is about 19 high and lies below the level of
    // 100.
    const Vec3d p = Vec3d(std::sin(k.angle), 0, std::cos(k.angle)) * (kR + 100.0);
    int x, row;
    ASSERT_TRUE(PixelOf(*core.camera, p, x, row));
    // The leading channel must win by more than 40, so a dark or mixed pixel at the coast cannot
    // pass for either.
    const unsigned char *px = Px(r.image, x, row);
    if (k.land)
      EXPECT_GT(px[0], px[2] + 40) << k.angle;
    else
      EXPECT_GT(px[2], px[0] + 40) << k.angle;
  }
}

TEST_F(PlanetRenderTest, TheBackdropShadesExactlyTheSkyAndTheSatelliteShowsItsDisc) {
  core.AddToRoles(new TRecordingBackdrop);
  auto *sat = new TSatellite;
  // Its centre is about 1534 from the planet's and its radius 200, so it stands clear of the
  // sphere of 1000.
  sat->params[0]->Set(Vec3d(1.45 * kR, 0.5 * kR, 0.0), &core.defaultContext);
  sat->params[1]->Set(0.2 * kR, &core.defaultContext);
  core.AddToRoles(sat);
  Result r = Render(Settings());
  ASSERT_EQ(r.ok, 1);
  int sky = 0, disc = 0;
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) {
      const Ray ray = PixelRay(x, row);
      double t0, t1;
      const unsigned char *p = Px(r.image, x, row);
      // The planet is asked first, so a pixel where both would lie on the ray is judged as planet.
      // White light on a grey surface must leave the three channels equal.
      if (SphereCrossings(ray.origin, ray.dir, kR, t0, t1)) {
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && p[0] > 0) << x << "," << row;
      } else if (SphereCrossings(ray.origin - sat->Centre(), ray.dir, sat->Radius(), t0, t1)) {
        ++disc;
        // The disc is pure red, and its unlit part keeps 0.05 of 255, which rounds to 13.
        EXPECT_TRUE(p[0] >= 13 && p[1] == 0 && p[2] == 0) << x << "," << row;
      } else {
        ++sky;
        EXPECT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 255) << x << "," << row;
      }
    }
  EXPECT_GT(disc, 10);
  // The backdrop is shaded once for each sky pixel and not at all behind the planet or the
  // satellite.
  EXPECT_EQ(RenderLog::Get().backdropDirs.size(), static_cast<size_t>(sky));
}

TEST_F(PlanetRenderTest, TheTerrainGraphsEvaluationsAreTheStatistics) {
  AddBump(300.0, 0.4, Vec3d(0.6, 0.3, 1.0));
  for (int sub : {1, 3}) {
    std::unique_ptr<Renderer> r(new Renderer(&core));
    r->subPixel = sub;
    ASSERT_EQ(r->Prepare(&core.previewObjects, core.camera, 0, 0), 1);
    // Cleared after Prepare, whose own sampling of the terrain is not part of the render's
    // statistics.
    RenderLog::Get().Clear();
    Bitmap b(kW, kH, 3, 0);
    ASSERT_EQ(r->Render(&b, nullptr), 1);
    const RenderStatistics st = r->Statistics();
    // The log counts only the active samples of a block, so the statistics must leave out the
    // inactive ones too.
    EXPECT_EQ(st.terrainEvaluations, RenderLog::Get().terrainSamples.load());
    EXPECT_EQ(st.primaryRays, static_cast<uint64_t>(kW * kH * sub * sub));
    EXPECT_EQ(st.hits + st.misses, st.primaryRays);
    EXPECT_GT(st.hits, 0u);
    EXPECT_GT(st.misses, 0u);
  }
}

TEST_F(PlanetRenderTest, TerrainHitMeetsTheBumpWhereTheImageDoes) {
  const Vec3d c = Vec3d(0.6, 0.3, 1.0).Normalized();
  AddBump(300.0, 0.4, c);
  core.AddToRoles(new TRecordingAtmosphere);
  Settings s;
  s.dice = 1.0;
  ASSERT_EQ(Render(s).ok, 1);
  int x, row;
  ASSERT_TRUE(PixelOf(*core.camera, c * (kR + 300.0), x, row));
  const Ray ray = PixelRay(x, row);
  // The workers log in no fixed order, so the call for this pixel is found by the direction
  // closest to its ray.
  const RenderLog::FogCall *best = nullptr;
  for (const auto &f : RenderLog::Get().fog)
    if (!best || f.dir.Dot(ray.dir) > best->dir.Dot(ray.dir)) best = &f;
  ASSERT_NE(best, nullptr);
  // This allows an angle of about 1.4e-6, so the call found is the one of this very pixel and not
  // of a neighbour.
  ASSERT_GT(best->dir.Dot(ray.dir), 1.0 - 1e-12);
  const double t = (best->point - ray.origin).Length();
  const double spacing = Footprint() * t / s.dice;
  UseGlobal();
  Vec3d hit;
  ASSERT_TRUE(TerrainHit(ray.origin, ray.dir, spacing, hit));
  // The two searches may stop at different places along the ray, each within a spacing of the
  // surface, hence twice the spacing.
  EXPECT_NEAR((hit - best->point).Length(), 0.0, 2.0 * spacing);
  EXPECT_NEAR(hit.Length(), core.PlanetHeight(hit, 0.0), 2.0 * spacing);
  // A ray that passes the planet meets nothing.
  EXPECT_FALSE(TerrainHit(ray.origin, Vec3d(0, 1, 0), spacing, hit));
}

TEST_F(PlanetRenderTest, BlockAndSampleBySampleEvaluationGiveTheSameImage) {
  TBumpTerrain *b = AddBump(300.0, 0.4, Vec3d(0.6, 0.3, 1.0));
  core.AddToRoles(new TRecordingBackdrop);
  Settings s;
  s.subPixel = 2;
  Result block = Render(s);
  // Changing the scene's node is enough, because the next render prepares afresh. The base class
  // now evaluates sample by sample, and since only the block version fills inactive samples with
  // -12345, any use of them would make the images differ.
  b->params[TBumpTerrain::kBlockwise]->Set(0, &core.defaultContext);
  Result single = Render(s);
  ASSERT_EQ(block.ok, 1);
  ASSERT_EQ(single.ok, 1);
  EXPECT_EQ(Bytes(block.image), Bytes(single.image));
}

TEST_F(PlanetRenderTest, ATerrainNotFiniteIsNoDisplacementAndAColourNotFiniteIsBlack) {
  core.AddToRoles(new TRecordingBackdrop);
  Result flat = Render(Settings());
  AddBump(std::nan(""), 0.4, Vec3d(0.6, 0.3, 1.0));
  Result nan = Render(Settings());
  ASSERT_EQ(flat.ok, 1);
  ASSERT_EQ(nan.ok, 1);
  // The image without any bump is the measure, and it has to be rendered before the bump is added.
  EXPECT_EQ(Bytes(flat.image), Bytes(nan.image));
  // One channel that is not a number must blacken the whole pixel, not just red. The terrain is
  // still not finite here, so both cases hold at once.
  AddSurfaceColour(Color(std::nan(""), 0.5, 0.5));
  Result black = Render(Settings());
  ASSERT_EQ(black.ok, 1);
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) {
      const Ray ray = PixelRay(x, row);
      double t0, t1;
      const unsigned char *p = Px(black.image, x, row);
      if (SphereCrossings(ray.origin, ray.dir, kR, t0, t1))
        EXPECT_TRUE(Black(p)) << x << "," << row;
      else
        EXPECT_EQ(p[2], 255);
    }
}

TEST_F(PlanetRenderTest, AnEyeUnderTheTerrainSeesItAtTheEye) {
  const Vec3d c(0, 0, 1);
  AddBump(300.0, 0.4, c);
  // The bump rises 300 here and the eye sits at 100, so it is 200 below the surface.
  core.camera->SetPosition(c * (kR + 100.0), &core.defaultContext);
  core.camera->SetOrientation(Vec3d(1, 0, 0), Vec3d(0, 0, 1), &core.defaultContext);
  Result r = Render(Settings());
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.stats.hits, r.stats.primaryRays);
  // One evaluation at the eye per bucket and the two of the normal per ray.
  const uint64_t buckets = static_cast<uint64_t>((kW + 19) / 20) * ((kH + 19) / 20);
  EXPECT_EQ(r.stats.terrainEvaluations, 2 * r.stats.primaryRays + buckets);
  UseGlobal();
  Vec3d hit;
  ASSERT_TRUE(TerrainHit(c * (kR + 100.0), Vec3d(1, 0, 0), 1.0, hit));
  // The hit is exactly the origin, without any step along the ray.
  EXPECT_EQ(hit, c * (kR + 100.0));
}

// A flat terrain that says nothing of its bounds.
class TUnboundedFlat : public Function {
 public:
  // Bound is not overridden, so the base class answers for it. No plug creates this class, so it
  // suits only a march run directly on the scene, without workers' copies.
  uint32_t UniqueID() override { return 0x7E2011; }
  std::string ClassName() override { return "Test Unbounded Flat"; }
  void Eval(double &out, FunContext *) override { out = 0.0; }
};

TEST_F(PlanetRenderTest, ARayGrazingTheTerrainEndsAtItsStepLimitAndIsCounted) {
  // Tangent to the sphere a hair above it. A terrain whose bound shows it
  // flat lets the ray pass in a few steps; one without bounds is marched at
  // the spacing, which over the ray's way through the shell asks more steps
  // than the ceiling allows.
  struct Case {
    bool bounded;
    const char *what;
  };
  const Case table[] = {{true, "flat, bounded"}, {false, "flat, no bound"}};
  for (const Case &c : table) {
    SCOPED_TRACE(c.what);
    if (!c.bounded) {
      ASSERT_TRUE(core.planet->params[Planet::kTerrainHeight]->SetFunction(new TUnboundedFlat));
    }
    // The march is driven without a renderer, so the test fills in by hand the shell, the
    // footprint and the limits it needs.
    TerrainMarch m;
    m.core = &core;
    m.shell.inner = kR;
    m.shell.outer = kR + 10.0;
    // From the tangent point the ray runs about 142 before it leaves the shell. At this footprint
    // the spacing is only about 1.4e-10 even there, so the steps needed far exceed the ceiling of
    // 20000.
    m.footprint = 1e-12;
    m.diceScale = 1.0;
    m.stepCeiling = 20000;
    m.base = core.defaultContext;
    const Vec3d origin(0, 0, kR + 1e-9);
    const Vec3d dir(1, 0, 0);
    const double limit = HUGE_VAL;
    double t = 0, h = 0, start, end;
    bool inside;
    ASSERT_TRUE(m.Segment(origin, dir, limit, start, end, inside));
    ASSERT_EQ(m.StepLimit(start, end), m.stepCeiling);  // the ray would need more at the spacing
    m.March(1, 1, origin, &dir, &limit, &t, &h);
    // A negative distance means no hit, and running out of steps has to end the same way as
    // passing by.
    EXPECT_LT(t, 0.0);
    if (c.bounded) {
      EXPECT_EQ(m.stepLimited, 0u);
      EXPECT_LE(m.evaluations, static_cast<uint64_t>(TerrainMarch::kRefineSteps));
    } else {
      EXPECT_EQ(m.stepLimited, 1u);
      // The ray must use up its ceiling to within one evaluation, 19999 to 20001; far fewer would
      // mean it was given up early, and more would mean the ceiling does not hold.
      EXPECT_LE(m.evaluations, static_cast<uint64_t>(m.stepCeiling) + 1);
      EXPECT_GE(m.evaluations, static_cast<uint64_t>(m.stepCeiling) - 1);
    }
  }
}

}  // namespace
