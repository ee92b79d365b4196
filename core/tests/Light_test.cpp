/*
 * Checks how Light::Illumination combines an unshadowed colour with a shadow answer. TestLight
 * supplies both through overrides and counts the shadow queries, so a test can tell a shadow that
 * was skipped from one that came out as zero. PlainLight hands Shadow back to the base class to
 * expose the default answer.
 */
#include "Light.h"

#include <gtest/gtest.h>

namespace {

// A light whose unshadowed colour, direction and blocked fraction are set by the test.
class TestLight : public Light {
 public:
  Color colour{0.4, 0.8, 1.0};
  Vec3d travel{0, 0, -1};
  double blocked = 0.25;
  int shadowQueries = 0;

  uint32_t UniqueID() override { return 0x7E1003; }
  std::string ClassName() override { return "Test Light"; }
  void GetGLPosition(double p[4]) override { p[0] = p[1] = p[2] = p[3] = 0; }
  void GetGLDiffuse(double d[4]) override { d[0] = d[1] = d[2] = d[3] = 0; }
  int Kind() override { return kPointLight; }
  double Shadow(FunContext *) override {
    ++shadowQueries;
    return blocked;
  }

 protected:
  Color UnshadowedIllumination(FunContext *, Vec3d &dir) override {
    dir = travel;
    return colour;
  }
};

// Uses the base's shadow and shadow-pass answers.
class PlainLight : public TestLight {
 public:
  double Shadow(FunContext *ctx) override { return Light::Shadow(ctx); }
};

TEST(Light, ShadowSwitchIsWhereTheBlockedFractionIsTakenOff) {
  struct Case {
    const char *what;
    int shadows;
    Vec3d travel;
    double factor;
    int queries;
  };
  // With 0.25 blocked the colour is scaled by 1 - 0.25 = 0.75, so red becomes 0.4 * 0.75 = 0.3. A
  // clear switch or a zero direction leaves the full colour and must not query the shadow at all.
  const Case cases[] = {
      {"switch set", 1, {0, 0, -1}, 0.75, 1},
      {"any non-zero switch", 7, {0, 0, -1}, 0.75, 1},
      {"switch clear", 0, {0, 0, -1}, 1.0, 0},
      {"nothing arrives", 1, {0, 0, 0}, 1.0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TestLight l;
    l.travel = c.travel;
    FunContext ctx;
    ctx.point = Vec3d(1, 2, 3);
    ctx.shadows = c.shadows;
    // Starts at a value that no case uses, so an Illumination that left dir unset would fail the
    // comparison with travel.
    Vec3d dir(9, 9, 9);
    Color got = l.Illumination(&ctx, dir, 0);
    EXPECT_DOUBLE_EQ(got.r, 0.4 * c.factor);
    EXPECT_DOUBLE_EQ(got.g, 0.8 * c.factor);
    EXPECT_DOUBLE_EQ(got.b, 1.0 * c.factor);
    EXPECT_EQ(dir, c.travel);
    EXPECT_EQ(l.shadowQueries, c.queries);
    EXPECT_EQ(ctx.shadows, c.shadows);  // the caller's switch is left as it was
  }
}

TEST(Light, BaseHasNoShadowsAndLetsTheRenderGoOn) {
  PlainLight l;
  FunContext ctx;
  EXPECT_EQ(l.ObjectType(), OTYPE_LIGHT);
  EXPECT_EQ(l.Kind(), Light::kPointLight);
  EXPECT_EQ(l.Shadow(&ctx), 0.0);
  EXPECT_EQ(l.ComputeShadows(&ctx, nullptr), 1);
  // Called twice because freeing has to be harmless when there is nothing to free.
  l.FreeShadows();
  l.FreeShadows();
  Vec3d dir;
  EXPECT_EQ(l.Illumination(&ctx, dir, 0), Color(0.4, 0.8, 1.0));
}

}  // namespace
