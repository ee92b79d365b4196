/*
 * Checks how a CurveHolder maps an input level through a curve of points, and how that curve
 * survives storing. The tests change points through AddPoint or the Curve from GetCurve, and read
 * the result with EvalGrey. Save writes through a VaskOutputStream into a string stream, and Load
 * reads the bytes into another holder. Stored layouts with and without handles are covered, and a
 * refused load must leave the holder's points alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CurveHolder.h"

namespace {

// The starting points are (0,0) and (1,1), so the curve is the identity. Levels outside take the y
// of the nearest end: -3 gives 0 and 7 gives 1.
TEST(CurveHolder, NewCurvePassesItsInputThrough) {
  CurveHolder c(1, "Curve");
  EXPECT_EQ(c.kind, 1);
  EXPECT_EQ(c.name, "Curve");
  for (double x : {0.0, 0.25, 0.5, 1.0}) EXPECT_NEAR(c.EvalGrey(x), x, 1e-12);
  EXPECT_EQ(c.EvalGrey(-3), 0.0);  // level beyond the ends
  EXPECT_EQ(c.EvalGrey(7), 1.0);
}

TEST(CurveHolder, PassesThroughPointsAndStaysMonotone) {
  CurveHolder c(1, "c");
  c.GetCurve()->Clear();
  // A rise of 0.7 over the first 0.2 is followed by almost level steps, a shape where a plain
  // cubic spline could overshoot and dip between points.
  const double xs[] = {0, 0.2, 0.3, 0.9, 1.0};
  const double ys[] = {0, 0.7, 0.72, 0.73, 1.0};
  for (int i = 4; i >= 0; --i) c.AddPoint(xs[i], ys[i]);  // any order
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(c.EvalGrey(xs[i]), ys[i], 1e-12);
  double prev = -1;
  for (double x = 0; x <= 1.0; x += 0.001) {
    double y = c.EvalGrey(x);
    EXPECT_GE(y, prev - 1e-12) << x;
    prev = y;
  }
  c.AddPoint(0.2, 0.1);  // same x replaces
  EXPECT_EQ(c.GetCurve()->NumPoints(), 5);
  EXPECT_NEAR(c.EvalGrey(0.2), 0.1, 1e-12);
  c.AddPoint(NAN, 1);  // ignored
  EXPECT_EQ(c.GetCurve()->NumPoints(), 5);
}

TEST(CurveHolder, StoredCurveRoundTripsAndDamageIsRefused) {
  CurveHolder c(1, "c");
  c.AddPoint(0.5, 0.9);
  std::stringstream ss;
  VaskOutputStream out(ss);
  c.Save(out);
  CurveHolder d(1, "d");
  VaskInputStream in(ss);
  ASSERT_TRUE(d.Load(in));
  EXPECT_EQ(d.GetCurve()->NumPoints(), 3);
  EXPECT_EQ(d.EvalGrey(0.5), 0.9);
  std::string bytes = ss.str();
  // The first input breaks off inside the stored data; the second is a lone four-byte word with no
  // points after it.
  for (std::string bad : {bytes.substr(0, 10), std::string("\xff\xff\xff\x7f", 4)}) {
    CurveHolder e(1, "e");
    std::stringstream s(bad);
    VaskInputStream i(s);
    EXPECT_FALSE(e.Load(i));
    EXPECT_EQ(e.GetCurve()->NumPoints(), 2);  // unchanged
  }
}

CurvePoint Handled(double x, double y, Vec2d left, Vec2d right, int32_t flag) {
  CurvePoint p;
  p.x = x;
  p.y = y;
  p.left = left;
  p.right = right;
  p.flag = flag;
  return p;
}

TEST(CurveHolder, CurveNumberOneIsTheHoldersCurve) {
  CurveHolder c(1, "c");
  EXPECT_EQ(c.GetCurve(1), c.GetCurve());
  for (int n : {0, 2, -1, 1000}) EXPECT_EQ(c.GetCurve(n), nullptr) << n;
}

TEST(CurveHolder, PointsKeepTheirHandlesWithoutShapingTheCurve) {
  CurveHolder plain(1, "plain"), handled(1, "handled");
  plain.AddPoint(0.1, 1.0);
  handled.GetCurve(1)->AddPoint(Handled(0.1, 1.0, Vec2d(0.0, 1.0), Vec2d(0.2, 1.0), 7));
  Curve *c = handled.GetCurve(1);
  ASSERT_EQ(c->NumPoints(), 3);
  const CurvePoint *p = c->GetPoint(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->x, 0.1);
  EXPECT_EQ(p->y, 1.0);
  EXPECT_EQ(p->left, Vec2d(0.0, 1.0));
  EXPECT_EQ(p->right, Vec2d(0.2, 1.0));
  EXPECT_EQ(p->flag, 7);
  // Points added by position have their handles on themselves.
  EXPECT_EQ(c->GetPoint(2)->left, Vec2d(1.0, 1.0));
  EXPECT_EQ(c->GetPoint(2)->right, Vec2d(1.0, 1.0));
  EXPECT_EQ(c->GetPoint(-1), nullptr);
  EXPECT_EQ(c->GetPoint(3), nullptr);
  // Exact equality is meant: handles take no part in the evaluation, within the curve or beyond
  // its ends.
  for (double x = -0.5; x <= 1.5; x += 0.01) EXPECT_EQ(handled.EvalGrey(x), plain.EvalGrey(x)) << x;
  c->GetPoint(1)->right = Vec2d(0.5, -3.0);  // handles are edited in place
  EXPECT_EQ(handled.EvalGrey(0.3), plain.EvalGrey(0.3));
  // The same x replaces the whole point; a non-finite handle is ignored.
  c->AddPoint(Handled(0.1, 0.5, Vec2d(0.05, 0.5), Vec2d(0.15, 0.5), 0));
  ASSERT_EQ(c->NumPoints(), 3);
  EXPECT_EQ(c->GetPoint(1)->y, 0.5);
  EXPECT_EQ(c->GetPoint(1)->left, Vec2d(0.05, 0.5));
  // One NaN or infinite coordinate in either handle drops the whole point, although its position
  // is finite.
  c->AddPoint(Handled(0.4, 0.5, Vec2d(NAN, 0.5), Vec2d(0.5, 0.5), 0));
  c->AddPoint(Handled(0.4, 0.5, Vec2d(0.3, 0.5), Vec2d(0.5, INFINITY), 0));
  EXPECT_EQ(c->NumPoints(), 3);
}

TEST(CurveHolder, StoredHandlesRoundTrip) {
  CurveHolder c(1, "c");
  c.GetCurve(1)->AddPoint(Handled(0.1, 1.0, Vec2d(0.0, 1.0), Vec2d(0.2, 1.0), -5));
  c.GetCurve(1)->GetPoint(2)->left = Vec2d(0.9, 1.0);
  std::stringstream ss;
  VaskOutputStream out(ss);
  c.Save(out);
  CurveHolder d(1, "d");
  VaskInputStream in(ss);
  ASSERT_TRUE(d.Load(in));
  ASSERT_EQ(d.GetCurve(1)->NumPoints(), 3);
  for (int i = 0; i < 3; ++i) {
    const CurvePoint &a = *c.GetCurve(1)->GetPoint(i), &b = *d.GetCurve(1)->GetPoint(i);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.flag, b.flag);
  }
  // Storing the loaded curve again must give identical bytes, which covers the whole layout and
  // not just the fields compared above.
  std::stringstream again;
  VaskOutputStream out2(again);
  d.Save(out2);
  EXPECT_EQ(again.str(), ss.str());
}

// The form without handles: the point count, then x and y of each point.
std::string OldForm(const std::vector<std::pair<double, double>> &pts, int32_t count) {
  // The count is written as passed, not taken from pts; 16 bytes per point follow.
  std::ostringstream s;
  VaskOutputStream o(s);
  o << count;
  for (auto &p : pts) o << p.first << p.second;
  return s.str();
}

TEST(CurveHolder, CurvesStoredWithoutHandlesStillLoad) {
  std::stringstream s(OldForm({{0.0, 0.2}, {0.5, 0.9}, {1.0, 0.4}}, 3));
  VaskInputStream in(s);
  CurveHolder c(1, "c");
  ASSERT_TRUE(c.Load(in));
  ASSERT_EQ(c.GetCurve(1)->NumPoints(), 3);
  EXPECT_EQ(c.EvalGrey(0.5), 0.9);
  EXPECT_EQ(c.GetCurve(1)->GetPoint(1)->left, Vec2d(0.5, 0.9));
  EXPECT_EQ(c.GetCurve(1)->GetPoint(1)->right, Vec2d(0.5, 0.9));
  EXPECT_EQ(c.GetCurve(1)->GetPoint(1)->flag, 0);
  // The holder still has three points here, so a count of zero must empty it and yet be a
  // successful load.
  std::stringstream empty(OldForm({}, 0));
  VaskInputStream e(empty);
  ASSERT_TRUE(c.Load(e));
  EXPECT_EQ(c.GetCurve(1)->NumPoints(), 0);
}

TEST(CurveHolder, DamagedFormsWithHandlesAreRefused) {
  CurveHolder c(1, "c");
  c.GetCurve(1)->AddPoint(Handled(0.1, 1.0, Vec2d(0.0, 1.0), Vec2d(0.2, 1.0), 0));
  std::stringstream ss;
  VaskOutputStream out(ss);
  c.Save(out);
  const std::string bytes = ss.str();
  // Two four-byte words come first. A point then takes six doubles for its position and handles,
  // 48 bytes, plus 4 for the flag, so the total is 8 + 156 = 164.
  ASSERT_EQ(bytes.size(), 8u + 3 * 52);
  // Three points of 52 bytes claimed in what would hold them without handles.
  std::string shortForm = bytes.substr(0, 8) + std::string(3 * 16 + 4, '\0');
  // A header with a negative first word and a zero second word must be refused, not read as an
  // empty curve.
  std::ostringstream other;
  VaskOutputStream o(other);
  o << int32_t(-3) << int32_t(0);
  // Dropping one byte damages just the last point, six bytes end inside the header, and shortForm
  // has 60 bytes where 164 are needed.
  for (const std::string &bad : {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 6), shortForm, other.str()}) {
    CurveHolder e(1, "e");
    std::stringstream s(bad);
    VaskInputStream i(s);
    EXPECT_FALSE(e.Load(i)) << bad.size();
    EXPECT_EQ(e.GetCurve()->NumPoints(), 2);  // unchanged
  }
}

}  // namespace
