// The march's terrain heights, one block for all its rays, are each sample's
// own: a ray marched alone meets the terrain where it does among others. The
// tiles' cones let rays start near the terrain and pass none that a fine
// march finds; the eye's own sample has a spacing; a hit lies on the
// terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Core.h"
#include "Function.h"
#include "Planet.h"
#include "render/TerrainMarch.h"

namespace {

constexpr double kR = 1.0e6, kRelief = 200.0;

// Hills whose height also follows the sample spacing, as a fractal's octave
// count does. Its block measures the spacing among the block's points, as a
// fractal's block does, and takes the context's own where it finds none.
class SpacingTerrain : public Function {
 public:
  uint32_t UniqueID() override { return 0x7E2101; }
  std::string ClassName() override { return "Spacing Terrain"; }
  static double Height(const Vec3d &p, double spacing) {
    return kRelief * std::sin(p.x / 3000.0) * std::cos(p.y / 2000.0) + 0.05 * spacing;
  }
  void Eval(double &out, FunContext *ctx) override { out = Height(ctx->point, ctx->dP); }
  // The hills' gradient is at most kRelief sqrt(1/3000^2 + 1/2000^2); the
  // spacing adds 0.05 per metre of it.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    const Bounded b{-kRelief + 0.05 * region.spacingLo, kRelief + 0.05 * region.spacingHi,
                    kRelief * std::hypot(1 / 3000.0, 1 / 2000.0), 0.05 * (region.spacingHi - region.spacingLo)};
    out = components == 1 ? ValueBound::Scalar(Height(region.ctx->point, region.ctx->dP), b) : ValueBound();
  }
  void SIMDEval(double *out, FunContext *ctx, int nx, int ny) override {
    std::vector<Vec4d> at(static_cast<size_t>(nx) * ny);
    for (size_t k = 0; k < at.size(); ++k) at[k] = Vec4d(ctx[k].point.x, ctx[k].point.y, ctx[k].point.z, 0.0);
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int k = j * nx + i;
        if (!ctx[k].active) {
          out[k] = 0.0;
          continue;
        }
        double s = FunContext::FindBestdP(i, nx, j, ny, at.data(), ctx);
        if (s == 0.0) s = ctx[k].dP;
        out[k] = Height(ctx[k].point, s);
      }
  }
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class TerrainMarchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = globalCore;
    globalCore = &core;
    core.SetSimplePlanet(kR, 0.0, 0);
    ASSERT_TRUE(core.planet->params[Planet::kTerrainHeight]->SetFunction(new SpacingTerrain));
    march.core = &core;
    march.shell.inner = kR - 2.0 * kRelief;
    march.shell.outer = kR + 2.0 * kRelief;
    march.footprint = 0.002;
    march.diceScale = 0.5;
    march.threshold = 1.5;
    march.base = core.defaultContext;
  }
  void TearDown() override { globalCore = saved_; }
  Core core;
  TerrainMarch march;
  Core *saved_ = nullptr;
};

TEST_F(TerrainMarchTest, TheHeightsOfABlockAreThoseOfEachSampleAlone) {
  // Points of rays at very different distances, one of them finished.
  struct Sample {
    Vec3d point;
    double spacing;
    unsigned char active;
  };
  const Sample table[] = {
      {{1000, 0, kR}, 4.0, 1},     {{1200, 30, kR + 50}, 40.0, 1}, {{9000, -400, kR - 20}, 400.0, 1},
      {{1010, 5, kR + 1}, 4.5, 1}, {{0, 0, kR + 300}, 0.0, 0},     {{25000, 800, kR}, 1000.0, 1},
  };
  std::vector<Vec3d> points;
  std::vector<double> spacing;
  std::vector<unsigned char> active;
  for (const Sample &s : table) {
    points.push_back(s.point);
    spacing.push_back(s.spacing);
    active.push_back(s.active);
  }
  double out[6];
  march.Heights(3, 2, points.data(), spacing.data(), active.data(), out);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    if (!table[k].active) continue;
    EXPECT_TRUE(SameBits(out[k], core.PlanetHeight(table[k].point, table[k].spacing)))
        << out[k] << " vs " << core.PlanetHeight(table[k].point, table[k].spacing);
  }
  EXPECT_EQ(march.evaluations, 5u);
  // The core's block leaves no mark in the caller's contexts.
  std::vector<FunContext> ctx(6, core.defaultContext);
  for (int k = 0; k < 6; ++k) {
    ctx[k].point = table[k].point;
    ctx[k].dP = table[k].spacing;
    ctx[k].active = table[k].active;
  }
  core.PlanetHeights(ctx.data(), 3, 2, out);
  for (const FunContext &c : ctx) EXPECT_EQ(c.ownSpacing, 0);
  EXPECT_TRUE(SameBits(out[5], core.PlanetHeight(table[5].point, table[5].spacing)));
}

