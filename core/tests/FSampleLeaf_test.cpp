#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>
#include "BoundSampler.h"
#include "Core.h"
#include "FSampleLeaf.h"
#include "FSamplePosition.h"
#include "ParamConvert.h"
#include "RenderTestScene.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTilt = 0.3;

// Terrain tilted along x: kTilt x R x (the direction's x), so at the pole the
// ground is a plane rising by kTilt along +x.
class TiltTerrain : public Function {
 public:
  static constexpr uint32_t kID = 0x7E5101;
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Tilt"; }
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) override {
    const Vec3d p = FSampleLeaf::Position(ctx);
    const double len = p.Length();
    out = len > 0 ? kTilt * kR * p.x / len : 0.0;
  }
};

// A surface colour that records what the slope leaf answers at each shaded
// sample, with the sample's point and normal.
struct SlopeRecord {
  Vec3d point, normal;
  double slope;
};
struct SlopeLog {
  std::mutex m;
  std::vector<SlopeRecord> records;
  static SlopeLog &Get() {
    static SlopeLog log;
    return log;
  }
};
class SlopeProbe : public Function {
 public:
  static constexpr uint32_t kID = 0x7E5102;
  uint32_t UniqueID() override { return kID; }
  std::string ClassName() override { return "Test Slope Probe"; }
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) override {
    FSlope slope;
    slope.Eval(out, ctx);
    std::lock_guard<std::mutex> lock(SlopeLog::Get().m);
    SlopeLog::Get().records.push_back({ctx->point, ctx->normal, out});
  }
};

// A planet of radius 6000 with its sea 10 above, installed as the process's
// core for the test (the altitude reads the current planet).
class SampleLeaf : public ::testing::Test {
 protected:
  Core core;
  Core *saved = nullptr;
  void SetUp() override {
    saved = globalCore;
    globalCore = &core;
    core.SetSimplePlanet(6000.0, 10.0, 1);
  }
  void TearDown() override { globalCore = saved; }

  static FunContext At(const Vec3d &p, const Vec3d &normal = Vec3d()) {
    FunContext c;
    c.point = p;
    c.normal = normal;
    return c;
  }
  static double Double(Function &f, FunContext c) {
    double d;
    f.Eval(d, &c);
    return d;
  }
  static Vec3d Vector(Function &f, FunContext c) {
    Vec3d v;
    f.Eval(v, &c);
    return v;
  }
};

TEST_F(SampleLeaf, AltitudeIsAboveTheSea) {
  FAltitude f;
  const Vec3d dir = Vec3d(2, -1, 2).Normalized();
  EXPECT_NEAR(Double(f, At(dir * 6110.0)), 100.0, 1e-9);
  EXPECT_NEAR(Double(f, At(dir * 5000.0)), -1010.0, 1e-9);
  EXPECT_NEAR(Double(f, At(Vec3d())), -6010.0, 1e-9);
  core.SetSimplePlanet(7000.0, -20.0, 0);  // the sea level counts without a sea too
  EXPECT_NEAR(Double(f, At(dir * 7000.0)), 20.0, 1e-9);
}

