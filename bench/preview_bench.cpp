// The planet preview under Mesa on an X display (Xvfb), at 1024 x 768: the
// first usable frame after PreparePreview, one frame once the mesh is
// complete, and for each of the five standard views (StandardViews.h) the
// frame drawn as the view draws it, measured against the terrain and against
// the "1. Low" still of the same pose (StandardView/<n>, see README). The
// planet is the default one beside the program (vaskdata/default.vkg) unless
// VASK_BENCH_PLANET names another. With the clouds on, each standard view is
// also measured pixel by pixel against its "3. Normal" still.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "ImageWriter.h"
#include "RayEngine.h"
#include "Renderer.h"
#include "StandardViews.h"
#include "render/TerrainMarch.h"
// Xlib names a type Status; the renderer has a member of that name. So the GL
// context (Xlib) comes after the renderer's header, and Status goes after it.
#include "GLTestContext.h"
#undef Status
#include "Atmosphere.h"
#include "Light.h"
#include "Planet.h"
#include "Satellite.h"
#include "VaskStream.h"
#include "preview/CloudShell.h"
#include "preview/PlanetPreview.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct Setup {
  GLTestContext gl;
  std::string error;
  std::string planetPath;
  Planet *planet = nullptr;
  Camera *camera = nullptr;
  bool ok = false;

  Setup() {
    planetPath = bench::BenchPlanetPath();
    bench::LoadPlugins();
    InitVUITextureEngine();
    error = bench::LoadPlanet(planetPath);
    if (!error.empty()) return;
    if (!gl.Open(kWidth, kHeight)) {
      error = gl.error;
      return;
    }
    globalCore->InitMachineInfo();
    planet = dynamic_cast<Planet *>(globalCore->GetMainPreviewObject());
    camera = globalCore->CurrentScene()->camera;
    if (!planet || !camera) {
      error = "the planet file has no planet or no camera";
      return;
    }
    // As the view sets the camera up for its size.
    camera->SetAspect(double(kWidth) / kHeight, &globalCore->defaultContext);
    camera->imageWidth = kWidth;
    camera->imageHeight = kHeight;
    camera->Invalidate();
    camera->nearClip = globalCore->eyeHeight / 10.0;
    camera->farClip = std::pow(globalCore->eyeHeight, 0.42713) * 13987.388;
    planet->previewFactor = 1.0;
    ok = true;
  }

  // The view's frame as the program draws it: clear, the atmosphere's sky,
  // satellites without depth, the atmosphere's fog set-up, lights, the planet.
  void Frame(bool shaded = false) {
    FunContext *ctx = &globalCore->defaultContext;
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    const float white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 100);
    glDisable(GL_FOG);
    Atmosphere *atmosphere = globalCore->CurrentScene()->atmosphere;
    if (atmosphere) DrawSky(*atmosphere);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    const double n = std::max(camera->nearClip, 1.0), f = std::max(camera->farClip, 10000.0);
    const double vw = camera->viewWidth, vh = camera->viewHeight;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5 * vw * n, 0.5 * vw * n, -0.5 * vh * n, 0.5 * vh * n, n, 1e18);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Vec3d e = camera->GetPosition(ctx), d = camera->GetDirection(ctx), u = camera->GetUpVector(ctx);
    gluLookAt(e.x, e.y, e.z, e.x + d.x, e.y + d.y, e.z + d.z, u.x, u.y, u.z);
    DrawingContext &dc = globalCore->drawingContext;
    TList<Satellite *> &sats = globalCore->CurrentScene()->satellites;
    glDisable(GL_DEPTH_TEST);
    for (int i = 0; i < sats.count; ++i) {
      dc.highlight = 0;
      sats.Get(i)->TextureDraw(&dc);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5 * vw * n, 0.5 * vw * n, -0.5 * vh * n, 0.5 * vh * n, n, f);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    if (atmosphere) {
      glEnable(GL_FOG);
      atmosphere->GLSetup(ctx);
    }
    glEnable(GL_LIGHTING);
    TList<Light *> &lights = globalCore->CurrentScene()->lights;
    for (int i = 0; i < lights.count && i < 8; ++i) {
      double p[4], c[4];
      lights.Get(i)->GetGLPosition(p);
      lights.Get(i)->GetGLDiffuse(c);
      const float pf[4] = {float(p[0]), float(p[1]), float(p[2]), float(p[3])};
      const float cf[4] = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
      glLightfv(GL_LIGHT0 + i, GL_POSITION, pf);
      glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, cf);
      glEnable(GL_LIGHT0 + i);
    }
    dc.highlight = 0;
    const double t0 = ThreadSeconds(), d0 = Seconds(CLOCK_MONOTONIC);
    if (shaded)
      planet->ShadeDraw(&dc);
    else
      planet->TextureDraw(&dc);
    const double t1 = ThreadSeconds();
    const double f0 = Seconds(CLOCK_MONOTONIC);
    drawWallSeconds += f0 - d0;
    glFinish();
    finishSeconds += Seconds(CLOCK_MONOTONIC) - f0;
    drawSeconds += t1 - t0;
    ++frames;
  }
  // The sky as the view draws it: the atmosphere's background colours along
  // 16 x 16 rays of the camera, stretched over the frame.
  void DrawSky(Atmosphere &atmosphere) {
    constexpr int kSide = 16;
    std::vector<Vec3d> directions(kSide * kSide);
    std::vector<Color> colours(kSide * kSide);
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) directions[i * kSide + j] = camera->GetRay(j / 15.0, i / 15.0).dir;
    if (atmosphere.BackgroundColor(&globalCore->defaultContext, directions.data(), kSide * kSide, colours.data()) == 0)
      return;
    std::vector<unsigned char> pixels(kSide * kSide * 3);
    auto byte = [](double c) -> unsigned char { return !(c > 0.0) ? 0 : c >= 1.0 ? 255 : (unsigned char)(c * 255.0); };
    for (int k = 0; k < kSide * kSide; ++k) {
      pixels[3 * k] = byte(colours[k].r);
      pixels[3 * k + 1] = byte(colours[k].g);
      pixels[3 * k + 2] = byte(colours[k].b);
    }
    if (!sky) {
      glGenTextures(1, &sky);
      glBindTexture(GL_TEXTURE_2D, sky);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, sky);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSide, kSide, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glColor3d(1, 1, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex2d(0, 0);
    glTexCoord2d(1, 0);
    glVertex2d(1, 0);
    glTexCoord2d(1, 1);
    glVertex2d(1, 1);
    glTexCoord2d(0, 1);
    glVertex2d(0, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  unsigned sky = 0;
  static double Seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
  }
  static double ThreadSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
  // This thread's CPU time in the planet's draw call and in UpdatePreview;
  // the wall time of the frame's glFinish (what the rasterizer's threads
  // still had to do once the draw calls returned).
  double drawSeconds = 0, updateSeconds = 0, finishSeconds = 0;
  double drawWallSeconds = 0;  // the draw calls' wall time
  int frames = 0;

  // The last frame as a binary PPM, top row first.
  void WriteFrame(const char *path) {
    const std::vector<uint8_t> px = gl.ReadPixels();
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (int y = kHeight - 1; y >= 0; --y)
      out.write(reinterpret_cast<const char *>(&px[static_cast<size_t>(y) * kWidth * 3]), kWidth * 3);
  }
};

