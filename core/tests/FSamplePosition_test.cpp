#include <gtest/gtest.h>

#include "Core.h"
#include "FSamplePosition.h"

namespace {

TEST(FSamplePosition, PositionOrBasisPoint) {
  FSamplePosition f;
  FunContext ctx;
  ctx.point = Vec3d(1, 2, 3);
  ctx.basisPoint = Vec3d(4, 5, 6);
  Vec3d v;
  f.Eval(v, &ctx);
  EXPECT_EQ(v, Vec3d(1, 2, 3));
  ctx.basisPointSet = 1;
  f.Eval(v, &ctx);
  EXPECT_EQ(v, Vec3d(4, 5, 6));
  double d;
  Vec4d v4;
  ColorA ca;
  f.Eval(d, &ctx);
  f.Eval(v4, &ctx);
  f.Eval(ca, &ctx);
  EXPECT_EQ(d, 4.0);
  EXPECT_EQ(v4, Vec4d(4, 5, 6, 0));
  EXPECT_EQ(ca.a, 1.0);
  EXPECT_EQ(f.UniqueID(), FSamplePosition::kUniqueID);
  EXPECT_EQ(f.name, "Sample Position");
}

// A block evaluation starts new samples: the mark goes, the point stays.
// A block may be evaluated inside a fractal's octave: it honours the mark
// and leaves it; only a new sample clears it.
TEST(FSamplePosition, BlockKeepsTheMarkUntilANewSample) {
  FSamplePosition f;
  FunContext ctx[2];
  for (FunContext &c : ctx) {
    c.point = Vec3d(1, 1, 1);
    c.basisPoint = Vec3d(9, 9, 9);
    c.basisPointSet = 1;
  }
  ctx[1].basisPointSet = 0;
  Vec3d out[2];
  f.SIMDEval(out, ctx, 2, 1);
  EXPECT_EQ(out[0], Vec3d(9, 9, 9));
  EXPECT_EQ(out[1], Vec3d(1, 1, 1));
  EXPECT_EQ(ctx[0].basisPointSet, 1);
  ctx[0].StartSample();
  EXPECT_EQ(ctx[0].basisPointSet, 0);
  EXPECT_EQ(ctx[0].basisPoint, Vec3d(9, 9, 9));
  f.SIMDEval(out, ctx, 2, 1);
  EXPECT_EQ(out[0], Vec3d(1, 1, 1));
}

// Each sample of a block is what it is alone; an inactive one has the zero value.
template <class T>
void ExpectBlockAsSamples() {
  FSamplePosition f;
  FunContext ctx[4];
  for (int k = 0; k < 4; ++k) {
    ctx[k].point = Vec3d(1.5 + k, -2.25 * k, 1e6 + k);
    ctx[k].basisPoint = Vec3d(7.0 * k, 8, -9);
  }
  ctx[1].basisPointSet = 1;
  ctx[2].active = 0;
  ctx[3].basisPointSet = 1;
  ctx[3].active = 0;
  T out[4];
  f.SIMDEval(out, ctx, 2, 2);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    T alone = T();
    if (ctx[k].active) f.Eval(alone, &ctx[k]);
    EXPECT_EQ(out[k], alone);
  }
}

TEST(FSamplePosition, ABlockIsItsSamplesInEveryVectorType) {
  ExpectBlockAsSamples<Vec3d>();
  ExpectBlockAsSamples<Vec4d>();
  ExpectBlockAsSamples<double>();
}

TEST(FSamplePosition, RegisteredAsBuiltIn) {
  Core core;
  core.Initialize(nullptr);
  Plugin *p = core.GetElectrician().GetByID(FSamplePosition::kUniqueID);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Type(), OTYPE_FUNCTION);
  Plugged *o = core.Create(FSamplePosition::kUniqueID);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ClassName(), p->Description());
  delete o;
  // A second start does not register it twice.
  int n = core.GetElectrician().NumPlugins();
  core.Initialize(nullptr);
  EXPECT_EQ(core.GetElectrician().NumPlugins(), n);
}

}  // namespace
