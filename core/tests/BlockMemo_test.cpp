// A node shared by two branches of a graph is evaluated once per block read,
// and only while its block's contexts are the same.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BlockMemo.h"
#include "Core.h"
#include "SParam.h"

namespace {

// What a node may hold in a sub-plug, as a fractal holds its basis.
class Basis : public ParamObj {
 public:
  uint32_t UniqueID() override { return 0x7E3104; }
  std::string ClassName() override { return "Memo Basis"; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
};

// x of the position plus the time, counting its block evaluations; with a
// basis in its sub-plug (which it does not read) unless made bare. With
// `ages` set, every evaluation also moves the contexts' time on, so it
// changes its block.
class Leaf : public Function {
 public:
  explicit Leaf(bool bare = false) {
    numSubPlugs = 1;
    subPlugs = new ParamObj *[1]();
    subPlugNames = new std::string[1]{"Basis"};
    if (!bare) SetSubPlug(0, &basis_);
  }
  ~Leaf() override { SetSubPlug(0, nullptr); }
  uint32_t UniqueID() override { return 0x7E3101; }
  std::string ClassName() override { return "Memo Leaf"; }
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) override { out = ctx->point.x + ctx->time; }
  void Eval(Vec3d &out, FunContext *ctx) override { out = Vec3d(ctx->point.x, -1, ctx->time); }
  using Function::SIMDEval;
  void SIMDEval(double *out, FunContext *ctx, int nx, int ny) override {
    ++blocks;
    Function::SIMDEval(out, ctx, nx, ny);
    if (ages)
      for (int k = 0; k < nx * ny; ++k) ctx[k].time += 1.0;
  }
  void SIMDEval(Vec3d *out, FunContext *ctx, int nx, int ny) override {
    ++blocks;
    Function::SIMDEval(out, ctx, nx, ny);
  }
  int blocks = 0;
  bool ages = false;