Setup &Get() {
  static Setup s;
  return s;
}

// PreparePreview, then the first frame drawn from the roots and first split.
void BM_FirstUsableFrame(benchmark::State &state) {
  Setup &s = Get();
  if (!s.ok) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  for (auto _ : state) {
    s.planet->DeletePreview();
    s.planet->PreparePreview(s.camera, &globalCore->defaultContext);
    s.Frame();
  }
  state.counters["leaves"] = s.planet->Preview()->LeafCount();
  state.counters["triangles"] = s.planet->Preview()->TrianglesInLastDraw();
}

// One frame once the mesh is complete for the camera (its textures made),
// textured or (as while texture updates are off) in vertex colours.
void CompleteFrame(benchmark::State &state, bool shaded) {
  Setup &s = Get();
  if (!s.ok) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  FunContext *ctx = &globalCore->defaultContext;
  s.planet->PreparePreview(s.camera, ctx);
  int calls = 0;
  while (!s.planet->UpdatePreview(s.camera, ctx) && calls < 100000) ++calls;
  // The textures follow the geometry; a few more calls make them.
  for (int i = 0; i < 2000; ++i) s.planet->UpdatePreview(s.camera, ctx);
  s.Frame();  // uploads
  s.drawSeconds = s.updateSeconds = 0;
  s.frames = 0;
  const double process = Setup::Seconds(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state) {
    const double t0 = Setup::ThreadSeconds();
    s.planet->UpdatePreview(s.camera, ctx);
    s.updateSeconds += Setup::ThreadSeconds() - t0;
    s.Frame(shaded);
  }
  state.counters["leaves"] = s.planet->Preview()->LeafCount();
  state.counters["deepest"] = s.planet->Preview()->DeepestLevel();
  state.counters["triangles"] = s.planet->Preview()->TrianglesInLastDraw();
  state.counters["update_calls"] = calls + 1;
  // All threads, llvmpipe's rasterizer threads with them.
  state.counters["process_cpu_ms"] =
      1e3 * (Setup::Seconds(CLOCK_PROCESS_CPUTIME_ID) - process) / std::max<double>(state.iterations(), 1);
  state.counters["draw_cpu_ms"] = 1e3 * s.drawSeconds / std::max(s.frames, 1);
  state.counters["update_cpu_ms"] = 1e3 * s.updateSeconds / std::max(s.frames, 1);
  const char *path = std::getenv("VASK_BENCH_FRAME");
  if (path && !shaded) s.WriteFrame((std::string(path) + "-complete.ppm").c_str());
}

void BM_CompleteFrame(benchmark::State &state) { CompleteFrame(state, false); }
void BM_CompleteShadedFrame(benchmark::State &state) { CompleteFrame(state, true); }

