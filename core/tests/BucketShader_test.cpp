// The shading of a bucket beyond the march: the sea's colour for all of a
// bucket's sea samples in one block, each sample with the point, normal and
// spacing it has alone.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "RenderTestScene.h"
#include "render/BucketShader.h"

namespace {

// A colour made of where it is asked (point, normal, spacing), so an image
// shows any difference in them; Blockwise 0 leaves the block to the base,
// which evaluates sample by sample.
class TSeaProbe : public Function {
 public:
  static constexpr uint32_t kID = 0x7E2051;
  struct Sample {
    Vec3d point, normal;
    double dP;
    int ownSpacing;
  };
  struct Log {
    std::mutex m;
    std::vector<Sample> block;
    int single = 0;
  };
  static Log &Get() {
    static Log log;
    return log;
  }

  TSeaProbe() {
    SetParamCount(1);
    AddParam<int>(this, 0, 1, "Blockwise");
  }
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Sea Probe"; }
  void Eval(double &out, FunContext *ctx) override { out = Of(*ctx).r; }
  void Eval(Color &out, FunContext *ctx) override {
    {
      std::lock_guard<std::mutex> lock(Get().m);
      ++Get().single;
    }
    out = Of(*ctx);
  }
  void SIMDEval(Color *out, FunContext *ctx, int nx, int ny) override {
    if (!params[0]->GetInt(ctx)) {
      Function::SIMDEval(out, ctx, nx, ny);
      return;
    }
    std::lock_guard<std::mutex> lock(Get().m);
    for (int i = 0; i < nx * ny; ++i) {
      if (!ctx[i].active) continue;
      Get().block.push_back({ctx[i].point, ctx[i].normal, ctx[i].dP, ctx[i].ownSpacing});
      out[i] = Of(ctx[i]);
    }
  }

 private:
  static double Frac(double v) { return v - std::floor(v); }
  static Color Of(const FunContext &c) {
    return Color(Frac(c.point.x * 0.01 + c.point.y * 0.003), Frac(c.normal.x * 5.0 + c.normal.y * 3.0),
                 Frac(c.dP * 40.0));
  }
};

class BucketShaderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    core.GetElectrician().Register(new RenderTestPlug<TSeaProbe, OTYPE_FUNCTION>);
    TSeaProbe::Log &log = TSeaProbe::Get();
    log.block.clear();
    log.single = 0;
    // A flat planet under a sea 100 above it: every ray that meets it ends
    // on the sea.
    core.SetSimplePlanet(kR, kSea, 1);
    probe = new TSeaProbe;
    EXPECT_TRUE(ConnectGenerator(core.planet->params[Planet::kSeaColor], probe));
  }
  static constexpr double kSea = 100.0;
  TSeaProbe *probe = nullptr;
};

TEST_F(BucketShaderTest, TheSeaColourIsOneBlockWithEachSamplesOwnPointNormalAndSpacing) {
  Settings s;
  s.subPixel = 2;
  Result r = Render(s);
  ASSERT_EQ(r.ok, 1);
  TSeaProbe::Log &log = TSeaProbe::Get();
  EXPECT_EQ(log.single, 0);
  ASSERT_GT(r.stats.hits, 100u);
  ASSERT_EQ(log.block.size(), r.stats.hits);
  const Vec3d eye = core.camera->GetPosition();
  const double perMetre = log.block[0].dP / (log.block[0].point - eye).Length();
  for (const TSeaProbe::Sample &p : log.block) {
    EXPECT_NEAR(p.point.Length(), kR + kSea, 1e-9 * kR);
    const Vec3d up = p.point * (1.0 / p.point.Length());
    EXPECT_NEAR((p.normal - up).Length(), 0.0, 1e-12);  // the eye is above the sea
    // The spacing of the sample's distance, kept by the sample, not
    // measured among its neighbours in the block.
    EXPECT_NEAR(p.dP, perMetre * (p.point - eye).Length(), 1e-9 * p.dP);
    EXPECT_EQ(p.ownSpacing, 1);
  }
  EXPECT_GT(perMetre, 0.0);
}

TEST_F(BucketShaderTest, TheSeaInABlockIsTheImageOfTheSeaSampleBySample) {
  Settings s;
  s.subPixel = 2;
  Result block = Render(s);
  probe->params[0]->Set(0, &core.defaultContext);
  Result single = Render(s);
  ASSERT_EQ(block.ok, 1);
  ASSERT_EQ(single.ok, 1);
  EXPECT_GT(TSeaProbe::Get().single, 100);
  EXPECT_EQ(Bytes(block.image), Bytes(single.image));
  // The probe's colours are not all one: the image tells samples apart.
  int distinct = 0;
  for (int x = 1; x < kW; ++x) distinct += Px(block.image, x, kH / 2)[0] != Px(block.image, x - 1, kH / 2)[0];
  EXPECT_GT(distinct, 5);
}

// The terrain's normal as shaded: a normal facing the eye is kept; one the
// samples show tilted away from a grazing ray is laid edge-on to it, on the
// side it points to (upwards on terrain), never turned into the ground.
TEST(BucketShaderNormal, FacesTheEyeWithoutTurningIntoTheGround) {
  const Vec3d up(0, 0, 1);
  struct Case {
    Vec3d normal, dir;
  };
  const double g = 0.003;  // a ray from a ridge of the start view, 50 km off
  const Case cases[] = {
      {up, Vec3d(0, 0, -1)},
      {up, Vec3d(std::sqrt(1 - g * g), 0, -g)},
      {Vec3d(0.05, 0, 1).Normalized(), Vec3d(std::sqrt(1 - g * g), 0, -g)},  // tilted away
      {Vec3d(0.3, 0.2, 1).Normalized(), Vec3d(0.6, 0.8, 0)},                 // level ray
      {Vec3d(0.8, 0, 0.6), Vec3d(1, 0, 0)},                                  // steep, nearly along it
      {Vec3d(1, 0, 0), Vec3d(1, 0, 0)},                                      // all along it
  };
  for (const Case &c : cases) {
    const Vec3d n = BucketShader::FacingEye(c.normal, c.dir);
    const double away = c.normal.Dot(c.dir);
    EXPECT_NEAR(n.Length(), 1.0, 1e-12);
    if (away <= 0.0) {
      EXPECT_EQ((n - c.normal).Length(), 0.0);
      continue;
    }
    if ((c.normal - c.dir).Length() == 0.0) {
      EXPECT_NEAR((n + c.dir).Length(), 0.0, 1e-12);
      continue;
    }
    EXPECT_NEAR(n.Dot(c.dir), 0.0, 1e-12);  // seen edge-on
    EXPECT_GT(n.Dot(c.normal), 0.0);        // on the normal's side
    EXPECT_GT(n.Dot(up), 0.0);              // out of the ground
  }
  // The grazing ray's tilted normal moves by as little as it is tilted away.
  EXPECT_GT(BucketShader::FacingEye(cases[2].normal, cases[2].dir).Dot(cases[2].normal), 0.99);
}

}  // namespace
