// The lights' shadow pass and the shadow rays: land shadows of a hill,
// cloud layers of known transmittance, the shadow switch and the pass's
// reports.
#include "render/ShadowRay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Light.h"
#include "RenderTestScene.h"
#include "render/TerrainMarch.h"

namespace {

// The lights and cloud layers answer through globalCore.
class ShadowTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    saved_ = globalCore;
    globalCore = &core;
  }
  void TearDown() override {
    RenderTest::TearDown();
    globalCore = saved_;
  }
  TCloud *AddCloud(double height, double transmittance) {
    auto *c = new TCloud;
    c->params[0]->Set(height, &core.defaultContext);
    c->params[1]->Set(transmittance, &core.defaultContext);
    core.AddToRoles(c);
    return c;
  }
  // The shadow record of a render prepared with these switches.
  std::unique_ptr<Renderer> PrepareShadows(int shadows, int land) {
    std::unique_ptr<Renderer> r(new Renderer(&core));
    r->shadows = shadows;
    r->landShadows = land;
    EXPECT_EQ(r->Prepare(&core.previewObjects, core.camera, 0, 0), 1);
    EXPECT_EQ(light->ComputeShadows(&core.defaultContext, nullptr), 1);
    return r;
  }
  FunContext At(const Vec3d &p, int shadows = 1) {
    FunContext c = core.defaultContext;
    c.point = p;
    c.shadows = shadows;
    c.camera = core.camera;
    return c;
  }
  Core *saved_ = nullptr;
};

const unsigned char kAmbientGrey = 6;  // 0.5 x 0.05 x 255, rounded

// Whether the light reaches q (on the terrain) past a bump, by small steps.
bool AnalyticLit(const Vec3d &q, const Vec3d &toLight, double h, double w, const Vec3d &c) {
  for (double t = 1.0; t < 4000.0; t += 0.5) {
    const Vec3d p = q + toLight * t;
    if (p.Length() <= kR + TBumpTerrain::Height(h, w, c, p)) return false;
  }
  return true;
}

TEST_F(ShadowTest, AHillCastsOntoThePlainAShadowOfAmbientOnly) {
  const double h = 300.0, w = 0.12;
  const Vec3d c(0, 0, 1);
  AddBump(h, w, c);
  // 45 degrees up, so the shadow falls on ground the light reaches.
  const Vec3d travel = Vec3d(-1.0, 0.0, -1.0).Normalized();
  SetLightDirection(travel);
  Settings s;
  s.dice = 1.0;
  s.shadowPass = true;
  Result lit = Render(s);
  s.landShadows = 1;
  Result shadowed = Render(s);
  ASSERT_EQ(lit.ok, 1);
  ASSERT_EQ(shadowed.ok, 1);
  std::vector<int> want(kW * kH, -1), got(kW * kH, -1);
  int inShadow = 0;
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) {
      const unsigned char *a = Px(shadowed.image, x, row), *b = Px(lit.image, x, row);
      if (Black(b) || b[0] <= kAmbientGrey + 1) continue;  // sky, or facing away anyway
      // The pixel keeps its lit colour or drops to the ambient-only one.
      const bool dark = a[0] == kAmbientGrey && a[1] == kAmbientGrey && a[2] == kAmbientGrey;
      ASSERT_TRUE(dark || (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])) << x << "," << row;
      got[row * kW + x] = dark;
      inShadow += dark;
      // Where the pixel's ray meets the terrain, by small steps.
      const Ray ray = PixelRay(x, row);
      double t0, t1;
      if (!SphereCrossings(ray.origin, ray.dir, kR + h, t0, t1)) continue;
      for (double t = std::max(0.0, t0); t <= t1; t += 0.25) {
        const Vec3d q = ray.origin + ray.dir * t;
        if (q.Length() <= kR + TBumpTerrain::Height(h, w, c, q)) {
          want[row * kW + x] = !AnalyticLit(q, -travel, h, w, c);
          break;
        }
      }
    }
  EXPECT_GT(inShadow, 5);
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) {
      const int g = got[row * kW + x];
      if (g < 0 || want[row * kW + x] < 0 || g == want[row * kW + x]) continue;
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int X = x + dx, Y = row + dy;
          if (X >= 0 && X < kW && Y >= 0 && Y < kH && want[Y * kW + X] == g) near = true;
        }
      EXPECT_TRUE(near) << "pixel " << x << "," << row;
    }
  // The same with 1 and 4 workers.
  SetWorkers(core, 1);
  Result one = Render(s);
  EXPECT_EQ(Bytes(one.image), Bytes(shadowed.image));
}

TEST_F(ShadowTest, ACloudLayerLetsThroughItsTransmittanceOfTheLight) {
  const Vec3d travel(0, 0, -1);
  SetLightDirection(travel);
  TCloud *cloud = AddCloud(200.0, 1.0);
  struct Case {
    int shadows;
    double t;
  };
  for (Case k : {Case{1, 0.0}, Case{1, 0.5}, Case{0, 0.0}, Case{0, 0.5}}) {
    cloud->params[1]->Set(k.t, &core.defaultContext);
    Settings s;
    s.shadows = k.shadows;
    s.shadowPass = true;
    Result r = Render(s);
    ASSERT_EQ(r.ok, 1);
    const double through = k.shadows ? k.t : 1.0;
    for (int row = 0; row < kH; ++row)
      for (int x = 0; x < kW; ++x) {
        const Ray ray = PixelRay(x, row);
        double t0, t1;
        double expect = 0.0;
        if (SphereCrossings(ray.origin, ray.dir, kR, t0, t1)) {
          const Vec3d n = (ray.origin + ray.dir * t0).Normalized();
          expect = 0.5 * (0.05 + through * std::max(0.0, -n.Dot(travel)));
        }
        const unsigned char *p = Px(r.image, x, row);
        ASSERT_NEAR(p[0], expect * 255.0, 1.0) << k.shadows << " " << k.t << " at " << x << "," << row;
      }
  }
}

