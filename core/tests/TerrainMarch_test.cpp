// The march's terrain heights, one block for all its rays, are each sample's
// own: a ray marched alone meets the terrain where it does among others.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
      {{1000, 0, kR}, 4.0, 1},      {{1200, 30, kR + 50}, 40.0, 1}, {{9000, -400, kR - 20}, 400.0, 1},
      {{1010, 5, kR + 1}, 4.5, 1},  {{0, 0, kR + 300}, 0.0, 0},     {{25000, 800, kR}, 1000.0, 1},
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

}  // namespace