// The time from PreparePreview until UpdatePreview answers complete.
void BM_MeshComplete(benchmark::State &state) {
  Setup &s = Get();
  if (!s.ok) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  FunContext *ctx = &globalCore->defaultContext;
  int calls = 0;
  for (auto _ : state) {
    s.planet->PreparePreview(s.camera, ctx);
    calls = 1;
    while (!s.planet->UpdatePreview(s.camera, ctx) && calls < 100000) ++calls;
  }
  state.counters["update_calls"] = calls;
}

// --- The five standard views -------------------------------------------

// The measured pixels: the centres of a 64 x 48 grid over the frame.
constexpr int kGridX = 64, kGridY = 48;
// A pixel within this many of a silhouette (surface beside sky) is not judged.
constexpr int kSilhouettePixels = 2;

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
}

double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

// Screen position (pixels from the bottom left) of a world point; false
// behind the eye.
bool Project(const Camera &cam, const Vec3d &world, double &x, double &y) {
  const Vec3d rel = world - cam.GetPosition();
  const double depth = rel.Dot(cam.GetDirection());
  if (!(depth > 0.0)) return false;
  x = (rel.Dot(cam.GetRightVector()) / depth / cam.viewWidth + 0.5) * kWidth;
  y = (rel.Dot(cam.GetUpVector()) / depth / cam.viewHeight + 0.5) * kHeight;
  return true;
}

// What lies under one pixel, as the renderer's march finds it with the
// spacing of one pixel's footprint.
enum class Class { kSky, kTerrain, kSea };

struct Reference {
  std::vector<Class> centre;     // per grid pixel
  std::vector<bool> silhouette;  // a neighbour kSilhouettePixels away differs
};

Reference MarchReference(const Camera &cam) {
  Core *core = globalCore;
  const double radius = core->PlanetRadius();
  const bool sea = core->HasSea() != 0;
  const double seaRadius = radius + (sea ? core->SeaLevel() : 0.0);
  // The shell as the renderer estimates it: over the sphere and along the view's rays.
  std::vector<Vec3d> points;
  std::vector<double> spacings;
  for (const Vec3d &d : TerrainMarch::SphereDirections(4096)) {
    points.push_back(d * radius);
    spacings.push_back(cam.SampleSpacing(d * radius));
  }
  for (int j = 0; j < 64; ++j)
    for (int i = 0; i < 64; ++i) {
      const Ray r = cam.GetRay((i + 0.5) / 64, (j + 0.5) / 64);
      double t0, t1;
      Vec3d p = r.origin + r.dir * std::max(0.0, -r.origin.Dot(r.dir));
      if (SphereCrossings(r.origin, r.dir, radius, t0, t1) && t1 >= 0.0) p = r.origin + r.dir * std::max(t0, 0.0);
      points.push_back(p);
      spacings.push_back(cam.SampleSpacing(p));
    }
  TerrainMarch march;
  march.core = core;
  march.shell = TerrainMarch::Estimate(core, points, spacings);
  march.footprint = cam.SampleSpacing(cam.GetPosition() + cam.GetDirection());
  march.diceScale = 1.0;
  march.base = core->CurrentScene()->defaultContext;
  // Five rays per grid pixel: its centre and the pixels kSilhouettePixels
  // to each side.
  const int offsets[5][2] = {
      {0, 0}, {kSilhouettePixels, 0}, {-kSilhouettePixels, 0}, {0, kSilhouettePixels}, {0, -kSilhouettePixels}};
  const int n = kGridX * kGridY * 5;
  std::vector<Vec3d> dirs(n);
  std::vector<double> limit(n, HUGE_VAL), t(n), h(n);
  for (int g = 0; g < kGridX * kGridY; ++g) {
    const int px = (g % kGridX) * (kWidth / kGridX) + kWidth / kGridX / 2;
    const int py = (g / kGridX) * (kHeight / kGridY) + kHeight / kGridY / 2;
    for (int k = 0; k < 5; ++k)
      dirs[g * 5 + k] = cam.GetRay((px + offsets[k][0] + 0.5) / kWidth, (py + offsets[k][1] + 0.5) / kHeight).dir;
  }
  const Vec3d eye = cam.GetPosition();
  march.March(5, kGridX * kGridY, eye, dirs.data(), limit.data(), t.data(), h.data());
  auto classify = [&](int i) {
    double s0, s1;
    const bool wet = sea && SphereCrossings(eye, dirs[i], seaRadius, s0, s1) && s1 >= 0.0 &&
                     (t[i] < 0.0 || std::max(s0, 0.0) < t[i]);
    return wet ? Class::kSea : t[i] >= 0.0 ? Class::kTerrain : Class::kSky;
  };
  Reference ref;
  for (int g = 0; g < kGridX * kGridY; ++g) {
    const Class c = classify(g * 5);
    bool edge = false;
    for (int k = 1; k < 5; ++k) edge |= (classify(g * 5 + k) == Class::kSky) != (c == Class::kSky);
    ref.centre.push_back(c);
    ref.silhouette.push_back(edge);
  }
  return ref;
}

