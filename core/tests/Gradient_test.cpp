/*
 * Exercises a colour gradient built from control points: how ids are given out, how positions are
 * stored, how points are ordered and found, and how a colour is worked out for a position. One
 * helper builds the points and another compares colours channel by channel. Each test starts from
 * an empty gradient and adds points in a chosen order, because the expected ids are simply 1, 2, 3
 * and so on in order of adding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Gradient.h"

namespace {

Gradient::CONTROL_POINT Point(double position, Color colour, bool r = true, bool g = true, bool b = true) {
  Gradient::CONTROL_POINT p;
  p.position = position;
  p.colour = colour;
  p.hasRed = r;
  p.hasGreen = g;
  p.hasBlue = b;
  return p;
}

void ExpectColour(const Gradient &g, double at, Color want) {
  // Starts outside the colours the tests expect, so a channel that GetColour left unwritten would
  // fail instead of passing as 0.
  Color c(-1, -1, -1);
  g.GetColour(at, c);
  EXPECT_NEAR(c.r, want.r, 1e-12) << "at " << at;
  EXPECT_NEAR(c.g, want.g, 1e-12) << "at " << at;
  EXPECT_NEAR(c.b, want.b, 1e-12) << "at " << at;
}

TEST(Gradient, IdsFollowTheOrderOfAddingAndAreNeverReused) {
  Gradient g;
  Gradient::CONTROL_POINT p = Point(0.5, Color(1, 1, 1));
  p.id = 77;  // ignored
  EXPECT_EQ(g.AddPoint(p), 1u);
  EXPECT_EQ(g.AddPoint(Point(0.1, Color())), 2u);
  EXPECT_EQ(g.AddPoint(Point(0.9, Color())), 3u);
  // Deletes the newest id on purpose: handing out "largest id in use plus one" would give 3 again,
  // while the next add must give 4.
  EXPECT_TRUE(g.DeletePoint(3));
  EXPECT_FALSE(g.DeletePoint(3));
  EXPECT_EQ(g.AddPoint(Point(0.9, Color())), 4u);
  Gradient::CONTROL_POINT got;
  EXPECT_FALSE(g.GetPoint(3, got));
  EXPECT_FALSE(g.GetPoint(0, got));
  ASSERT_TRUE(g.GetPoint(1, got));
  EXPECT_EQ(got.id, 1u);
  EXPECT_EQ(got.position, 0.5);
}

TEST(Gradient, PositionsAreClampedAndNaNRefused) {
  Gradient g;
  // 0 is the answer for a refused point, so it can't also be the id of a stored one.
  EXPECT_EQ(g.AddPoint(Point(NAN, Color())), 0u);
  EXPECT_TRUE(g.GetSortedPoints().empty());
  const unsigned int low = g.AddPoint(Point(-3, Color()));
  const unsigned int high = g.AddPoint(Point(INFINITY, Color()));
  Gradient::CONTROL_POINT p;
  ASSERT_TRUE(g.GetPoint(low, p));
  EXPECT_EQ(p.position, 0.0);
  ASSERT_TRUE(g.GetPoint(high, p));
  EXPECT_EQ(p.position, 1.0);

  // SetPoint keeps the id, clamps, refuses NaN and unknown ids.
  Gradient::CONTROL_POINT q = Point(1.5, Color(0.2, 0.3, 0.4), false, true, false);
  q.id = 99;
  EXPECT_TRUE(g.SetPoint(low, q));
  ASSERT_TRUE(g.GetPoint(low, p));
  EXPECT_EQ(p.id, low);
  EXPECT_EQ(p.position, 1.0);
  EXPECT_EQ(p.colour, Color(0.2, 0.3, 0.4));
  EXPECT_FALSE(p.hasRed);
  EXPECT_TRUE(p.hasGreen);
  q.position = NAN;
  EXPECT_FALSE(g.SetPoint(low, q));
  // The refused NaN must leave the stored point as the last good SetPoint left it, at 1.5 clamped
  // to 1.
  ASSERT_TRUE(g.GetPoint(low, p));
  EXPECT_EQ(p.position, 1.0);
  q.position = 0.5;
  EXPECT_FALSE(g.SetPoint(12345, q));
}

TEST(Gradient, SortedByPositionThenId) {
  Gradient g;
  g.AddPoint(Point(0.7, Color()));  // 1
  g.AddPoint(Point(0.2, Color()));  // 2
  g.AddPoint(Point(0.7, Color()));  // 3
  g.AddPoint(Point(0.1, Color()));  // 4
  Gradient::CONTROL_POINT p = Point(0.7, Color());
  g.SetPoint(4, p);  // moves to the end of the 0.7 run: 1, 3, 4
  std::vector<unsigned int> ids;
  for (const Gradient::CONTROL_POINT &q : g.GetSortedPoints()) ids.push_back(q.id);
  EXPECT_EQ(ids, (std::vector<unsigned int>{2, 1, 3, 4}));
}

TEST(Gradient, ClosestBreaksTiesByLowerPositionThenLowerId) {
  Gradient g;
  Gradient::CONTROL_POINT p;
  EXPECT_FALSE(g.GetClosest(0.5, p));
  g.AddPoint(Point(0.75, Color()));  // 1
  g.AddPoint(Point(0.25, Color()));  // 2
  g.AddPoint(Point(0.25, Color()));  // 3
  EXPECT_FALSE(g.GetClosest(NAN, p));
  // 0.5 is exactly 0.25 away from both positions, so the lower one wins, and of ids 2 and 3 there
  // the lower id. From an infinity every point is equally far, so distance alone can't choose: the
  // outermost point on that side is expected.
  struct Case {
    double at;
    unsigned int id;
  } cases[] = {{0.5, 2}, {0.0, 2}, {0.6, 1}, {0.3, 2}, {2.0, 1}, {-INFINITY, 2}, {INFINITY, 1}};
  for (const Case &c : cases) {
    ASSERT_TRUE(g.GetClosest(c.at, p)) << c.at;
    EXPECT_EQ(p.id, c.id) << c.at;
  }
}

TEST(Gradient, ColourInterpolatesEachChannelFromThePointsThatSetIt) {
  Gradient g;
  ExpectColour(g, 0.5, Color(0, 0, 0));  // no point: 0
  g.AddPoint(Point(0.0, Color(1, 0, 0)));
  g.AddPoint(Point(1.0, Color(0, 0, 1)));
  ExpectColour(g, 0.25, Color(0.75, 0, 0.25));
  // Sets red and blue but not green, so its green of 1 must not count: at 0.5 green still runs
  // from 0 to 0 between the outer points.
  g.AddPoint(Point(0.5, Color(1, 1, 1), true, false, true));
  ExpectColour(g, 0.5, Color(1, 0, 1));
  // Halfway from 0.5 to 1.0: red falls from 1 to 0 and gives 0.5, while blue is 1 at both ends.
  ExpectColour(g, 0.75, Color(0.5, 0, 1));
  ExpectColour(g, 0.25, Color(1, 0, 0.5));
  // Out of range and NaN positions.
  ExpectColour(g, -2, Color(1, 0, 0));
  ExpectColour(g, 7, Color(0, 0, 1));
  ExpectColour(g, NAN, Color(1, 0, 0));
}

TEST(Gradient, ChannelsBeyondTheirOutermostPointsAndSharedPositions) {
  Gradient g;
  g.AddPoint(Point(0.4, Color(0.2, 0.6, 0), true, true, false));
  g.AddPoint(Point(0.4, Color(0.8, 0.6, 0), true, true, false));
  g.AddPoint(Point(0.8, Color(0, 0, 0.5), false, false, true));
  // Red and green only from the two points at 0.4: the later one there, and
  // beyond them on both sides; blue from the one point everywhere.
  ExpectColour(g, 0.4, Color(0.8, 0.6, 0.5));
  ExpectColour(g, 0.1, Color(0.2, 0.6, 0.5));
  ExpectColour(g, 0.9, Color(0.8, 0.6, 0.5));
}

}  // namespace
