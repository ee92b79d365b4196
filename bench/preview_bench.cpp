// Speed of the planet preview under Mesa on an X display (Xvfb): the first
// usable frame after PreparePreview, and one frame once the mesh is complete,
// at 1024 x 768. The planet is the default one beside the program
// (vaskdata/default.vkg) unless VASK_BENCH_PLANET names another.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Camera.h"
#include "Core.h"
#include "GLTestContext.h"
#include "Light.h"
#include "Planet.h"
#include "Satellite.h"
#include "VaskStream.h"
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

  // The view's frame: clear, projection, look-at, satellites, lights, objects.
  void Frame(bool shaded = false) {
    FunContext *ctx = &globalCore->defaultContext;
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    const float white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 100);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    const double n = std::max(camera->nearClip, 1.0), f = std::max(camera->farClip, 10000.0);
    const double vw = camera->viewWidth, vh = camera->viewHeight;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5 * vw * n, 0.5 * vw * n, -0.5 * vh * n, 0.5 * vh * n, n, f);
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
    glEnable(GL_DEPTH_TEST);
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
    const double t0 = ThreadSeconds();
    if (shaded)
      planet->ShadeDraw(&dc);
    else
      planet->TextureDraw(&dc);
    const double t1 = ThreadSeconds();
    glFinish();
    drawSeconds += t1 - t0;
    ++frames;
  }
  static double Seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
  }
  static double ThreadSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
  // This thread's CPU time in the planet's draw call and in UpdatePreview.
  double drawSeconds = 0, updateSeconds = 0;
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
  if (path && !shaded) s.WriteFrame(path);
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
