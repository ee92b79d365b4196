// The terrain march on the default planet with the real plug-ins, in the
// five standard views: the start camera; 2 m above the ground under it,
// level; 20 km up, pitched 30 degrees down; 3000 km up and three radii out,
// both looking at the centre. Small images (64 x 30, 2 x 2 samples, buckets
// of 20, dice scale 0.5, threshold 1.5), each bucket's rays marched as the
// renderer marches them, held against a march of the test's own with fixed
// steps of a quarter of the sample spacing (no hit missed) and against the
// renderer marching every ray from the shell (the pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "ImageWriter.h"
#include "RayEngine.h"
#include "Renderer.h"
#include "WorkerContext.h"
#include "render/BucketShader.h"
#include "render/TerrainMarch.h"

namespace {

constexpr int kW = 64, kH = 30, kSub = 2, kBucket = 20;
constexpr double kDice = 0.5, kThreshold = 1.5;

struct Pose {
  Vec3d position, direction, up;
};

class TerrainMarchViews : public ::testing::Test {
 protected:
  static Core *core;
  static Core *saved;
  static std::string problem;

  static void SetUpTestSuite() {
    core = new Core;
    saved = globalCore;
    globalCore = core;
    core->Initialize(nullptr);
    std::ifstream file(DEFAULT_PLANET, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::istringstream in(bytes.str());
    VaskInputStream stream(in);
    if (!file || !core->LoadTheFile(stream) || !core->camera)
      problem = std::string("the default planet did not load: ") + DEFAULT_PLANET;
    setenv("VASK_RENDER_THREADS", "2", 1);
    core->rayEngine.Init();
  }
  static void TearDownTestSuite() {
    core->rayEngine.Close();
    globalCore = saved;
    delete core;
    core = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(problem.empty()) << problem;
    cam.reset(dynamic_cast<Camera *>(core->camera->Clone()));
    ASSERT_TRUE(cam);
  }

  static std::vector<Pose> Poses() {
    FunContext *ctx = &core->defaultContext;
    Camera *start = core->camera;
    const Vec3d eye = start->GetPosition(ctx);
    const Vec3d up = eye.Normalized();
    Vec3d heading = start->GetDirection(ctx);
    heading = (heading - up * heading.Dot(up)).Normalized();
    double ground = core->PlanetHeight(up, 1.0);
    if (core->HasSea()) ground = std::max(ground, core->PlanetRadius() + core->SeaLevel());
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    return {{eye, start->GetDirection(ctx), start->GetUpVector(ctx)},
            {up * (ground + 2.0), heading, up},
            {up * (ground + 20000.0), heading * c - up * s, heading * s + up * c},
            {up * (ground + 3000000.0), -up, heading},
            {up * (3.0 * core->PlanetRadius()), -up, heading}};
  }
  void Apply(const Pose &p, int width = kW, int height = kH) {
    FunContext *ctx = &core->defaultContext;
    cam->SetPosition(p.position, ctx);
    cam->SetOrientation(p.direction, p.up, ctx);
    cam->imageWidth = width;
    cam->imageHeight = height;
    cam->SetAspect(double(width) / height, ctx);
    cam->Invalidate();
  }
  Renderer *NewRenderer(int sub = kSub, double dice = kDice) {
    auto *r = new Renderer(core);
    r->subPixel = sub;
    r->diceScale = dice;
    r->diceThreshold = kThreshold;
    r->bucketSize = kBucket;
    return r;
  }
  // What the renderer fixes for the camera, as the buckets are given it.
  RenderSetup SetupFor(int sub = kSub, double dice = kDice) {
    std::unique_ptr<Renderer> r(NewRenderer(sub, dice));
    EXPECT_EQ(r->Prepare(&core->previewObjects, cam.get(), 0, 0), 1) << r->Status();
    RenderSetup s;
    s.shell.inner = core->rayEngine.shadowSettings.innerRadius;
    s.shell.outer = core->rayEngine.shadowSettings.outerRadius;
    r->Finish();
    s.camera = cam.get();
    s.eye = cam->GetPosition();
    s.fullWidth = cam->imageWidth;
    s.fullHeight = cam->imageHeight;
    s.subPixel = sub;
    s.diceScale = dice;
    s.threshold = kThreshold;
    s.footprint = cam->SampleSpacing(s.eye + cam->GetDirection());
    s.planet = true;
    s.radius = core->PlanetRadius();
    s.hasSea = core->HasSea() != 0;
    s.seaRadius = s.radius + core->SeaLevel();
    return s;
  }
  FunContext Context() {
    FunContext c = core->CurrentScene()->defaultContext;
    c.camera = cam.get();
    c.lights = &core->CurrentScene()->lights;
    return c;
  }
  static std::vector<Bucket> Buckets() {
    std::vector<Bucket> out;
    for (int y = 0; y < kH; y += kBucket)
      for (int x = 0; x < kW; x += kBucket) out.push_back({x, y, std::min(kW, x + kBucket), std::min(kH, y + kBucket)});
    return out;
  }
  // The still, bucket by bucket, rows from the top.
  Bitmap Still(const RenderSetup &setup) {
    FunContext ctx = Context();
    WorkerContext own(&core->defaultContext, &ctx);
    BucketShader shader;
    shader.Begin(setup, core, ctx);
    Bitmap image(kW, kH, 3, 0);
    for (const Bucket &b : Buckets()) {
      std::vector<unsigned char> rgb(static_cast<size_t>(b.x1 - b.x0) * (b.y1 - b.y0) * 3);
      shader.Render(b, rgb.data());
      for (int y = b.y0; y < b.y1; ++y)
        std::copy_n(&rgb[static_cast<size_t>((y - b.y0) * (b.x1 - b.x0)) * 3], (b.x1 - b.x0) * 3, image.Pixel(b.x0, y));
    }
    return image;
  }
  TerrainMarch MarchFor(const RenderSetup &s) {
    TerrainMarch m;
    m.core = core;
    m.shell = s.shell;
    m.footprint = s.footprint;
    m.diceScale = kDice;
    m.threshold = kThreshold;
    m.base = Context();
    return m;
  }
  // A bucket's rays as the renderer makes them, with the sea as their limit.
  void BucketRays(const RenderSetup &s, const Bucket &b, std::vector<Vec3d> &dir, std::vector<double> &limit) {
    const int nx = (b.x1 - b.x0) * kSub, ny = (b.y1 - b.y0) * kSub;
    dir.assign(static_cast<size_t>(nx) * ny, Vec3d());
    limit.assign(dir.size(), HUGE_VAL);
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int px = b.x0 + i / kSub, py = b.y0 + j / kSub;
        const Vec2d o = BucketShader::SampleOffset(px, py, i % kSub, j % kSub, kSub);
        const size_t k = static_cast<size_t>(j) * nx + i;
        dir[k] = cam->GetRay((px + o.x) / kW, 1.0 - (py + o.y) / kH).dir;
        double t0, t1;
        if (s.hasSea && SphereCrossings(s.eye, dir[k], s.seaRadius, t0, t1) && t1 >= 0.0) limit[k] = std::max(t0, 0.0);
      }
  }