// A still of the camera with samples per pixel side and dice scale, as
// the renderer's presets set them (threshold 1.5, buckets of 20, no shadows),
// row 0 the bottom line; false when the renderer refused.
bool RenderStill(Camera &cam, int subPixel, double diceScale, Bitmap &image, std::string &problem) {
  Renderer r(globalCore);
  r.subPixel = subPixel;
  r.diceScale = diceScale;
  r.diceThreshold = 1.5;
  r.bucketSize = 20;
  r.shadows = 0;
  RayEngine::InitRayEngine();
  image.Create(cam.imageWidth, cam.imageHeight, 3, 0);
  const bool ok = r.Prepare(&globalCore->previewObjects, &cam, 0, 0) && r.Render(&image, nullptr);
  if (!ok) problem = r.Status();
  r.Finish();
  return ok;
}

// The "1. Low" still (one sample a pixel, dice scale 0.1) and the "3.
// Normal" one (2 x 2 samples, dice scale 0.5).
bool RenderLowStill(Camera &cam, Bitmap &image, std::string &problem) {
  return RenderStill(cam, 1, 0.1, image, problem);
}
bool RenderNormalStill(Camera &cam, Bitmap &image, std::string &problem) {
  return RenderStill(cam, 2, 0.5, image, problem);
}

// Every cloud layer's "Enabled?" set to on (1) or off (0), as a comparison
// asks; gives back the values it found, for RestoreClouds.
std::vector<int> SetClouds(int on) {
  std::vector<int> was;
  TList<CloudLayer *> *layers = globalCore->CloudLayerList();
  for (int i = 0; i < layers->Count(); ++i) {
    CloudLayer *layer = layers->Get(i);
    Param *enabled = layer ? bench::FindParam(layer, "Enabled?") : nullptr;
    was.push_back(enabled ? enabled->GetInt(&globalCore->defaultContext) : 0);
    if (!enabled) continue;
    enabled->Set(on, &globalCore->defaultContext);
    bench::Refresh(layer);
  }
  return was;
}

void RestoreClouds(const std::vector<int> &was) {
  TList<CloudLayer *> *layers = globalCore->CloudLayerList();
  for (int i = 0; i < layers->Count() && i < static_cast<int>(was.size()); ++i) {
    CloudLayer *layer = layers->Get(i);
    Param *enabled = layer ? bench::FindParam(layer, "Enabled?") : nullptr;
    if (!enabled) continue;
    enabled->Set(was[i], &globalCore->defaultContext);
    bench::Refresh(layer);
  }
}

// Per pixel, the largest channel difference between two frames of one size
// (bottom-up RGB bytes each): the share of pixels more than 0.1 apart and
// the 95th percentile of the difference.
struct Agreement {
  double farPct = 0, p95 = 0;
};
Agreement PixelAgreement(const std::vector<uint8_t> &a, const unsigned char *b, size_t pixels) {
  std::vector<double> diff(pixels);
  size_t far = 0;
  for (size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (int m = 0; m < 3; ++m) worst = std::max(worst, std::abs(int(a[3 * i + m]) - int(b[3 * i + m])));
    diff[i] = worst / 255.0;
    far += diff[i] > 0.1 ? 1 : 0;
  }
  Agreement g;
  g.farPct = pixels ? 100.0 * far / pixels : 0.0;
  g.p95 = Percentile(diff, 0.95);
  return g;
}

void WriteBottomUp(const std::string &path, const std::vector<uint8_t> &rgb) {
  Bitmap b(kWidth, kHeight, 3, 0);
  std::copy(rgb.begin(), rgb.end(), b.data);
  std::string problem;
  if (!WriteImageFile(path, b, ImageFormat::PNG, true, &problem))
    std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
}