TEST_F(TerrainMarchTest, ARayMarchedAloneMeetsTheTerrainWhereItDoesInItsBlock) {
  // From 300 m up over the hills, towards the horizon and a little above it.
  constexpr int kW = 24, kH = 16;
  const Vec3d eye(0, 0, kR + 300.0);
  std::vector<Vec3d> dir(kW * kH);
  std::vector<double> limit(kW * kH, HUGE_VAL), t(kW * kH), h(kW * kH);
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i) {
      const double az = -0.4 + 0.8 * i / (kW - 1), el = -0.3 + 0.35 * j / (kH - 1);
      dir[j * kW + i] = Vec3d(std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el));
    }
  march.March(kW, kH, eye, dir.data(), limit.data(), t.data(), h.data());
  int hits = 0, misses = 0;
  for (int k = 0; k < kW * kH; ++k) {
    double alone, aloneHeight;
    march.March(1, 1, eye, &dir[k], &limit[k], &alone, &aloneHeight);
    EXPECT_TRUE(SameBits(alone, t[k]) && SameBits(aloneHeight, h[k]))
        << "ray " << k % kW << "," << k / kW << ": alone " << alone << " in the block " << t[k];
    (t[k] >= 0.0 ? hits : misses) += 1;
  }
  EXPECT_GT(hits, kW * kH / 2);
  EXPECT_GT(misses, 0);
}

// Counts what the graph is handed: samples in all, and inactive ones among them.
class CountingTerrain : public SpacingTerrain {
 public:
  void SIMDEval(double *out, FunContext *ctx, int nx, int ny) override {
    ++blocks;
    for (int k = 0; k < nx * ny; ++k) (ctx[k].active ? active : inactive) += 1;
    SpacingTerrain::SIMDEval(out, ctx, nx, ny);
  }
  int blocks = 0, active = 0, inactive = 0;
};

TEST_F(TerrainMarchTest, OnlyTheActiveSamplesOfABlockReachTheGraph) {
  auto *terrain = new CountingTerrain;
  ASSERT_TRUE(core.planet->params[Planet::kTerrainHeight]->SetFunction(terrain));
  // Which samples of a 4 x 3 block are active, case by case.
  const char *const cases[] = {"111111111111", "100000000001", "000000100000", "000000000000", "011011011011"};
  for (const char *pattern : cases) {
    SCOPED_TRACE(pattern);
    std::vector<Vec3d> points;
    std::vector<double> spacing;
    std::vector<unsigned char> active;
    int want = 0;
    for (int k = 0; k < 12; ++k) {
      points.emplace_back(900.0 * k, 40.0 * k - 200.0, kR + 10.0 * k);
      spacing.push_back(2.0 + k);
      active.push_back(pattern[k] == '1');
      want += pattern[k] == '1';
    }
    terrain->blocks = terrain->active = terrain->inactive = 0;
    march.evaluations = 0;
    double out[12];
    march.Heights(4, 3, points.data(), spacing.data(), active.data(), out);
    EXPECT_EQ(terrain->active, want);
    EXPECT_EQ(terrain->inactive, 0);
    EXPECT_EQ(terrain->blocks, want ? 1 : 0);
    EXPECT_EQ(march.evaluations, static_cast<uint64_t>(want));
    for (int k = 0; k < 12; ++k) {
      SCOPED_TRACE(k);
      const double expect = active[k] ? core.PlanetHeight(points[k], spacing[k]) : kR;
      EXPECT_TRUE(SameBits(out[k], expect)) << out[k] << " vs " << expect;
    }
  }
}

