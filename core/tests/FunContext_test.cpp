#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "FunContext.h"

namespace {

TEST(FunContext, IsAPlainCopyableRecord) {
  EXPECT_TRUE(std::is_trivially_copyable<FunContext>::value);
  FunContext a;
  EXPECT_EQ(a.active, 1);
  EXPECT_EQ(a.basisPointSet, 0);
  EXPECT_EQ(a.normal, Vec3d(0, 0, 0));  // unknown until a driver sets it
  a.normal = Vec3d(0, 0, 1);
  a.StartSample();  // drivers fill the sample in, then start it
  EXPECT_EQ(a.normal, Vec3d(0, 0, 1));
  a.point = Vec3d(FunContext::kMiss, FunContext::kMiss, FunContext::kMiss);
  FunContext b = a;
  EXPECT_TRUE(b.IsMiss());
  b.point.z = 0;
  EXPECT_FALSE(b.IsMiss());
}

// A 4 x 3 grid with spacing 0.5 along x and 2 along y.
template <class P>
std::vector<P> Grid(P (*make)(double, double)) {
  std::vector<P> pts;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i) pts.push_back(make(i * 0.5, j * 2.0));
  return pts;
}

Vec2d Make2(double x, double y) { return {x, y}; }
Vec4d Make4(double x, double y) { return {x, y, x * 0.0, 3.0}; }

TEST(FunContext, BestdPIsTheNearestActiveNeighbour) {
  std::vector<Vec2d> pts = Grid(Make2);
  std::vector<FunContext> ctx(pts.size());
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(1, 4, 1, 3, pts.data(), ctx.data()), 0.5);
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(0, 4, 0, 3, pts.data(), ctx.data()), 0.5);  // corner
  // Both x neighbours of (1, 1) inactive: the y neighbour is the nearest left.
  ctx[1 * 4 + 0].active = 0;
  ctx[1 * 4 + 2].active = 0;
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(1, 4, 1, 3, pts.data(), ctx.data()), 2.0);
  // No active neighbour at all.
  for (FunContext &c : ctx) c.active = 0;
  EXPECT_EQ(FunContext::FindBestdP(1, 4, 1, 3, pts.data(), ctx.data()), 0.0);
}

TEST(FunContext, BestdPWithFourDimensionalPositions) {
  std::vector<Vec4d> pts = Grid(Make4);
  std::vector<FunContext> ctx(pts.size());
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(3, 4, 2, 3, pts.data(), ctx.data()), 0.5);
  // The fourth coordinate counts: move one neighbour away in w only.
  pts[2 * 4 + 2].w += 1.0;
  ctx[1 * 4 + 3].active = 0;
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(3, 4, 2, 3, pts.data(), ctx.data()), std::sqrt(1.25));
}

TEST(FunContext, BestdPOfDegenerateBlocks) {
  std::vector<Vec2d> one = {{1, 1}};
  std::vector<FunContext> ctx(1);
  EXPECT_EQ(FunContext::FindBestdP(0, 1, 0, 1, one.data(), ctx.data()), 0.0);
  std::vector<Vec2d> same(4, Vec2d(2, 2));
  std::vector<FunContext> ctx4(4);
  EXPECT_EQ(FunContext::FindBestdP(0, 2, 0, 2, same.data(), ctx4.data()), 0.0);  // coincident: unknown
  EXPECT_EQ(FunContext::FindBestdP(5, 2, 0, 2, same.data(), ctx4.data()), 0.0);  // outside the block
  // One row: only the x neighbours exist.
  std::vector<Vec2d> row = {{0, 0}, {0.25, 0}, {1, 0}};
  std::vector<FunContext> ctx3(3);
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(1, 3, 0, 1, row.data(), ctx3.data()), 0.25);
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(2, 3, 0, 1, row.data(), ctx3.data()), 0.75);
}

TEST(FunContext, BestdPOfASampleThatCarriesItsOwnSpacingIsZero) {
  std::vector<Vec2d> pts = Grid(Make2);
  std::vector<FunContext> ctx(pts.size());
  ctx[1 * 4 + 1].ownSpacing = 1;
  ctx[1 * 4 + 1].dP = 7.0;
  EXPECT_EQ(FunContext::FindBestdP(1, 4, 1, 3, pts.data(), ctx.data()), 0.0);  // the caller takes dP
  // Its neighbours still measure their spacing to it.
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(1, 4, 0, 3, pts.data(), ctx.data()), 0.5);
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(1, 4, 2, 3, pts.data(), ctx.data()), 0.5);
  ctx[1 * 4 + 0].active = ctx[1 * 4 + 2].active = 0;
  EXPECT_DOUBLE_EQ(FunContext::FindBestdP(0, 4, 1, 3, pts.data(), ctx.data()), 0.5);
  std::vector<Vec4d> pts4 = Grid(Make4);
  EXPECT_EQ(FunContext::FindBestdP(1, 4, 1, 3, pts4.data(), ctx.data()), 0.0);
  FunContext fresh;
  EXPECT_EQ(fresh.ownSpacing, 0);
}

}  // namespace