void BM_StandardView(benchmark::State &state) {
  Setup &s = Get();
  if (!s.ok) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  std::vector<bench::ViewPose> poses = bench::StandardViewPoses(*globalCore);
  const int n = static_cast<int>(state.range(0));
  // Beyond the five: from the start camera's eye, looking at the first moon.
  TList<Satellite *> &moons = globalCore->CurrentScene()->satellites;
  if (!poses.empty() && moons.count > 0 && moons.Get(0)) {
    const Vec3d eye = poses[0].position, to = (moons.Get(0)->Centre() - eye).Normalized();
    Vec3d up = eye.Normalized() - to * to.Dot(eye.Normalized());
    if (up.Length() < 1e-6) up = poses[0].up;
    poses.push_back({eye, to, up.Normalized()});
  }
  if (n >= static_cast<int>(poses.size())) {
    state.SkipWithError("the planet has no camera, no terrain or no moon");
    return;
  }
  // The shape and the colours per class are judged without clouds.
  const std::vector<int> clouds = SetClouds(0);
  Camera &cam = *s.camera;
  FunContext *ctx = &globalCore->defaultContext;
  bench::ApplyPose(cam, poses[n], kWidth, kHeight, *globalCore);
  // As the view sets the camera up for the eye's height.
  globalCore->UpdateEyeHeight();
  cam.nearClip = globalCore->eyeHeight / 10.0;
  cam.farClip = std::pow(globalCore->eyeHeight, 0.42713) * 13987.388;

  s.planet->DeletePreview();
  s.planet->PreparePreview(&cam, ctx);
  int calls = 0;
  while (!s.planet->UpdatePreview(&cam, ctx) && calls < 100000) ++calls;
  for (int i = 0; i < 2000; ++i) s.planet->UpdatePreview(&cam, ctx);
  s.Frame();  // uploads
  std::vector<double> wall, cpu, process, draw, finish;
  for (auto _ : state) {
    for (int run = 0; run < 3; ++run) {
      s.drawSeconds = s.finishSeconds = 0;
      const double w0 = Setup::Seconds(CLOCK_MONOTONIC), p0 = Setup::Seconds(CLOCK_PROCESS_CPUTIME_ID);
      const double c0 = Setup::ThreadSeconds();
      s.planet->UpdatePreview(&cam, ctx);
      s.Frame();
      wall.push_back(1e3 * (Setup::Seconds(CLOCK_MONOTONIC) - w0));
      cpu.push_back(1e3 * (Setup::ThreadSeconds() - c0));
      process.push_back(1e3 * (Setup::Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0));
      draw.push_back(1e3 * s.drawSeconds);
      finish.push_back(1e3 * s.finishSeconds);
    }
  }
  const double load = LoadAverage();
  const std::vector<uint8_t> frame = s.gl.ReadPixels();
  std::vector<float> depth(static_cast<size_t>(kWidth) * kHeight);
  glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());

  // Shape: the drawn point under each grid pixel against the terrain radially
  // above or below it, both projected.
  const Reference ref = MarchReference(cam);
  const double near = std::max(cam.nearClip, 1.0), far = std::max(cam.farClip, 10000.0);
  const Vec3d eye = cam.GetPosition();
  const double seaRadius = globalCore->PlanetRadius() + (globalCore->HasSea() ? globalCore->SeaLevel() : 0.0);
  std::vector<double> shape;
  int judged = 0, disagree = 0;
  auto drawnAt = [&](int x, int y) {
    x = std::min(std::max(x, 0), kWidth - 1);
    y = std::min(std::max(y, 0), kHeight - 1);
    return depth[static_cast<size_t>(y) * kWidth + x] < 1.0f;
  };
  // Per class: the view's and the still's colour sums, and the count.
  double sums[3][2][3] = {}, counts[3] = {};
  std::string stillProblem;
  Bitmap still;
  if (!RenderLowStill(cam, still, stillProblem)) still.Create(0, 0, 3, 0);
  for (int g = 0; g < kGridX * kGridY; ++g) {
    const int px = (g % kGridX) * (kWidth / kGridX) + kWidth / kGridX / 2;
    const int py = (g / kGridX) * (kHeight / kGridY) + kHeight / kGridY / 2;
    const bool drawn = drawnAt(px, py);
    bool edge = ref.silhouette[g];
    for (int dy = -kSilhouettePixels; dy <= kSilhouettePixels; ++dy)
      for (int dx = -kSilhouettePixels; dx <= kSilhouettePixels; ++dx) edge |= drawnAt(px + dx, py + dy) != drawn;
    const bool surface = ref.centre[g] != Class::kSky;
    if (!edge) {
      ++judged;
      if (drawn != surface) ++disagree;
    }
    if (!edge && drawn == surface) {
      const int c = static_cast<int>(ref.centre[g]);
      const uint8_t *v = &frame[(static_cast<size_t>(py) * kWidth + px) * 3];
      for (int m = 0; m < 3; ++m) sums[c][0][m] += v[m] / 255.0;
      if (!still.Empty())
        for (int m = 0; m < 3; ++m) sums[c][1][m] += still.Pixel(px, py)[m] / 255.0;
      counts[c] += 1;
    }
    if (!drawn) continue;
    const double zn = 2.0 * depth[static_cast<size_t>(py) * kWidth + px] - 1.0;
    const double z = 2.0 * far * near / (far + near - zn * (far - near));
    const Ray r = cam.GetRay((px + 0.5) / kWidth, (py + 0.5) / kHeight);
    const Vec3d D = eye + r.dir * (z / r.dir.Dot(cam.GetDirection()));
    const double terrain =
        std::max(globalCore->PlanetHeight(D, cam.SampleSpacing(D)), globalCore->HasSea() ? seaRadius : 0.0);
    const Vec3d T = D.Normalized() * terrain;
    double xd, yd, xt, yt;
    if (Project(cam, D, xd, yd) && Project(cam, T, xt, yt))
      shape.push_back(std::hypot(xt - xd, yt - yd));
    else
      shape.push_back(HUGE_VAL);
  }
  PlanetPreview *preview = s.planet->Preview();
  state.counters["triangles"] = preview->TrianglesInLastDraw();
  state.counters["leaves"] = preview->LeafCount();
  state.counters["wall_ms"] = Median(wall);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["process_cpu_ms"] = Median(process);
  state.counters["draw_cpu_ms"] = Median(draw);
  state.counters["finish_ms"] = Median(finish);
  state.counters["load"] = load;
  state.counters["shape_p95_px"] = Percentile(shape, 0.95);
  state.counters["shape_max_px"] = shape.empty() ? 0.0 : *std::max_element(shape.begin(), shape.end());
  state.counters["disagree_pct"] = judged ? 100.0 * disagree / judged : 0.0;
  // The sky is judged only from near the planet (within 1.3 radii).
  const bool skyJudged = eye.Length() <= 1.3 * globalCore->PlanetRadius();
  const char *names[3] = {"sky", "terrain", "sea"};
  std::string colourLine;
  for (int c = 0; c < 3; ++c) {
    if (counts[c] == 0 || still.Empty() || (c == 0 && !skyJudged)) continue;
    double worst = 0;
    char part[160];
    double d[3];
    for (int m = 0; m < 3; ++m) {
      d[m] = (sums[c][0][m] - sums[c][1][m]) / counts[c];
      worst = std::max(worst, std::fabs(d[m]));
    }
    std::snprintf(part, sizeof part, " %s(%d px) %+.3f %+.3f %+.3f", names[c], int(counts[c]), d[0], d[1], d[2]);
    colourLine += part;
    state.counters[std::string("d_") + names[c]] = worst;
  }
  std::fprintf(stderr,
               "view %d: %d triangles, %d leaves, frame %.1f ms wall %.1f ms cpu %.1f ms process (draw %.1f ms cpu, "
               "finish %.1f ms wall; load %.1f), shape p95 %.2f px max %.2f px, disagree %.2f %% of %d, colour view - "
               "still:%s%s\n",
               n + 1, preview->TrianglesInLastDraw(), preview->LeafCount(), Median(wall), Median(cpu), Median(process),
               Median(draw), Median(finish), load, Percentile(shape, 0.95),
               shape.empty() ? 0.0 : *std::max_element(shape.begin(), shape.end()),
               judged ? 100.0 * disagree / judged : 0.0, judged, colourLine.c_str(),
               still.Empty() ? (" (no still: " + stillProblem + ")").c_str() : "");
  // The moons: the centroid of what differs from the surroundings (a moon
  // may be darker than a bright sky) around each one's projected centre, in
  // the frame and in the still.
  TList<Satellite *> &sats = globalCore->CurrentScene()->satellites;
  for (int i = 0; i < sats.count; ++i) {
    Satellite *moon = sats.Get(i);
    double mx, my;
    if (!moon || still.Empty()) continue;
    const double distance = (moon->Centre() - eye).Length();
    const double radius = moon->Radius() / distance * kWidth / cam.viewWidth;
    const int reach = static_cast<int>(std::ceil(1.5 * radius + 4.0));
    if (!Project(cam, moon->Centre(), mx, my) || mx < -reach || mx > kWidth + reach || my < -reach ||
        my > kHeight + reach) {
      std::fprintf(stderr, "view %d: moon %d out of the frame\n", n + 1, i);
      continue;
    }
    auto centroid = [&](auto pixel, double &cx, double &cy) {
      double border = 0;
      int nb = 0;
      std::vector<std::pair<int, int>> inside;
      for (int y = int(my) - reach; y <= int(my) + reach; ++y)
        for (int x = int(mx) - reach; x <= int(mx) + reach; ++x) {
          if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
          const bool edge = std::abs(x - int(mx)) == reach || std::abs(y - int(my)) == reach;
          if (edge) {
            border += pixel(x, y);
            ++nb;
          } else {
            inside.push_back({x, y});
          }
        }
      if (!nb) return false;
      border /= nb;
      double sx = 0, sy = 0, sw = 0;
      for (auto &q : inside) {
        const double w = std::fabs(pixel(q.first, q.second) - border);
        if (w <= 0.02) continue;
        sx += w * (q.first + 0.5);
        sy += w * (q.second + 0.5);
        sw += w;
      }
      if (sw <= 0) return false;
      cx = sx / sw;
      cy = sy / sw;
      return true;
    };
    auto viewPixel = [&](int x, int y) {
      const uint8_t *v = &frame[(static_cast<size_t>(y) * kWidth + x) * 3];
      return (v[0] + v[1] + v[2]) / (3 * 255.0);
    };
    auto stillPixel = [&](int x, int y) {
      const unsigned char *v = still.Pixel(x, y);
      return (v[0] + v[1] + v[2]) / (3 * 255.0);
    };
    double vx, vy, sx, sy;
    const bool inView = centroid(viewPixel, vx, vy), inStill = centroid(stillPixel, sx, sy);
    if (inView && inStill) {
      state.counters["moon_px"] = std::hypot(vx - sx, vy - sy);
      std::fprintf(stderr,
                   "view %d: moon %d at (%.1f, %.1f), %.1f px across: view (%.1f, %.1f), still (%.1f, %.1f), "
                   "%.2f px apart\n",
                   n + 1, i, mx, my, 2 * radius, vx, vy, sx, sy, std::hypot(vx - sx, vy - sy));
    } else {
      std::fprintf(stderr, "view %d: moon %d at (%.1f, %.1f) %s in the view, %s in the still\n", n + 1, i, mx, my,
                   inView ? "seen" : "not seen", inStill ? "seen" : "not seen");
    }
  }
  const char *path = std::getenv("VASK_BENCH_FRAME");
  const std::string stem = path ? std::string(path) + "-" + std::to_string(n + 1) : std::string();
  if (path) {
    WriteBottomUp(stem + "-view.png", frame);
    std::string problem;
    if (!still.Empty() && !WriteImageFile(stem + "-still.png", still, ImageFormat::PNG, true, &problem))
      std::fprintf(stderr, "%s-still.png: %s\n", stem.c_str(), problem.c_str());
  }

  // With the clouds on, as the program draws the view (the five standard
  // views only): the frames' times, and pixel by pixel the frame against the
  // "3. Normal" still of the pose.
  RestoreClouds(clouds);
  if (n >= 5) return;
  s.planet->DeletePreview();
  s.planet->PreparePreview(&cam, ctx);
  calls = 0;
  while (!s.planet->UpdatePreview(&cam, ctx) && calls < 100000) ++calls;
  for (int i = 0; i < 2000; ++i) s.planet->UpdatePreview(&cam, ctx);
  s.Frame();
  std::vector<double> cloudWall, cloudProcess;
  for (int run = 0; run < 3; ++run) {
    const double w0 = Setup::Seconds(CLOCK_MONOTONIC), p0 = Setup::Seconds(CLOCK_PROCESS_CPUTIME_ID);
    s.planet->UpdatePreview(&cam, ctx);
    s.Frame();
    cloudWall.push_back(1e3 * (Setup::Seconds(CLOCK_MONOTONIC) - w0));
    cloudProcess.push_back(1e3 * (Setup::Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0));
  }
  const std::vector<uint8_t> clouded = s.gl.ReadPixels();
  Bitmap normal;
  std::string normalProblem;
  if (!RenderNormalStill(cam, normal, normalProblem)) {
    std::fprintf(stderr, "view %d: no \"3. Normal\" still: %s\n", n + 1, normalProblem.c_str());
    return;
  }
  const Agreement g = PixelAgreement(clouded, normal.data, static_cast<size_t>(kWidth) * kHeight);
  state.counters["clouds_wall_ms"] = Median(cloudWall);
  state.counters["clouds_process_cpu_ms"] = Median(cloudProcess);
  state.counters["far_pct"] = g.farPct;
  state.counters["diff_p95"] = g.p95;
  int shellLeaves = 0, shellTriangles = 0;
  for (const auto &shell : s.planet->Preview()->Shells()) {
    shellLeaves += shell->LeafCount();
    shellTriangles += shell->TrianglesInLastFrame();
  }
  state.counters["cloud_leaves"] = shellLeaves;
  state.counters["cloud_triangles"] = shellTriangles;
  std::fprintf(stderr,
               "view %d with clouds: frame %.1f ms wall %.1f ms process (%d cloud triangles of %d leaves); against "
               "the \"3. Normal\" still %.1f %% of pixels more than 0.1 apart, 95th percentile %.3f\n",
               n + 1, Median(cloudWall), Median(cloudProcess), shellTriangles, shellLeaves, g.farPct, g.p95);
  if (path) {
    WriteBottomUp(stem + "-clouds-view.png", clouded);
    std::string problem;
    if (!WriteImageFile(stem + "-normal-still.png", normal, ImageFormat::PNG, true, &problem))
      std::fprintf(stderr, "%s-normal-still.png: %s\n", stem.c_str(), problem.c_str());
  }
}