TEST_F(ShadowTest, TheShadowSwitchAndTheRecordDecide) {
  SetLightDirection(Vec3d(0, 0, -1));
  TCloud *cloud = AddCloud(200.0, 0.0);
  const Vec3d ground(0, 0, kR);
  FunContext on = At(ground), off = At(ground, 0);
  EXPECT_EQ(light->Shadow(&on), 0.0);  // nothing prepared yet
  auto r = PrepareShadows(1, 0);
  EXPECT_EQ(light->Shadow(&on), 1.0);
  EXPECT_EQ(light->Shadow(&off), 0.0);
  Vec3d v;
  EXPECT_EQ(light->Illumination(&on, v, 0).r, 0.0);
  EXPECT_EQ(light->Illumination(&off, v, 0).r, 1.0);
  // Transmittances outside 0..1 or not finite keep the fraction in 0..1.
  struct Case {
    double t, shadow;
  };
  for (Case k : {Case{2.0, 0.0}, Case{-1.0, 1.0}, Case{std::nan(""), 0.0}, Case{0.25, 0.75}}) {
    cloud->params[1]->Set(k.t, &core.defaultContext);
    EXPECT_DOUBLE_EQ(light->Shadow(&on), k.shadow) << k.t;
  }
  // Two layers multiply.
  cloud->params[1]->Set(0.5, &core.defaultContext);
  AddCloud(400.0, 0.5);
  EXPECT_DOUBLE_EQ(light->Shadow(&on), 0.75);
  // A light without a direction casts none.
  for (Vec3d d : {Vec3d(0, 0, 0), Vec3d(std::nan(""), 0, 1)}) {
    SetLightDirection(d);
    EXPECT_EQ(light->Shadow(&on), 0.0);
  }
  SetLightDirection(Vec3d(0, 0, -1));
  light->FreeShadows();
  light->FreeShadows();
  EXPECT_EQ(light->Shadow(&on), 0.0);
}

TEST_F(ShadowTest, TheTerrainBlocksOnlyWithLandShadows) {
  const Vec3d c(0, 0, 1);
  AddBump(300.0, 0.12, c);
  SetLightDirection(Vec3d(-1.0, 0.0, -0.3));
  // Beside the hill, on the side away from the light.
  const Vec3d q =
      Vec3d(-std::sin(0.2), 0, std::cos(0.2)) * core.PlanetHeight(Vec3d(-std::sin(0.2), 0, std::cos(0.2)), 0);
  FunContext at = At(q);
  {
    auto r = PrepareShadows(0, 1);
    EXPECT_EQ(light->Shadow(&at), 1.0);
    light->FreeShadows();
  }
  {
    auto r = PrepareShadows(1, 0);
    EXPECT_EQ(light->Shadow(&at), 0.0);
    light->FreeShadows();
  }
  // On the lit side nothing is in the way.
  auto r = PrepareShadows(0, 1);
  FunContext sunny = At(Vec3d(std::sin(0.2), 0, std::cos(0.2)) * kR);
  EXPECT_EQ(light->Shadow(&sunny), 0.0);
  // Nothing of the pass outlives the engine.
  core.rayEngine.Close();
  EXPECT_FALSE(light->ShadowsPrepared());
  EXPECT_EQ(light->Shadow(&at), 0.0);
  // Without an engine the pass prepares nothing and lets the render go on.
  EXPECT_EQ(light->ComputeShadows(&core.defaultContext, nullptr), 1);
  EXPECT_FALSE(light->ShadowsPrepared());
}

TEST_F(ShadowTest, ThePassReportsAndStopsAtTheFirstZero) {
  auto r = PrepareShadows(1, 1);
  light->FreeShadows();
  RecordingCallback cb;
  EXPECT_EQ(light->ComputeShadows(&core.defaultContext, &cb), 1);
  ASSERT_EQ(cb.labels.size(), 1u);
  EXPECT_EQ(cb.labels[0], "Computing Shadows");
  EXPECT_EQ(cb.percents, (std::vector<float>{0.0f, 100.0f}));
  ASSERT_EQ(cb.blocks.size(), 1u);
  EXPECT_EQ(cb.blocks[0].x1 | cb.blocks[0].y1 | cb.blocks[0].x2 | cb.blocks[0].y2, 0);
  EXPECT_TRUE(light->ShadowsPrepared());
  RecordingCallback stop;
  stop.stopAtBlock = 1;
  EXPECT_EQ(light->ComputeShadows(&core.defaultContext, &stop), 0);
  EXPECT_EQ(stop.callsAfterStop, 0);
  EXPECT_EQ(stop.order, (std::vector<char>{'s', 'p', 'b'}));
}

}  // namespace
