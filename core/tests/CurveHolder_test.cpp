#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "CurveHolder.h"

namespace {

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
  for (std::string bad : {bytes.substr(0, 10), std::string("\xff\xff\xff\x7f", 4)}) {
    CurveHolder e(1, "e");
    std::stringstream s(bad);
    VaskInputStream i(s);
    EXPECT_FALSE(e.Load(i));
    EXPECT_EQ(e.GetCurve()->NumPoints(), 2);  // unchanged
  }
}

}  // namespace