TEST_F(SampleLeaf, LatitudeIsNorthPositive) {
  FLatitude f;
  struct Case {
    Vec3d p;
    double lat;
  } cases[] = {
      {{6000, 0, 0}, 0.0},
      {{0, 0, 6000}, kPi / 2},
      {{0, 0, -1}, -kPi / 2},
      {{1, 0, 1}, kPi / 4},
      {{0, -3, -std::sqrt(3.0)}, -kPi / 6},
      {{0, 0, 0}, 0.0},
  };
  for (const Case &c : cases) EXPECT_NEAR(Double(f, At(c.p)), c.lat, 1e-12) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST_F(SampleLeaf, SlopeIsOneLessTheNormalAlongTheUp) {
  FSlope f;
  const Vec3d p(0, 0, 6000);
  struct Case {
    Vec3d normal;
    double slope;
  } cases[] = {
      {{0, 0, 0}, 0.0},                                  // unknown
      {{0, 0, 1}, 0.0},                                  // flat
      {{0, 0, 7}, 0.0},                                  // not unit
      {{1, 0, 0}, 1.0},                                  // vertical
      {{std::sin(kPi / 3), 0, std::cos(kPi / 3)}, 0.5},  // 60 degrees
      {{0, -2 * std::sin(kPi / 4), 2 * std::cos(kPi / 4)}, 1 - std::cos(kPi / 4)},
  };
  for (const Case &c : cases) EXPECT_NEAR(Double(f, At(p, c.normal)), c.slope, 1e-12) << c.normal.x;
  EXPECT_EQ(Double(f, At(Vec3d(), Vec3d(0, 0, 1))), 0.0);  // no up at the centre
  // The up is the basis point's while it is set.
  FunContext c = At(p, Vec3d(1, 0, 0));
  c.basisPoint = Vec3d(5, 0, 0);
  c.basisPointSet = 1;
  EXPECT_NEAR(Double(f, c), 0.0, 1e-12);
}

TEST_F(SampleLeaf, SurfaceNormalOrTheUp) {
  FSurfaceNormal f;
  auto near = [](const Vec3d &a, const Vec3d &b) { return (a - b).Length() < 1e-15; };
  EXPECT_TRUE(near(Vector(f, At(Vec3d(0, 3, 4))), Vec3d(0, 0.6, 0.8)));
  EXPECT_TRUE(near(Vector(f, At(Vec3d(0, 3, 4), Vec3d(0, 0, 2))), Vec3d(0, 0, 1)));
  EXPECT_EQ(Vector(f, At(Vec3d())), Vec3d());
  FunContext c = At(Vec3d(0, 3, 4));
  c.basisPoint = Vec3d(-2, 0, 0);
  c.basisPointSet = 1;
  EXPECT_TRUE(near(Vector(f, c), Vec3d(-1, 0, 0)));
  // Other types as a Vec3d parameter converts.
  c = At(Vec3d(9, 9, 9), Vec3d(0.6, 0, 0.8));
  const Vec3d n = Vector(f, c);
  EXPECT_TRUE(near(n, Vec3d(0.6, 0, 0.8)));
  double d;
  Color col;
  ColorA ca;
  Vec4d v4;
  f.Eval(d, &c);
  f.Eval(col, &c);
  f.Eval(ca, &c);
  f.Eval(v4, &c);
  double wd;
  Color wcol;
  ColorA wca;
  Vec4d wv4;
  paramconv::Convert(n, wd);
  paramconv::Convert(n, wcol);
  paramconv::Convert(n, wca);
  paramconv::Convert(n, wv4);
  EXPECT_EQ(d, wd);
  EXPECT_EQ(col.r, wcol.r);
  EXPECT_EQ(col.g, wcol.g);
  EXPECT_EQ(col.b, wcol.b);
  EXPECT_EQ(ca.a, wca.a);
  EXPECT_EQ(v4, wv4);
}

// The scalar leaves derive their other types from the double, as every
// function does; a block gives what single samples give.
TEST_F(SampleLeaf, ScalarTypesAndBlocks) {
  FAltitude alt;
  FunContext c = At(Vec3d(0, 0, 6012.75));
  int i;
  Vec3d v;
  alt.Eval(i, &c);
  alt.Eval(v, &c);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(v, Vec3d(2.75, 2.75, 2.75));

  FSlope slope;
  FunContext block[3] = {At(Vec3d(0, 0, 1), Vec3d(1, 0, 0)), At(Vec3d(0, 0, 1), Vec3d(0, 0, 1)),
                         At(Vec3d(0, 0, 1), Vec3d(1, 0, 0))};
  block[2].active = 0;
  double out[3] = {9, 9, 9};
  slope.SIMDEval(out, block, 3, 1);
  EXPECT_NEAR(out[0], 1.0, 1e-12);
  EXPECT_NEAR(out[1], 0.0, 1e-12);
  EXPECT_EQ(out[2], 0.0);
}

// Each leaf's bound over a ball holds its values there: a table of leaves
// and components against regions at the equator, near the pole, reaching
// close to the centre, and around a basis point that replaces the point.
TEST_F(SampleLeaf, BoundsHoldTheLeavesValuesOverTheirRegions) {
  FSamplePosition position;
  FAltitude altitude;
  FLatitude latitude;
  FSlope slope;
  FSurfaceNormal normal;
  struct Leaf {
    const char *name;
    Function *f;
    int components;
  };
  const Leaf leaves[] = {{"position x", &position, 1}, {"position", &position, 3}, {"altitude", &altitude, 1},
                         {"latitude", &latitude, 1},   {"slope", &slope, 1},       {"normal", &normal, 3}};
  struct Where {
    const char *name;
    Vec3d centre;
    double radius;
    bool basis;
  };
  const Where regions[] = {{"equator", {6000, 0, 0}, 50, false},
                           {"near the pole", {10, -20, 6000}, 400, false},
                           {"reaching near the centre", {0, 3000, 3000}, 4000, false},
                           {"a basis point", {-100, 5900, 700}, 5, true}};
  for (const Leaf &leaf : leaves) {
    for (const Where &w : regions) {
      SCOPED_TRACE(std::string(leaf.name) + " at " + w.name);
      FunContext ctx = At(w.centre, Vec3d(0, 0.6, 0.8));
      if (w.basis) {
        ctx.point = Vec3d(1, 2, 3);
        ctx.basisPoint = w.centre;
        ctx.basisPointSet = 1;
      }
      ctx.dP = 1.0;
      const BoundSampler::Found f = BoundSampler::CheckNode(*leaf.f, ctx, w.radius, 1.0, 2.0, leaf.components);
      EXPECT_TRUE(f.Holds()) << f.first;
    }
  }
}

TEST_F(SampleLeaf, RegisteredAsBuiltIns) {
  core.Initialize(nullptr);
  struct Case {
    uint32_t id;
    const char *name;
  } cases[] = {{0x20030, "Sample Position"},
               {0x20031, "Altitude"},
               {0x20032, "Latitude"},
               {0x20033, "Slope"},
               {0x20034, "Surface Normal"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Plugin *p = core.GetElectrician().GetByID(c.id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Type(), OTYPE_FUNCTION);
    EXPECT_EQ(p->Description(), c.name);
    std::unique_ptr<Plugged> o(core.Create(c.id));
    ASSERT_NE(o, nullptr);
    auto *f = dynamic_cast<Function *>(o.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ClassName(), c.name);
    EXPECT_EQ(f->UniqueID(), c.id);
    EXPECT_EQ(f->Category(), "Leaf Nodes");
  }
}

// The renderer's normals reach the slope leaf: over the tilted terrain every
// shaded sample's slope is 1 - n . up of its normal, and away from the limb
// that is the slope of the surface there (at the pole 1 - cos(atan(kTilt))).
TEST_F(RenderTest, SlopeOfTheRenderersNormalsIsTheTerrains) {
  core.GetElectrician().Register(new RenderTestPlug<TiltTerrain, OTYPE_FUNCTION>);
  core.GetElectrician().Register(new RenderTestPlug<SlopeProbe, OTYPE_FUNCTION>);
  ASSERT_TRUE(ConnectGenerator(core.planet->params[Planet::kTerrainHeight], new TiltTerrain));
  ASSERT_TRUE(ConnectGenerator(core.planet->params[Planet::kSurfaceColor], new SlopeProbe));
  SlopeLog::Get().records.clear();
  const Result r = Render(Settings());
  ASSERT_TRUE(r.ok) << r.status;
  const std::vector<SlopeRecord> records = SlopeLog::Get().records;
  ASSERT_GT(records.size(), 200u);
  double worst = 0;
  int nearPole = 0;
  for (const SlopeRecord &rec : records) {
    const Vec3d up = rec.point.Normalized();
    ASSERT_GT(rec.normal.Length(), 0.0);
    EXPECT_NEAR(rec.slope, 1.0 - rec.normal.Normalized().Dot(up), 1e-12);
    // The surface |q| = R + kTilt R q.x / |q|: its gradient has 1 along the up.
    const double g = kTilt * kR / rec.point.Length();
    const double expected = 1.0 - 1.0 / std::sqrt(1.0 + g * g * (1.0 - up.x * up.x));
    // Grazing samples at the limb are left out: there the normal is taken
    // across the silhouette.
    const Vec3d toEye = (core.camera->GetPosition() - rec.point).Normalized();
    if (up.Dot(toEye) > 0.3) worst = std::max(worst, std::fabs(rec.slope - expected));
    if (up.z > 0.995) {
      ++nearPole;
      EXPECT_NEAR(rec.slope, 1.0 - std::cos(std::atan(kTilt)), 0.005);
    }
  }
  EXPECT_LT(worst, 0.01);
  EXPECT_GT(nearPole, 0);
}

}  // namespace