// Low hills at the radius with a ridge across the x axis: kRidgeHeight at x
// = kRidgeAt, falling kRidgeSlope per metre to either side (within the rise
// the march allows). Sampled with no spacing at all it lies far below, as a
// fractal with unbounded octaves does.
constexpr double kRidgeAt = 2500.0, kRidgeHeight = 100.0, kRidgeSlope = 2.0, kUnbounded = -5000.0;
class RidgeTerrain : public Function {
 public:
  uint32_t UniqueID() override { return 0x7E2102; }
  std::string ClassName() override { return "Ridge Terrain"; }
  static double Height(const Vec3d &p) {
    return kR + std::max(0.0, kRidgeHeight - kRidgeSlope * std::fabs(p.x - kRidgeAt)) +
           0.1 * kRelief * std::sin(p.x / 300.0) * std::cos(p.y / 400.0);
  }
  void Eval(double &out, FunContext *ctx) override { out = ctx->dP > 0.0 ? Height(ctx->point) - kR : kUnbounded; }
  // The ridge's slope and the hills' steepest gradient; at no spacing, only
  // the depth below.
  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    const double hills = 0.1 * kRelief;
    Bounded b{-hills, kRidgeHeight + hills, kRidgeSlope + hills * std::hypot(1 / 300.0, 1 / 400.0), 0.0};
    if (!(region.spacingLo > 0.0)) b = Hull(b, Bounded::Exactly(kUnbounded));
    double centre;
    Eval(centre, region.ctx);
    out = components == 1 ? ValueBound::Scalar(centre, b) : ValueBound();
  }
};

class TerrainMarchRidgeTest : public TerrainMarchTest {
 protected:
  void SetUp() override {
    TerrainMarchTest::SetUp();
    ASSERT_TRUE(core.planet->params[Planet::kTerrainHeight]->SetFunction(new RidgeTerrain));
  }
  // Where the ray first lies under the terrain, by steps of a quarter of the
  // spacing; run: how far it stays under.
  double FineHit(const Vec3d &o, const Vec3d &d, double &run) {
    double start, end;
    bool inside;
    run = 0.0;
    if (!march.Segment(o, d, HUGE_VAL, start, end, inside)) return -1.0;
    auto step = [&](double t) { return std::max(0.25 * march.Spacing(t), 1e-4); };
    for (double t = start; t <= end; t += step(t)) {
      const Vec3d p = o + d * t;
      if (p.Length() > core.PlanetHeight(p, march.Spacing(t))) continue;
      for (double u = t; u <= end; u += step(u))
        if ((o + d * u).Length() > core.PlanetHeight(o + d * u, march.Spacing(u))) return run = u - t, t;
      return run = end - t, t;
    }
    return -1.0;
  }
  // Rays from the eye heading +x, as a bucket's are, half a footprint
  // apart, from el radians above the horizon (negative: below) upwards.
  std::vector<Vec3d> Fan(int nx, int ny, double el0) const {
    std::vector<Vec3d> dir;
    const double apart = 0.5 * march.footprint;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const double az = apart * (i - 0.5 * (nx - 1)), el = el0 + apart * j;
        dir.emplace_back(std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el));
      }
    return dir;
  }
  // The eye over the plain, x towards the ridge, z up.
  const Vec3d eye{0, 0, kR + 100.0};
};

TEST_F(TerrainMarchRidgeTest, TheEyesOwnSampleHasASpacing) {
  EXPECT_GT(march.Spacing(0.0), 0.0);
  // Level from 100 m up: the ridge is in the way. Sampled without a
  // spacing, the first step would leap it.
  const Vec3d d(1, 0, 0);
  const double limit = HUGE_VAL;
  double t = -1.0, h = 0.0, run = 0.0;
  march.March(1, 1, eye, &d, &limit, &t, &h);
  const double ref = FineHit(eye, d, run);
  ASSERT_GT(ref, 0.0);
  EXPECT_LT(ref, kRidgeAt);
  EXPECT_NEAR(t, ref, march.Spacing(ref));
}