  std::unique_ptr<Camera> cam;
};
Core *TerrainMarchViews::core = nullptr;
Core *TerrainMarchViews::saved = nullptr;
std::string TerrainMarchViews::problem;

// Where a ray first lies under the terrain by steps of a quarter of the
// sample spacing over its part in the shell, up to until; negative for
// nowhere. run: how far it stays under.
double FineHit(const TerrainMarch &m, const Vec3d &o, const Vec3d &d, double limit, double until, double &run) {
  double start, end;
  bool inside;
  run = 0.0;
  if (!m.Segment(o, d, limit, start, end, inside)) return -1.0;
  end = std::min(end, until);
  double hit = -1.0;
  for (double t = start; t <= end; t += std::max(0.25 * m.Spacing(t), 1e-4)) {
    const Vec3d p = o + d * t;
    const bool under = p.Length() <= globalCore->PlanetHeight(p, m.Spacing(t));
    if (under && hit < 0.0) hit = t;
    if (!under && hit >= 0.0) return run = t - hit, hit;
  }
  if (hit >= 0.0) run = end - hit;
  return hit;
}

TEST_F(TerrainMarchViews, NoRayPassesTerrainThatAFineMarchFinds) {
  const std::vector<Pose> poses = Poses();
  for (size_t v = 0; v < poses.size(); ++v) {
    Apply(poses[v]);
    const RenderSetup setup = SetupFor();
    TerrainMarch m = MarchFor(setup);
    int hits = 0, checked = 0;
    for (const Bucket &b : Buckets()) {
      std::vector<Vec3d> dir;
      std::vector<double> limit, t, h;
      BucketRays(setup, b, dir, limit);
      const int nx = (b.x1 - b.x0) * kSub, ny = (b.y1 - b.y0) * kSub;
      t.resize(dir.size());
      h.resize(dir.size());
      m.MarchTiled(nx, ny, setup.eye, dir.data(), limit.data(), t.data(), h.data());
      // Every 13th ray of the bucket, at every place in a pixel in turn.
      for (size_t k = 0; k < dir.size(); k += 13) {
        ++checked;
        // Beyond the march's hit only its run matters.
        const double until = t[k] >= 0.0 ? t[k] + 2.0 * m.Spacing(t[k]) : HUGE_VAL;
        double run;
        const double ref = FineHit(m, setup.eye, dir[k], limit[k], until, run);
        // A sliver not much longer than the spacing is below what a march
        // with steps of at least the spacing resolves.
        if (ref < 0.0 || run < 1.5 * m.Spacing(ref)) continue;
        ++hits;
        const std::string ray = "view " + std::to_string(v + 1) + " bucket " + std::to_string(b.x0) + "," +
                                std::to_string(b.y0) + " ray " + std::to_string(k);
        EXPECT_GE(t[k], 0.0) << ray << " misses the terrain at " << ref << " (" << run << " long)";
        EXPECT_LE(t[k], ref + run) << ray << " passes the terrain at " << ref << " (" << run << " long)";
        EXPECT_GE(t[k], ref - m.Spacing(ref)) << ray << " meets terrain at " << t[k] << " before " << ref;
      }
    }
    EXPECT_GT(checked, 500) << "view " << v + 1;
    if (v < 3) {
      EXPECT_GT(hits, 50) << "view " << v + 1 << ": the terrain is in the picture";
    }
  }
}

TEST_F(TerrainMarchViews, StillsMatchEveryRayMarchedFromTheShell) {
  const std::vector<Pose> poses = Poses();
  for (size_t v = 0; v < poses.size(); ++v) {
    Apply(poses[v]);
    RenderSetup setup = SetupFor();
    const Bitmap tiled = Still(setup);
    setup.tiles = false;
    const Bitmap plain = Still(setup);
    if (v == 0) {
      // The buckets here are the renderer's: its still is the same.
      std::unique_ptr<Renderer> r(NewRenderer());
      ASSERT_EQ(r->Prepare(&core->previewObjects, cam.get(), 0, 0), 1) << r->Status();
      Bitmap image(kW, kH, 3, 0);
      ASSERT_EQ(r->Render(&image, nullptr), 1) << r->Status();
      r->Finish();
      int same = 0;
      for (int y = 0; y < kH; ++y)  // the renderer's rows from the bottom
        same += std::equal(tiled.Pixel(0, y), tiled.Pixel(0, y) + 3 * kW, image.Pixel(0, kH - 1 - y));
      ASSERT_EQ(same, kH);
    }
    // Where each pixel's centre meets the terrain (its distance), the sea
    // (negative) or nothing (0), marched from the shell: a silhouette pixel
    // has a neighbour that meets another of them, or terrain a quarter
    // nearer or farther.
    TerrainMarch m = MarchFor(setup);
    std::vector<Vec3d> dir(kW * kH);
    std::vector<double> limit(kW * kH, HUGE_VAL), t(kW * kH), h(kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t k = static_cast<size_t>(y) * kW + x;
        dir[k] = cam->GetRay((x + 0.5) / kW, 1.0 - (y + 0.5) / kH).dir;
        double t0, t1;
        if (setup.hasSea && SphereCrossings(setup.eye, dir[k], setup.seaRadius, t0, t1) && t1 >= 0.0)
          limit[k] = std::max(t0, 0.0);
      }
    m.March(kW, kH, setup.eye, dir.data(), limit.data(), t.data(), h.data());
    auto depth = [&](int x, int y) {
      const size_t k = static_cast<size_t>(y) * kW + x;
      return t[k] >= 0.0 ? t[k] : (limit[k] < HUGE_VAL ? -limit[k] : 0.0);
    };
    auto silhouette = [&](int x, int y) {
      const double d = depth(x, y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int X = x + dx, Y = y + dy;
          if (X < 0 || Y < 0 || X >= kW || Y >= kH) continue;
          const double e = depth(X, Y);
          if ((d > 0) != (e > 0) || (d < 0) != (e < 0)) return true;
          if (d > 0 && (e > 1.25 * d || d > 1.25 * e)) return true;
        }
      return false;
    };
    int close = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(tiled.Pixel(x, y)[c] - plain.Pixel(x, y)[c]));
        close += worst <= 1;
        if (!silhouette(x, y)) {
          EXPECT_LE(worst, 8) << "view " << v + 1 << " pixel " << x << "," << y;
        }
      }
    RecordProperty("view" + std::to_string(v + 1) + "_within_1", close);
    std::printf("view %zu: %.2f %% of pixels within 1 level\n", v + 1, 100.0 * close / (kW * kH));
    EXPECT_GE(close, 0.995 * kW * kH) << "view " << v + 1;
  }
}

