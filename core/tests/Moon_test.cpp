/*
 * Tests the position, parameters, creation and copying of the Moon object. Its centre depends on
 * two inputs that arrive by different routes: the time through SetTime, which acts at once, and
 * the parameters, whose new values count only after Update(-1). The tests therefore call Set, then
 * Update, then read the centre.
 */
#include "Moon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Core.h"

namespace {

constexpr double kD = 384400000.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sine of pi comes out near 1.2e-16 in double, and times 3.844e8 that leaves about 5e-8 where
// the table says 0, so an exact comparison would fail.
void ExpectNear(const Vec3d &got, const Vec3d &want) {
  // Metres at lunar distance: a few ulps of 4e8.
  EXPECT_NEAR(got.x, want.x, 1e-6);
  EXPECT_NEAR(got.y, want.y, 1e-6);
  EXPECT_NEAR(got.z, want.z, 1e-6);
}

TEST(Moon, HasItsParametersAndIdentity) {
  Moon m;
  EXPECT_EQ(m.ObjectType(), OTYPE_SATELLITE);
  EXPECT_EQ(m.UniqueID(), 0x20003u);
  EXPECT_EQ(m.ClassName(), "Moon");
  EXPECT_EQ(m.Name(), "Moon");
  ASSERT_EQ(m.numParams, 4);
  const char *names[] = {"Radius", "Distance", "Color", "Phase"};
  const PTYPE types[] = {PTYPE_DOUBLE, PTYPE_DOUBLE, PTYPE_COLOR, PTYPE_DOUBLE};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.params[i]->name, names[i]);
    EXPECT_EQ(m.params[i]->Type(), types[i]);
  }
  EXPECT_EQ(m.params[0]->GetBaseDouble(), 1737000.0);
  EXPECT_EQ(m.params[1]->GetBaseDouble(), kD);
  EXPECT_EQ(m.params[2]->GetBaseColor(), Color(0.8, 0.8, 0.75));
  EXPECT_EQ(m.params[3]->GetBaseDouble(), 0.0);
  EXPECT_EQ(m.Radius(), 1737000.0);
}

// Centre: Distance (cos l, sin l, 0), l = pi (1 - 2 frac(t)) + 2 pi Phase.
TEST(Moon, CentreFollowsTimeAndPhase) {
  struct Case {
    double t, phase;
    Vec3d centre;
  };
  // For t 0.75 and phase 0.25, l = pi (1 - 1.5) + pi / 2 = 0, which gives (kD, 0, 0). Phase 1.25
  // equals 0.25 because whole turns drop out. A NaN in either input counts as 0: as a time it
  // gives l = pi, hence -kD.
  const Case cases[] = {
      {0.5, 0.0, {kD, 0, 0}},    {1.5, 0.0, {kD, 0, 0}},   {0.75, 0.0, {0, -kD, 0}}, {0.0, 0.0, {-kD, 0, 0}},
      {0.5, 0.25, {0, kD, 0}},   {0.5, 0.5, {-kD, 0, 0}},  {0.75, 0.25, {kD, 0, 0}}, {0.5, 1.25, {0, kD, 0}},
      {0.5, -0.25, {0, -kD, 0}}, {kNaN, 0.0, {-kD, 0, 0}}, {0.5, kNaN, {kD, 0, 0}},
  };
  FunContext *ctx = &globalCore->defaultContext;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " phase " << c.phase);
    Moon m;
    m.SetTime(c.t, 0.3);
    m.params[3]->Set(c.phase, ctx);
    m.Update(-1, ctx);  // the phase is read here; the time stays
    ExpectNear(m.Centre(), c.centre);
    ExpectNear(m.Origin(), c.centre);
    m.SetTime(c.t, 0.9);  // the time of year does not move it
    ExpectNear(m.Centre(), c.centre);
  }
}

TEST(Moon, UpdateRereadsRadiusAndDistance) {
  Moon m;
  FunContext *ctx = &globalCore->defaultContext;
  // A time of 0.25 gives l = pi / 2, so the centre lies on the positive y axis at the new distance
  // of 2.0e6.
  m.SetTime(0.25, 0.25);
  m.params[0]->Set(1000.0, ctx);
  m.params[1]->Set(2.0e6, ctx);
  EXPECT_EQ(m.Radius(), 1737000.0);  // not before the update
  m.Update(-1, ctx);
  EXPECT_EQ(m.Radius(), 1000.0);
  ExpectNear(m.Centre(), Vec3d(0, 2.0e6, 0));
  Vec3d lo, hi;
  m.PrimBoundBox(lo, hi);
  ExpectNear(lo, m.Centre());
}

TEST(Moon, IsCreatedByIdFromACoreWithoutPlugins) {
  Core core;
  // The caller owns what Create returns, hence the unique_ptr. The id must be known to a Core that
  // has just been constructed.
  std::unique_ptr<Plugged> o(core.Create(Moon::kUniqueID));
  auto *m = dynamic_cast<Moon *>(o.get());
  ASSERT_NE(m, nullptr);
  EXPECT_NE(dynamic_cast<Satellite *>(m), nullptr);
  EXPECT_EQ(core.GetElectrician().GetByID(Moon::kUniqueID)->Type(), OTYPE_SATELLITE);
}

TEST(Moon, CloneStandsWhereTheOriginalStands) {
  Moon m;
  FunContext *ctx = &globalCore->defaultContext;
  m.params[3]->Set(0.1, ctx);
  m.Update(-1, ctx);
  // Set after the update, so the clone has to carry both the phase already read and the current
  // time. The centres are compared exactly, since both come from the same numbers.
  m.SetTime(0.8, 0.1);
  std::unique_ptr<ParamObj> c(m.Clone());
  auto *copy = dynamic_cast<Moon *>(c.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Centre(), m.Centre());
  EXPECT_EQ(copy->Origin(), m.Origin());
}

}  // namespace