TEST_F(TerrainMarchRidgeTest, TiledRaysPassNoTerrainThatAFineMarchFindsAndSpendLess) {
  constexpr int kW = 40, kH = 40;
  const std::vector<Vec3d> dir = Fan(kW, kH, -0.03);  // the plain, the ridge and over it
  const std::vector<double> limit(dir.size(), HUGE_VAL);
  std::vector<double> tiled(dir.size()), plain(dir.size()), h(dir.size());
  march.MarchTiled(kW, kH, eye, dir.data(), limit.data(), tiled.data(), h.data());
  const uint64_t tiledCost = march.evaluations;
  march.evaluations = 0;
  march.March(kW, kH, eye, dir.data(), limit.data(), plain.data(), h.data());
  const uint64_t plainCost = march.evaluations;
  int hits = 0, misses = 0;
  for (size_t k = 0; k < dir.size(); k += 13) {
    double run;
    const double ref = FineHit(eye, dir[k], run);
    SCOPED_TRACE(testing::Message() << "ray " << k % kW << "," << k / kW << " fine hit " << ref << " run " << run);
    if (ref < 0.0) {
      ++misses;
      EXPECT_LT(tiled[k], 0.0);
      continue;
    }
    if (run < 1.5 * march.Spacing(ref)) continue;  // below what steps of a spacing resolve
    ++hits;
    EXPECT_GE(tiled[k], ref - march.Spacing(ref));
    EXPECT_LE(tiled[k], ref + run);
    // The rays of both marches end where the terrain is met along them.
    EXPECT_NEAR(tiled[k], plain[k], 0.1 * march.Spacing(ref));
  }
  EXPECT_GT(hits, 40);
  EXPECT_GT(misses, 10);
  // The rays step only near the surface: a third fewer samples at least.
  EXPECT_LT(3 * tiledCost, 2 * plainCost) << tiledCost << " vs " << plainCost;
}

TEST_F(TerrainMarchRidgeTest, ARayStartedUnderTheTerrainMarchesAgainFromTheShell) {
  const Vec3d d = Vec3d(1, 0, -0.02).Normalized();
  const double limit = HUGE_VAL;
  double t = -1.0, h = 0.0;
  march.March(1, 1, eye, &d, &limit, &t, &h);
  ASSERT_GT(t, 0.0);
  struct Case {
    double from;
    const char *what;
  };
  const Case table[] = {{0.5 * t, "half way"}, {t + 2.0, "just under the surface"}, {t + 30.0, "deep under it"}};
  const uint64_t alone = march.evaluations;
  for (const Case &c : table) {
    SCOPED_TRACE(c.what);
    march.evaluations = 0;
    double again = -1.0, h2 = 0.0;
    march.March(1, 1, eye, &d, &limit, &again, &h2, &c.from);
    EXPECT_NEAR(again, t, 0.05 * march.Spacing(t));
    if (c.from < t) {
      EXPECT_LT(march.evaluations, alone);  // the stretch before was not marched
    }
  }
}

TEST_F(TerrainMarchRidgeTest, AConeStopsBeforeItsLowestRayMeetsTheTerrain) {
  // 4 x 4 rays at a time towards the plain, the ridge and high over it.
  for (double el : {-0.03, -0.005, 0.05}) {
    SCOPED_TRACE(el);
    const std::vector<Vec3d> rays = Fan(4, 4, el);
    Vec3d sum(0, 0, 0);
    for (const Vec3d &r : rays) sum = sum + r;
    const Vec3d axis = sum.Normalized();
    double spread = 0.0, first = HUGE_VAL, end = 0.0;
    for (const Vec3d &r : rays) {
      spread = std::max(spread, (r - axis).Length());
      double run, start, e;
      bool inside;
      ASSERT_TRUE(march.Segment(eye, r, HUGE_VAL, start, e, inside));
      end = std::max(end, e);
      const double ref = FineHit(eye, r, run);
      if (ref >= 0.0) first = std::min(first, ref);
    }
    const double from = 0.0;
    double clear = -1.0;
    march.MarchCones(1, eye, &axis, &spread, &from, &end, &clear);
    if (first == HUGE_VAL) {
      EXPECT_EQ(clear, end);  // above the terrain all the way out of the shell
    } else {
      EXPECT_LT(clear, first);
      EXPECT_GT(clear, 0.5 * first);  // most of the way there
    }
  }
}

