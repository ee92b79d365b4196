/*
 * Tests two noises that take their levels from the value slot of the lattice table: one holds a
 * single level per cell, the other blends neighbouring levels over a slope of adjustable width.
 * Expected levels are looked up through the reference permutation and hashes, so the tests follow
 * the same path from coordinate to cell to entry. For the sloped noise, a new width takes effect
 * only after Update, which stores half of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "HandStream.h"
#include "LatticeReference.h"
#include "NoisePlugs.h"

namespace {

using latref::CellOf;
using latref::GV;
using latref::R;

double Value(int entry) { return GV(entry)[4]; }

// --- Steps

TEST(NSteps, Identity) {
  NSteps s;
  EXPECT_EQ(s.name, "Steps");
  EXPECT_EQ(s.UniqueID(), 0x60007u);
  EXPECT_EQ(s.numParams, 0);
  EXPECT_EQ(s.ParamVersion(), 1);  // the engine's default
}

TEST(NSteps, CellIndicesAreMirroredAtZero) {
  // Cells are whole parts without sign, wrapped at 512: -600.5 gives 600 - 512 = 88. In the last
  // case 4294967297 wrapped at 512 would be 1; the expected 3 is what remains after taking off
  // 4294967294.
  const struct {
    double v;
    int cell;
  } cases[] = {{0.0, 0},    {0.999, 0},   {-0.999, 0},
               {1.0, 1},    {-1.0, 1},    {511.5, 511},
               {512.25, 0}, {-600.5, 88}, {4294967294.0 + 3.5, 3}};
  for (const auto &k : cases) {
    // No valid cell is negative, so a Setup that stored nothing would show.
    int cell = -1;
    NSteps::Setup(k.v, cell);
    EXPECT_EQ(cell, k.cell) << k.v;
  }
}

TEST(NSteps, LevelIsTheEntryOfThePermutedSum) {
  NSteps s;
  for (double x : {7.3, 600.5, -3.75, 0.0}) {
    int i;
    NSteps::Setup(x, i);
    // One dimension means the second coordinate is 0.5, hence cell 0 and the term R()[0]. The
    // permuted indices are added, wrapped to 0..511 and permuted once more.
    EXPECT_EQ(s.Eval(x), Value(R()[(R()[i] + R()[0]) & 511])) << x;
  }
  EXPECT_EQ(s.Eval(Vec3d(3.5, 9.25, 100.75)), Value(R()[(R()[3] + R()[9] + R()[100]) & 511]));
  EXPECT_EQ(s.Eval(Vec4d(3.5, 9.25, 100.75, 511.5)), Value(R()[(R()[3] + R()[9] + R()[100] + R()[511]) & 511]));
}

TEST(NSteps, ConstantPerCellSymmetricAndInRange) {
  NSteps s;
  for (const Vec4d &p : latref::SamplePositions()) {
    const Vec2d a(p.x, p.y);
    // Moves x elsewhere within its cell: -3.75 becomes -3.9375, and both fold to cell 3.
    EXPECT_EQ(s.Eval(a), s.Eval(Vec2d(std::floor(a.x) + 0.0625, a.y)));
    // The hash adds the permuted indices, and a sum ignores their order, so exchanging coordinates
    // changes nothing.
    EXPECT_EQ(s.Eval(a), s.Eval(Vec2d(a.y, a.x)));
    EXPECT_EQ(s.Eval(Vec3d(p.x, p.y, p.z)), s.Eval(Vec3d(p.z, p.x, p.y)));
    EXPECT_EQ(s.Eval(p), s.Eval(Vec4d(p.w, p.z, p.y, p.x)));
    for (double v : {s.Eval(a), s.Eval(Vec3d(p.x, p.y, p.z)), s.Eval(p)}) {
      EXPECT_GE(v, -1.0);
      EXPECT_LT(v, 1.0);
    }
  }
  // Mirroring joins the cells on both sides of zero into one level two units wide.
  EXPECT_EQ(s.Eval(Vec2d(0.5, 3.25)), s.Eval(Vec2d(-0.5, 3.25)));
}

TEST(NSteps, VectorFormAndOneDimension) {
  NSteps s;
  Vec3d p(1, 2, 3), out;
  s.VEval(p, out);
  EXPECT_EQ(out.x, s.Eval(Vec3d(1, 2, 3)));
  EXPECT_EQ(out.y, s.Eval(Vec3d(1 + 3.3333, 2, 3)));
  EXPECT_EQ(out.z, s.Eval(Vec3d(1 + 3.3333, 2 + 6.66667, 3)));
  double o;
  s.VEval(5.5, o);
  EXPECT_EQ(o, s.Eval(Vec2d(5.5, 0.5)));
  EXPECT_EQ(s.Eval(5.5), o);
}

TEST(NSteps, PositionsThatAreNotFiniteStayInTheTables) {
  NSteps s;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(s.Eval(Vec2d(nan, 0.5)), s.Eval(Vec2d(0.25, 0.5)));  // cell 0
  // Which cells these coordinates reach is left open; a finite value is enough to show that a
  // table entry was read.
  EXPECT_TRUE(std::isfinite(s.Eval(Vec4d(inf, -inf, nan, 1e300))));
}

// --- Steep steps

void SetWidth(NSteeps &s, double w) {
  s.params[0]->Set(w, &globalCore->defaultContext);
  // Index 0 is the width parameter; without Update halfWidth would keep its former value.
  s.Update(0, &globalCore->defaultContext);
}

TEST(NSteeps, IdentityAndParameter) {
  NSteeps s;
  EXPECT_EQ(s.name, "Steep Steps");
  EXPECT_EQ(s.UniqueID(), 0x6000Fu);
  EXPECT_EQ(s.ParamVersion(), 2);
  EXPECT_EQ(s.halfWidth, 0.01);
  ASSERT_EQ(s.numParams, 1);
  EXPECT_EQ(s.params[0]->name, "Slope width");
  EXPECT_EQ(s.params[0]->Type(), PTYPE_DOUBLE);
  EXPECT_EQ(s.params[0]->GetDouble(nullptr), 0.02);
  EXPECT_EQ(s.params[0]->aux9, 0);
  double mn, mx;
  s.params[0]->GetRangeDouble(mn, mx);
  EXPECT_EQ(mn, 0.0);
  EXPECT_EQ(mx, 1.0);
}

TEST(NSteeps, WholePositionsGiveTheLowerCornerAndLateFractionsTheUpper) {
  NSteeps s;
  for (int i : {-16, 0, 7, 300})
    for (int j : {0, 3, 495}) {
      // At whole coordinates each ramp is at its start, so the lower corner has the full weight.
      EXPECT_EQ(s.Eval(Vec2d(i, j)), Value(latref::Nested2(CellOf(i), CellOf(j))));
      const int h = latref::Offset3(CellOf(i), CellOf(j), CellOf(i));
      // The three-dimensional hash can pass 511, and the entries up there hold 0 in the value
      // slot.
      EXPECT_EQ(s.Eval(Vec3d(i, j, i)), h >= 512 ? 0.0 : Value(h));
      EXPECT_EQ(s.Eval(Vec4d(i, j, 1, i)), Value(latref::Nested4(CellOf(i), CellOf(j), CellOf(1), CellOf(i))));
      // Every fraction at least the half width: the upper corners.
      const int i1 = (CellOf(i) + 1) % 512, j1 = (CellOf(j) + 1) % 512;
      // Both fractions lie well beyond the default half width of 0.01, so the ramps have reached
      // 1.
      EXPECT_EQ(s.Eval(Vec2d(i + 0.5, j + 0.25)), Value(latref::Nested2(i1, j1)));
    }
}

TEST(NSteeps, WidestSlopeRampsOverHalfACell) {
  NSteeps s;
  SetWidth(s, 1.0);
  EXPECT_EQ(s.halfWidth, 0.5);
  // A quarter of a cell is half of the ramp's 0.5, hence 0.5; beyond its end the ramp stays at 1.
  EXPECT_EQ(NSteeps::Ramp{0.5}(0.25), 0.5);
  EXPECT_EQ(NSteeps::Ramp{0.5}(0.75), 1.0);
  // (0.25, 0.75) folds to (16.25, 16.75): x weight 0.5, y weight 1.
  const double a = Value(latref::Nested2(16, 17)), b = Value(latref::Nested2(17, 17));
  EXPECT_NEAR(s.Eval(Vec2d(0.25, 0.75)), 0.5 * (a + b), 1e-15);
  EXPECT_NEAR(s.Eval(Vec2d(0.75, 0.75)), b, 1e-15);
  // Another index leaves the width alone.
  s.params[0]->Set(0.2, &globalCore->defaultContext);
  s.Update(3, &globalCore->defaultContext);
  EXPECT_EQ(s.halfWidth, 0.5);
  // Update(-1) takes in the value that index 3 passed over: 0.2 / 2 = 0.1.
  s.Update(-1, &globalCore->defaultContext);
  EXPECT_EQ(s.halfWidth, 0.1);
}

TEST(NSteeps, ContinuousAcrossCellBorders) {
  NSteeps s;
  SetWidth(s, 0.3);
  for (double border : {3.0, -2.0, 100.0}) {
    const double below = s.Eval(Vec2d(border - 1e-9, 0.6)), at = s.Eval(Vec2d(border, 0.6));
    // Just below a border the upper corner has full weight, and at the border the same lattice
    // point is the lower corner, so both sides must agree.
    EXPECT_NEAR(below, at, 1e-12) << border;
  }
}

TEST(NSteeps, ZeroWidthGivesVerticalRisersAndNoNaNOnTheEdge) {
  NSteeps s;
  SetWidth(s, 0.0);
  // With zero width a fraction of 0 would divide zero by zero; the lower corner is expected there,
  // and the upper one for any fraction above 0, as in the next line.
  EXPECT_EQ(s.Eval(Vec2d(4, 9)), Value(latref::Nested2(CellOf(4), CellOf(9))));
  EXPECT_EQ(s.Eval(Vec2d(4.001, 9.5)), Value(latref::Nested2(CellOf(4) + 1, CellOf(9) + 1)));
}

TEST(NSteeps, VectorFormAndOneDimension) {
  NSteeps s;
  SetWidth(s, 0.4);
  Vec3d p(1, 2, 3), out;
  s.VEval(p, out);
  EXPECT_EQ(p, Vec3d(1, 2, 3));
  EXPECT_EQ(out.x, s.Eval(Vec3d(1, 2, 3)));
  EXPECT_EQ(out.y, s.Eval(Vec3d(1 + 3.3333, 2, 3)));
  EXPECT_EQ(out.z, s.Eval(Vec3d(1 + 3.3333, 2 + 6.66667, 3)));
  EXPECT_EQ(s.Eval(1.7), s.Eval(Vec2d(1.7, 0.5)));
  double o;
  s.VEval(1.7, o);
  EXPECT_EQ(o, s.Eval(1.7));
}

TEST(NSteeps, NotFiniteCoordinatesGiveNaNWithoutLeavingTheTables) {
  NSteeps s;
  EXPECT_TRUE(std::isnan(s.Eval(Vec2d(std::numeric_limits<double>::quiet_NaN(), 0.5))));
  EXPECT_TRUE(std::isnan(s.Eval(Vec4d(std::numeric_limits<double>::infinity(), 1, 2, 3))));
  EXPECT_TRUE(std::isfinite(s.Eval(Vec3d(1e300, -1e300, 5))));
}

TEST(NSteeps, OldVersionCallsDirectly) {
  NSteeps s;
  SetWidth(s, 0.6);
  std::istringstream bytes(std::string(16, '\x7f'));
  VaskInputStream in(bytes);
  EXPECT_EQ(s.OldVersionParamLoad(1, in), 1);
  EXPECT_EQ(in.tellg(), 0);
  // The version 1 load restores the fixed half width of 0.01 but leaves the parameter at 0.6, so a
  // later Update would bring the 0.6 back.
  EXPECT_EQ(s.halfWidth, 0.01);
  EXPECT_EQ(s.params[0]->GetDouble(nullptr), 0.6);
  EXPECT_EQ(s.OldVersionNumParams(1), 0);
  for (int v : {2, 0, 3, -1}) {
    EXPECT_EQ(s.OldVersionParamLoad(v, in), 0) << v;
    EXPECT_EQ(s.halfWidth, 0.01);
    EXPECT_LT(s.OldVersionNumParams(v), 0) << v;
  }
}

TEST(NSteeps, StoredVersions) {
  using namespace handstream;
  Electrician registry;
  registry.Register(new NSteepsPlug);
  registry.Register(new NStepsPlug);
  ObjectStream::Result r =
      Load(Stream({Object{0x6000F, 1, Body("")}, Object{0x6000F, 2, Body(Record(0.5), true, 1)},
                   Object{0x6000F, 9, Body(Record(0.5), true, 1)}, Object{0x60007, 1, Body("", true, 0)}}),
           registry);
  ASSERT_EQ(r.objects.size(), 4u);
  auto *v1 = dynamic_cast<NSteeps *>(r.objects[0]);
  auto *v2 = dynamic_cast<NSteeps *>(r.objects[1]);
  ASSERT_NE(v1, nullptr);
  ASSERT_NE(v2, nullptr);
  EXPECT_EQ(v1->halfWidth, 0.01);
  EXPECT_EQ(v2->halfWidth, 0.25);
  EXPECT_EQ(r.objects[2], nullptr);  // a version it never wrote is refused
  // The object behind the refused one is still read correctly.
  EXPECT_NE(dynamic_cast<NSteps *>(r.objects[3]), nullptr);
  for (Plugged *p : r.objects) delete p;
}

}  // namespace
