#pragma once
// A scene of its own for the radial atmospheres' tests (planet radius
// 6000000 unless set, no sun unless added), installed for the test's thread,
// with a camera, lights, recording cloud layers and the checks both Gaussian
// atmospheres share: the fog against the quadrature, and the background fade.
#include <cmath>
#include <memory>
#include <vector>

#include "AtmosTestSupport.h"
#include "Atmosphere.h"
#include "GaussianDepth.h"
#include "Scene.h"

constexpr double kTestR = 6000000.0;

// Records each shading (the point, the spacing and the colour it got, in the
// order of all layers' calls), blends the colour half-way to its paint and
// answers its transmittance.
class RecordingLayer : public CloudLayer {
 public:
  struct Call {
    const RecordingLayer *layer;
    Vec3d point;
    double spacing;
    ColorA before;
  };
  RecordingLayer(double h, double transmit, Color p, std::vector<Call> *log)
      : height(h), transmittance(transmit), paint(p), calls(log) {}
  uint32_t UniqueID() override { return 0x7E5010; }
  std::string ClassName() override { return "Recording Layer"; }
  double GetHeight() override { return height; }
  void SetHeight(double h) override { height = h; }
  void Shade(FunContext *ctx, ColorA *c, double *t) override {
    calls->push_back({this, ctx->point, ctx->dP, *c});
    Paint(*c);
    if (t) *t = transmittance;
  }
  void Paint(ColorA &c) const {
    c.r = 0.5 * c.r + 0.5 * paint.r;
    c.g = 0.5 * c.g + 0.5 * paint.g;
    c.b = 0.5 * c.b + 0.5 * paint.b;
  }
  double height, transmittance;
  Color paint;
  std::vector<Call> *calls;
};

// A light that is the scene's sun by its id.
class TestSun : public TestLight {
 public:
  using TestLight::TestLight;
  uint32_t UniqueID() override { return 0x20004; }
};

struct RadialScene {
  Scene scene;
  Core::SceneScope scope{&scene};
  TestCamera camera;
  FunContext ctx;
  TList<Light *> lights;
  std::vector<std::unique_ptr<TestLight>> owned;
  std::vector<RecordingLayer::Call> calls;

  RadialScene() {
    ctx.camera = &camera;
    ctx.lights = &lights;
    ctx.shadows = 1;
  }
  ~RadialScene() { lights.DeleteList(); }
  // The eye, the ray's direction and the point at distance d along it.
  void Ray(const Vec3d &eye, const Vec3d &dir, double d) {
    camera.eye = eye;
    ctx.dir = dir;
    ctx.point = eye + dir.Normalized() * d;
  }
  TestLight *AddLight(Color c, Vec3d towards) {
    owned.push_back(std::make_unique<TestLight>(c, towards));
    lights.Append(owned.back().get());
    return owned.back().get();
  }
  // The scene owns the layers and the sun.
  RecordingLayer *AddLayer(double h, double transmit, Color paint) {
    auto *l = new RecordingLayer(h, transmit, paint, &calls);
    scene.AddToRoles(l);
    return l;
  }
  TestSun *AddSun(Vec3d travels, Color c = Color(0, 0, 0)) {
    auto *s = new TestSun(c, travels);
    scene.sceneObjects.Append(s);
    return s;
  }
};

// The Gaussian air's fade of one colour without halo or layers: each
// channel out F + (1 - F) A with F from the quadrature's depth.
inline ColorA QuadratureFog(const ColorA &in, double k, double Rs, const Vec3d &O, const Vec3d &D, double t0, double t1,
                            double density, const Color &K, const Color &A) {
  const double depth = NumericDepth(k, Rs, O, D.Normalized(), t0, t1);
  auto f = [&](double c, double ext, double a) {
    const double F = std::exp(-depth * density * ext);
    return c * F + (1 - F) * a;
  };
  return ColorA(f(in.r, K.r, A.r), f(in.g, K.g, A.g), f(in.b, K.b, A.b), in.a);
}

// BackgroundColor against the atmosphere's own Fog of a miss ray (in a scene
// without layers), clamped, then faded by the eye's distance; nothing beyond
// twice the radius.
template <class A>
void CheckBackgroundFade(A &atmosphere, RadialScene &s, const std::vector<Vec3d> &dirs) {
  struct Case {
    double eyeRadii, fade;
    bool written;
  } cases[] = {{1.0003, 1.0, true}, {1.3, 1.0, true},     {1.65, 0.5, true},
               {2.0, 0.0, true},    {2.0001, 0.0, false}, {5.0, 0.0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.eyeRadii);
    const Vec3d eye(0.0, 0.0, c.eyeRadii * kTestR);
    s.camera.eye = eye;
    std::vector<Color> expected;
    for (const Vec3d &d : dirs) {
      FunContext miss = s.ctx;
      miss.point = Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss);
      miss.dir = d;
      ColorA col(0, 0, 0, 1);
      atmosphere.Fog(&miss, col);
      auto clamp = [](double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); };
      expected.push_back(Color(c.fade * clamp(col.r), c.fade * clamp(col.g), c.fade * clamp(col.b)));
    }
    std::vector<Color> out(dirs.size(), Color(7, 7, 7));
    std::vector<Vec3d> given = dirs;
    s.ctx.point = Vec3d(1, 2, 3);
    const int r = atmosphere.BackgroundColor(&s.ctx, given.data(), static_cast<int>(given.size()), out.data());
    EXPECT_EQ(r, c.written ? 1 : 0);
    for (size_t i = 0; i < dirs.size(); ++i) {
      SCOPED_TRACE(i);
      if (c.written)
        ExpectColour(out[i], expected[i].r, expected[i].g, expected[i].b, 1e-12);
      else
        EXPECT_EQ(out[i], Color(7, 7, 7));
    }
    if (!c.written)
      EXPECT_EQ(s.ctx.point, Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss));
    else
      EXPECT_EQ(s.ctx.dir, dirs.back());
  }
}