TEST_F(TerrainMarchRidgeTest, AHitLiesOnTheTerrainWhereTheRayMeetsIt) {
  const std::vector<Vec3d> dir = Fan(8, 8, -0.03);
  const std::vector<double> limit(dir.size(), HUGE_VAL);
  std::vector<double> t(dir.size()), h(dir.size());
  march.MarchTiled(8, 8, eye, dir.data(), limit.data(), t.data(), h.data());
  for (size_t k = 0; k < dir.size(); ++k) {
    ASSERT_GT(t[k], 0.0);
    const Vec3d p = eye + dir[k] * t[k];
    // The bracket closes to a spacing over the threshold; the hit within it
    // is where the ray meets the terrain, far closer than that.
    const double tolerance = march.Spacing(t[k]) / march.threshold;
    EXPECT_EQ(h[k], core.PlanetHeight(p, march.Spacing(t[k])));
    EXPECT_LT(std::fabs(p.Length() - h[k]), 0.02 * tolerance) << "ray " << k;
  }
}

}  // namespace

// The grid the steps end on is the one the spacing lays from 0, a spacing at
// a time: walked point by point for spacings that are fixed, that grow with
// distance from the finest spacing on, and that grow from a fixed part.
TEST(TerrainMarchGridTest, TheGridIsTheOneTheSpacingLaysFromZero) {
  struct Case {
    double fixed, footprint, dice, far;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.1, 50.0},    // the finest spacing everywhere
      {2.0, 0.0, 0.1, 1e5},     // a fixed spacing
      {0.0, 0.002, 0.5, 1e6},   // growing from the finest spacing after its first step
      {0.0, 1e-5, 1.0, 1e3},    // a hundred steps of the finest spacing first
      {0.5, 0.001, 0.1, 1e6},   // growing from a fixed part past the finest spacing
      {1e-4, 3e-4, 0.25, 1e5},  // a fixed part below the finest spacing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "fixed " << c.fixed << " footprint " << c.footprint << " dice " << c.dice);
    TerrainMarch m;
    m.fixedSpacing = c.fixed;
    m.footprint = c.footprint;
    m.diceScale = c.dice;
    double t = 0.0;
    int checked = 0;
    for (int k = 0; k < 300000 && t < c.far; ++k) {
      const double next = t + m.Spacing(t);
      // The walk's own rounding grows with its steps; a millionth of a
      // spacing is far beyond it and far below anything a step decides.
      const double tol = 1e-6 * m.Spacing(t);
      const double mid = 0.5 * (t + next);
      EXPECT_NEAR(m.GridAtMost(mid), t, tol) << "step " << k;
      EXPECT_NEAR(m.GridAfter(mid), next, tol) << "step " << k;
      // The grid's own point: it is its own last point at most, the next
      // one is past it.
      const double p = m.GridAtMost(mid);
      EXPECT_EQ(m.GridAtMost(p), p) << "step " << k;
      EXPECT_NEAR(m.GridAfter(p), next, tol) << "step " << k;
      EXPECT_GT(m.GridAfter(p), p) << "step " << k;
      t = next;
      ++checked;
    }
    EXPECT_GE(checked, 100);
  }
}

// Between its points, whatever t: the last point at most t and the first
// past it bracket t and lie one spacing apart.
TEST(TerrainMarchGridTest, EveryDistanceLiesBetweenTwoPointsOneSpacingApart) {
  TerrainMarch m;
  m.fixedSpacing = 0.02;
  m.footprint = 7e-4;
  m.diceScale = 0.3;
  uint64_t seed = 12345;
  for (int k = 0; k < 10000; ++k) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const double t = std::ldexp(static_cast<double>(seed >> 11), -53) * std::pow(10.0, 1 + (k % 7));
    const double lo = m.GridAtMost(t), hi = m.GridAfter(t);
    ASSERT_LE(lo, t);
    ASSERT_GT(hi, t);
    EXPECT_NEAR(hi - lo, m.Spacing(lo), 1e-6 * m.Spacing(lo)) << "t " << t;
  }
  EXPECT_EQ(m.GridAtMost(0.0), 0.0);
  EXPECT_NEAR(m.GridAfter(0.0), m.Spacing(0.0), 1e-6 * m.Spacing(0.0));
}