BENCHMARK(BM_StandardView)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);
// A scripted 10 s journey from the start camera's ground point along its
// heading, level, at a height above the terrain under the eye and a speed,
// each frame moved by the time the last one took (so the mesh refines as
// it would under the program's clock): each frame's wall time, an update of
// the preview and the view's frame.
void Journey(benchmark::State &state, double height, double speed) {
  Setup &s = Get();
  if (!s.ok) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  const std::vector<bench::ViewPose> poses = bench::StandardViewPoses(*globalCore);
  if (poses.size() < 2) {
    state.SkipWithError("the planet has no camera or no terrain");
    return;
  }
  Camera &cam = *s.camera;
  FunContext *ctx = &globalCore->defaultContext;
  const Vec3d up0 = poses[1].position.Normalized(), heading0 = poses[1].direction;
  const double radius = globalCore->PlanetRadius();
  const double sea = globalCore->HasSea() ? radius + globalCore->SeaLevel() : 0.0;
  auto place = [&](double travelled) {
    // Along the great circle of the heading.
    const double a = travelled / radius;
    const Vec3d up = up0 * std::cos(a) + heading0 * std::sin(a);
    const Vec3d heading = heading0 * std::cos(a) - up0 * std::sin(a);
    const double ground = std::max(globalCore->PlanetHeight(up, 1.0), sea);
    bench::ApplyPose(cam, {up * (ground + height), heading, up}, kWidth, kHeight, *globalCore);
    globalCore->UpdateEyeHeight();
    cam.nearClip = globalCore->eyeHeight / 10.0;
    cam.farClip = std::pow(globalCore->eyeHeight, 0.42713) * 13987.388;
  };
  place(0.0);
  s.planet->DeletePreview();
  s.planet->PreparePreview(&cam, ctx);
  int calls = 0;
  while (!s.planet->UpdatePreview(&cam, ctx) && calls < 100000) ++calls;
  for (int i = 0; i < 2000; ++i) s.planet->UpdatePreview(&cam, ctx);
  s.Frame();
  std::vector<double> frames;
  // Per frame, what its wall time went to: the update, the planet's draw
  // calls, glFinish, and the rest of the frame (sky, satellites, set-up).
  struct Phases {
    double update = 0, draw = 0, finish = 0, rest = 0;
  };
  std::vector<double> threadCpu;  // per frame, the calling thread's CPU time
  std::vector<Phases> phases;
  double process = 0, load = 0;
  for (auto _ : state) {
    frames.clear();
    phases.clear();
    threadCpu.clear();
    const double p0 = Setup::Seconds(CLOCK_PROCESS_CPUTIME_ID);
    double elapsed = 0, last = 0;
    while (elapsed < 10.0) {
      place(speed * elapsed);
      const double w0 = Setup::Seconds(CLOCK_MONOTONIC), c0 = Setup::ThreadSeconds();
      s.planet->UpdatePreview(&cam, ctx);
      const double w1 = Setup::Seconds(CLOCK_MONOTONIC);
      const double draw0 = s.drawWallSeconds, finish0 = s.finishSeconds;
      s.Frame();
      last = Setup::Seconds(CLOCK_MONOTONIC) - w0;
      frames.push_back(1e3 * last);
      threadCpu.push_back(1e3 * (Setup::ThreadSeconds() - c0));
      Phases ph;
      ph.update = 1e3 * (w1 - w0);
      ph.draw = 1e3 * (s.drawWallSeconds - draw0);
      ph.finish = 1e3 * (s.finishSeconds - finish0);
      ph.rest = frames.back() - ph.update - ph.draw - ph.finish;
      phases.push_back(ph);
      elapsed += last;
    }
    process = 1e3 * (Setup::Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0) / std::max<size_t>(frames.size(), 1);
    load = LoadAverage();
  }
  const double p95 = Percentile(frames, 0.95),
               worst = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
  // The phases' means over all frames and over the slowest twentieth (those
  // at or above the 95th percentile), to tell what makes a slow frame slow.
  Phases all, slow;
  int slowCount = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    for (Phases *sum : {&all, frames[i] >= p95 ? &slow : nullptr}) {
      if (!sum) continue;
      sum->update += phases[i].update;
      sum->draw += phases[i].draw;
      sum->finish += phases[i].finish;
      sum->rest += phases[i].rest;
    }
    slowCount += frames[i] >= p95 ? 1 : 0;
  }
  const double nAll = std::max<double>(1.0, static_cast<double>(frames.size())), nSlow = std::max(1, slowCount);
  state.counters["update_ms"] = all.update / nAll;
  state.counters["draw_ms"] = all.draw / nAll;
  state.counters["finish_ms"] = all.finish / nAll;
  std::fprintf(stderr,
               "journey %.0f m up: per frame update / draw calls / glFinish / rest ms: "
               "all %.1f / %.1f / %.1f / %.1f, slowest 5 %% %.1f / %.1f / %.1f / %.1f\n",
               height, all.update / nAll, all.draw / nAll, all.finish / nAll, all.rest / nAll, slow.update / nSlow,
               slow.draw / nSlow, slow.finish / nSlow, slow.rest / nSlow);
  state.counters["cpu_median_ms"] = Median(threadCpu);
  state.counters["cpu_p95_ms"] = Percentile(threadCpu, 0.95);
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["p95_ms"] = p95;
  state.counters["worst_ms"] = worst;
  state.counters["median_ms"] = Median(frames);
  state.counters["process_cpu_ms"] = process;
  state.counters["load"] = load;
  std::fprintf(stderr,
               "journey %.0f m up at %.0f m/s: %zu frames, median %.1f ms, p95 %.1f ms, worst %.1f ms, "
               "process %.1f ms a frame, this thread %.1f / p95 %.1f ms CPU (load %.1f)\n",
               height, speed, frames.size(), Median(frames), p95, worst, process, Median(threadCpu),
               Percentile(threadCpu, 0.95), load);
}

void BM_Walk(benchmark::State &state) { Journey(state, 2.0, 10.0); }
void BM_Flight(benchmark::State &state) { Journey(state, 2000.0, 2000.0); }
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Flight)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_FirstUsableFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CompleteFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CompleteShadedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MeshComplete)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  Setup &s = Get();
  if (s.ok) std::fprintf(stderr, "planet %s\n%s\n", s.planetPath.c_str(), globalCore->GetMachineInfo().c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