 private:
  Basis basis_;
};

// in 1 + in 2 (doubles), or in 1's x + in 2's z read as vectors; with
// `shift` the second input is read with the points moved by 10 in x, and
// the points put back afterwards; with `rewinds` the contexts' times are put
// back as they were before the second input is read.
class Sum : public Function {
 public:
  Sum() {
    SetParamCount(2);
    params[0] = new SParam<double>(this, 0.0);
    params[1] = new SParam<double>(this, 0.0);
  }
  uint32_t UniqueID() override { return 0x7E3102; }
  std::string ClassName() override { return "Memo Sum"; }
  using Function::Eval;
  void Eval(double &out, FunContext *ctx) override {
    out = params[0]->GetDouble(ctx);
    if (shift) ctx->point.x += 10;
    out += vectors ? params[1]->GetVec3d(ctx).z : params[1]->GetDouble(ctx);
    if (shift) ctx->point.x -= 10;
  }
  using Function::SIMDEval;
  void SIMDEval(double *out, FunContext *ctx, int nx, int ny) override {
    const int n = nx * ny;
    std::vector<double> b(static_cast<size_t>(n));
    std::vector<Vec3d> v(static_cast<size_t>(n));
    std::vector<double> times(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) times[k] = ctx[k].time;
    params[0]->SIMDGetDouble(out, ctx, nx, ny);
    if (rewinds)
      for (int k = 0; k < n; ++k) ctx[k].time = times[k];
    if (shift)
      for (int k = 0; k < n; ++k) ctx[k].point.x += 10;
    if (vectors) {
      params[1]->SIMDGetVec3d(v.data(), ctx, nx, ny);
      for (int k = 0; k < n; ++k) b[k] = v[k].z;
    } else {
      params[1]->SIMDGetDouble(b.data(), ctx, nx, ny);
    }
    if (shift)
      for (int k = 0; k < n; ++k) ctx[k].point.x -= 10;
    for (int k = 0; k < n; ++k) out[k] += b[k];
  }
  bool shift = false;
  bool rewinds = false;
  bool vectors = false;
};

// The parameter the graph is read through, as a planet's terrain is.
class Root : public ParamObj {
 public:
  Root() {
    SetParamCount(1);
    params[0] = new SParam<double>(this, 0.0);
  }
  uint32_t UniqueID() override { return 0x7E3103; }
  std::string ClassName() override { return "Memo Root"; }
  OTYPE ObjectType() override { return OTYPE_FUNCTION; }
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class BlockMemoTest : public ::testing::Test {
 protected:
  // root = sum(leaf, leaf): the leaf drives both inputs of the sum.
  void SetUp() override {
    ASSERT_TRUE(root.params[0]->SetFunction(&sum));
    ASSERT_TRUE(sum.params[0]->SetFunction(&leaf));
    ASSERT_TRUE(sum.params[1]->SetFunction(&leaf));
    ctx.resize(6);
    for (int k = 0; k < 6; ++k) {
      ctx[k].point = Vec3d(1.25 * k - 2.0, 3, 4);
      ctx[k].active = k != 4;
    }
  }
  void TearDown() override {
    root.params[0]->SetFunction(nullptr);
    sum.params[0]->SetFunction(nullptr);
    sum.params[1]->SetFunction(nullptr);
  }
  // The block read of the root, and each sample's own value alone.
  void Read(double *out, double *alone) {
    root.params[0]->SIMDGetDouble(out, ctx.data(), 3, 2);
    for (int k = 0; k < 6; ++k) {
      FunContext c = ctx[k];
      alone[k] = c.active ? root.params[0]->GetDouble(&c) : 0.0;
    }
  }
  Leaf leaf;
  Sum sum;
  Root root;
  std::vector<FunContext> ctx;
};

TEST_F(BlockMemoTest, ASharedNodeIsEvaluatedOncePerBlockRead) {
  const size_t recalls = BlockMemo::Recalls();
  double out[6], alone[6];
  Read(out, alone);
  EXPECT_EQ(leaf.blocks, 1);
  EXPECT_EQ(BlockMemo::Recalls(), recalls + 1);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(SameBits(out[k], alone[k])) << k << ": " << out[k] << " vs " << alone[k];
  EXPECT_EQ(out[1], 2 * (1.25 - 2.0));
  // Each read of the graph evaluates it afresh: nothing is kept between reads.
  ctx[1].point.x = 100;
  root.params[0]->SIMDGetDouble(out, ctx.data(), 3, 2);
  EXPECT_EQ(leaf.blocks, 2);
  EXPECT_EQ(out[1], 200.0);
}

TEST_F(BlockMemoTest, ANodeIsEvaluatedAgainWhereItsContextsDiffer) {
  struct Case {
    const char *what;
    bool shift, ages, vectors;
  };
  const Case cases[] = {
      {"the second input is read at other points", true, false, false},
      // The second read finds the contexts as the first did, but the node
      // changed them then: it is to change them again.
      {"the shared node changes its contexts", false, true, false},
      {"the second input is read as another type", false, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sum.shift = c.shift;
    sum.rewinds = c.ages;
    leaf.ages = c.ages;
    sum.vectors = c.vectors;
    leaf.blocks = 0;
    for (FunContext &x : ctx) x.time = 0.5;
    double out[6];
    root.params[0]->SIMDGetDouble(out, ctx.data(), 3, 2);
    EXPECT_EQ(leaf.blocks, 2);
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      const double x = ctx[k].point.x;
      double want = 0.0;
      if (ctx[k].active) {
        if (c.shift)
          want = (x + 0.5) + (x + 10 + 0.5);
        else if (c.ages)
          want = 2 * (x + 0.5);
        else
          want = (x + 0.5) + 0.5;
      }
      EXPECT_EQ(out[k], want);
      EXPECT_EQ(ctx[k].time, c.ages ? 1.5 : 0.5);
    }
  }
}

TEST_F(BlockMemoTest, ANodeDrivingOneParameterOrWithoutInputsIsNotKept) {
  Leaf other, bare(true);
  ASSERT_TRUE(sum.params[1]->SetFunction(&other));
  const size_t recalls = BlockMemo::Recalls();
  double out[6];
  root.params[0]->SIMDGetDouble(out, ctx.data(), 3, 2);
  EXPECT_EQ(leaf.blocks, 1);
  EXPECT_EQ(other.blocks, 1);
  EXPECT_EQ(out[0], 2 * -2.0);
  // A leaf costs no more than its block would to keep.
  ASSERT_TRUE(sum.params[0]->SetFunction(&bare));
  ASSERT_TRUE(sum.params[1]->SetFunction(&bare));
  root.params[0]->SIMDGetDouble(out, ctx.data(), 3, 2);
  EXPECT_EQ(bare.blocks, 2);
  EXPECT_EQ(out[0], 2 * -2.0);
  EXPECT_EQ(BlockMemo::Recalls(), recalls);
  sum.params[0]->SetFunction(&leaf);
  sum.params[1]->SetFunction(&leaf);
}

}  // namespace
