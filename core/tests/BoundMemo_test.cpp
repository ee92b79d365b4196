// Within one bound query a node shared by two branches of a graph is
// bounded once, and again wherever its inputs' region differs.
#include "BoundMemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Function.h"
#include "SParam.h"

namespace {

// 2 + 3 x of the position within the region's ball (radius r around
// centre c): [2 + 3 (c.x - r), 2 + 3 (c.x + r)], rate 3; counting its
// bounds.
class Line : public Function {
 public:
  uint32_t UniqueID() override { return 0x7E3201; }
  std::string ClassName() override { return "Bound Memo Line"; }
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) override { out = 2.0 + 3.0 * ctx->point.x; }
  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    ++bounds;
    const double x = region.ctx->point.x, r = region.radius;
    out = ValueBound::Scalar(2.0 + 3.0 * x, {2.0 + 3.0 * (x - r), 2.0 + 3.0 * (x + r), 3.0, 0.0}).As(components);
  }
  int bounds = 0;
};

// in 1 + in 2, the second input read with the point moved by `shift` in x
// and in `second` components (its first taken).
class Sum : public Function {
 public:
  Sum() {
    SetParamCount(2);
    params[0] = new SParam<double>(this, 0.0);
    params[1] = new SParam<double>(this, 0.0);
  }
  uint32_t UniqueID() override { return 0x7E3202; }
  std::string ClassName() override { return "Bound Memo Sum"; }
  using Function::Eval;
  void Eval(double &out, FunContext *) override { out = 0.0; }
  void Bound(const BoundRegion &region, int components, ValueBound &out) override {
    ValueBound a, b;
    ParamBound(params[0], region, 1, a);
    region.ctx->point.x += shift;
    ParamBound(params[1], region, second, b);
    region.ctx->point.x -= shift;
    out = ValueBound::Scalar(a.value[0] + b.value[0], a.Component(0) + b.Component(0)).As(components);
  }
  double shift = 0.0;
  int second = 1;
};

TEST(BoundMemo, ASharedNodeIsBoundOncePerRegionAndAgainWhereItsRegionDiffers) {
  struct Case {
    const char *what;
    double shift;
    int second;
    int boundsWithMemo;
  };
  const Case cases[] = {
      {"both inputs over the same region", 0.0, 1, 1},
      {"the second input over a ball moved along", 10.0, 1, 2},
      {"the second input asked as a vector", 0.0, 3, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Line line;
    Sum sum;
    ASSERT_TRUE(sum.params[0]->SetFunction(&line));
    ASSERT_TRUE(sum.params[1]->SetFunction(&line));
    sum.shift = c.shift;
    sum.second = c.second;
    FunContext ctx;
    ctx.point = Vec3d(1.5, -2.0, 4.0);
    ctx.dP = 0.1;
    BoundRegion region;
    region.ctx = &ctx;
    region.radius = 0.5;
    region.spacingLo = region.spacingHi = 0.1;

    ValueBound alone, memoised;
    sum.Bound(region, 1, alone);
    EXPECT_EQ(line.bounds, 2);
    BoundMemo memo;
    region.memo = &memo;
    line.bounds = 0;
    sum.Bound(region, 1, memoised);
    EXPECT_EQ(line.bounds, c.boundsWithMemo);

    // 2 (2 + 3 x) + 3 shift around x, 6 per metre of x either way; a number
    // asked as a vector of n repeats it, sqrt(n) times as fast as a vector,
    // and its component is taken at the vector's rate.
    const double x = ctx.point.x, r = region.radius, mid = 4.0 + 6.0 * x + 3.0 * c.shift;
    const double rate = 3.0 + 3.0 * std::sqrt(c.second);
    for (const ValueBound *v : {&alone, &memoised}) {
      EXPECT_DOUBLE_EQ(v->value[0], mid);
      EXPECT_DOUBLE_EQ(v->lo[0], mid - 6.0 * r);
      EXPECT_DOUBLE_EQ(v->hi[0], mid + 6.0 * r);
      EXPECT_DOUBLE_EQ(v->rate, rate);
    }
    EXPECT_EQ(ctx.point.x, x);
    sum.params[0]->SetFunction(nullptr);
    sum.params[1]->SetFunction(nullptr);
  }
}

// Another ball, another spacing or another node is another region; a full
// memo keeps nothing more and still answers what it kept.
TEST(BoundMemo, KeepsEachRegionApartAndNothingPastItsRoom) {
  Line a, b;
  FunContext ctx;
  ctx.point = Vec3d(1, 2, 3);
  ctx.dP = 0.5;
  BoundRegion region;
  region.ctx = &ctx;
  region.radius = 2.0;
  region.spacingLo = 0.25;
  region.spacingHi = 1.0;
  BoundMemo memo;
  const double kept[1] = {7.0};
  memo.Keep(&a, region, 1, ValueBound::Constant(kept, 1));
  ASSERT_NE(memo.Find(&a, region, 1), nullptr);
  EXPECT_EQ(memo.Find(&a, region, 1)->value[0], 7.0);
  EXPECT_EQ(memo.Find(&b, region, 1), nullptr);
  EXPECT_EQ(memo.Find(&a, region, 2), nullptr);
  struct Change {
    const char *what;
    void (*apply)(BoundRegion &r, FunContext &c);
  };
  const Change changes[] = {
      {"another centre", [](BoundRegion &, FunContext &c) { c.point.y += 1e-9; }},
      {"a basis point standing in for it",
       [](BoundRegion &, FunContext &c) {
         c.basisPoint = Vec3d(5, 5, 5);
         c.basisPointSet = 1;
       }},
      {"another centre spacing", [](BoundRegion &, FunContext &c) { c.dP = 0.75; }},
      {"another radius", [](BoundRegion &r, FunContext &) { r.radius = 3.0; }},
      {"another least spacing", [](BoundRegion &r, FunContext &) { r.spacingLo = 0.125; }},
      {"another greatest spacing", [](BoundRegion &r, FunContext &) { r.spacingHi = 2.0; }},
  };
  for (const Change &c : changes) {
    SCOPED_TRACE(c.what);
    BoundRegion r = region;
    FunContext moved = ctx;
    r.ctx = &moved;
    c.apply(r, moved);
    EXPECT_EQ(memo.Find(&a, r, 1), nullptr);
  }
  // Fill it with other nodes' bounds: past its room it keeps no more.
  std::vector<Line> others(40);
  for (Line &o : others) memo.Keep(&o, region, 1, ValueBound::Constant(kept, 1));
  EXPECT_NE(memo.Find(&a, region, 1), nullptr);
  EXPECT_NE(memo.Find(&others.front(), region, 1), nullptr);
  EXPECT_EQ(memo.Find(&others.back(), region, 1), nullptr);
}

}  // namespace