// The start view at the view's size with the settings the program starts
// with (one sample a pixel, dice scale 0.1), across the far ridges: a ray
// that grazes a slope its samples show tilted away from it is still lit as
// the terrain around it, never a speck far darker than its neighbours.
TEST_F(TerrainMarchViews, TheStartStillHasNoUnlitSpecksOnTheRidges) {
  constexpr int kViewW = 1024, kViewH = 466, kTop = 120, kBottom = 180;
  Apply(Poses()[0], kViewW, kViewH);
  const RenderSetup setup = SetupFor(1, 0.1);
  FunContext ctx = Context();
  WorkerContext own(&core->defaultContext, &ctx);
  BucketShader shader;
  shader.Begin(setup, core, ctx);
  const int width = kViewW / kBucket * kBucket;
  Bitmap band(width, kBottom - kTop, 3, 0);
  for (int y = kTop; y < kBottom; y += kBucket)
    for (int x = 0; x < width; x += kBucket) {
      std::vector<unsigned char> rgb(kBucket * kBucket * 3);
      shader.Render({x, y, x + kBucket, y + kBucket}, rgb.data());
      for (int row = 0; row < kBucket; ++row)
        std::copy_n(&rgb[static_cast<size_t>(row) * kBucket * 3], kBucket * 3, band.Pixel(x, y - kTop + row));
    }
  const uint64_t hits = shader.stats.hits;
  auto lum = [&](int x, int y) {
    const unsigned char *p = band.Pixel(x, y);
    return p[0] + p[1] + p[2];
  };
  int specks = 0;
  for (int y = 1; y + 1 < band.height; ++y)
    for (int x = 1; x + 1 < width; ++x) {
      int brightest = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) brightest = std::max(brightest, lum(x + dx, y + dy));
      if (2 * lum(x, y) < brightest) {
        ++specks;
        const unsigned char *p = band.Pixel(x, y);
        ADD_FAILURE() << "pixel " << x << "," << kTop + y << " is " << int(p[0]) << " " << int(p[1]) << " " << int(p[2])
                      << ", its brightest neighbour " << brightest << " in all";
      }
    }
  EXPECT_EQ(specks, 0);
  // The band shows the mountains against the sky.
  EXPECT_GT(hits, 0.3 * width * band.height);
  EXPECT_LT(hits, 0.9 * width * band.height);
}

}  // namespace
