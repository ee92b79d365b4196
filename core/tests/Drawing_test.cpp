/*
 * Checks the drawing routines by the pixels they light. The usual path is a zeroed Bitmap, a
 * filter made on it with CreateFilter, a drawing call on that filter, and a look at the bitmap,
 * since writes through the filter land in the image beneath. Shapes are compared as sets of
 * coordinates or against their geometry, with y growing downward.
 */
#include "Drawing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <utility>

namespace {
using Pixels = std::set<std::pair<int, int>>;
// Tests the first channel alone; as a set, the result does not depend on drawing order or repeated
// writes.
Pixels Lit(const Bitmap &b) {
  Pixels p;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.Pixel(x, y)[0]) p.insert({x, y});
  return p;
}
const ColorA kWhite(1, 1, 1, 1);
}  // namespace

TEST(DrawingTest, LinesIncludeBothEnds) {
  // In the last case y grows by half a pixel per column: x = 1 gives 0.5 and lights row 1, x = 3
  // gives 1.5 and lights row 2.
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  } cases[] = {
      {1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},         {2, 4, 2, 2, {{2, 2}, {2, 3}, {2, 4}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},         {3, 3, 3, 3, {{3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},  // halves round upward
  };
  for (const Case &c : cases) {
    Bitmap b(6, 6, 1, 0);
    auto f = CreateFilter(b);
    DrawLine(*f, c.x1, c.y1, c.x2, c.y2, kWhite);
    EXPECT_EQ(c.expected, Lit(b)) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST(DrawingTest, LinesAreClippedWithoutMovingPixels) {
  // The line from INT_MIN to INT_MAX spans 4294967295 both ways, more than a 32-bit int holds, so
  // its length needs a wider type.
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  } cases[] = {
      {-1000000, 2, 1000000, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {-3, -3, 9, 9, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {-10, 7, 20, 7, {}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {2, -1000000000, 2, 1000000000, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}},
  };
  for (const Case &c : cases) {
    Bitmap b(5, 5, 1, 0);
    auto f = CreateFilter(b);
    DrawLine(*f, c.x1, c.y1, c.x2, c.y2, kWhite);
    EXPECT_EQ(c.expected, Lit(b)) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
  // A clipped long line lights the same pixels as the same line drawn whole on a big image.
  Bitmap small(10, 10, 1, 0), big(300, 300, 1, 0);
  // Crop puts the origin at (100,100) of the big image, so the line keeps its coordinates and
  // meets the same 10 by 10 window.
  DrawLine(*Crop(100, 100, 10, 10, CreateFilter(big)), -100, -77, 200, 151, kWhite);
  DrawLine(*CreateFilter(small), -100, -77, 200, 151, kWhite);
  Pixels fromBig;
  for (auto p : Lit(big))
    if (p.first >= 100 && p.first < 110 && p.second >= 100 && p.second < 110)
      fromBig.insert({p.first - 100, p.second - 100});
  EXPECT_EQ(Lit(small), fromBig);
  Bitmap whole(400, 400, 1, 0);
  // The same line moved by (100,77) fits whole, so clipping plays no part. Small pixel (1,0) comes
  // from -77 + 101 * 0.76 = -0.24, rounded to 0, and matches (101,77) here.
  DrawLine(*CreateFilter(whole), 0, 0, 300, 228, kWhite);
  Pixels expected;
  for (auto p : Lit(whole))
    if (p.first >= 100 && p.first < 110 && p.second >= 77 && p.second < 87)
      expected.insert({p.first - 100, p.second - 77});
  EXPECT_EQ(expected, Lit(small));
}

TEST(DrawingTest, CircleRingLiesOnItsRadiusAndDiscFillsIt) {
  const int cx = 10, cy = 10, r = 6;
  Bitmap ring(21, 21, 1, 0), disc(21, 21, 1, 0);
  DrawCircle(*CreateFilter(ring), cx, cy, r, kWhite, false);
  DrawCircle(*CreateFilter(disc), cx, cy, r, kWhite, true);
  Pixels lit = Lit(ring);
  for (auto p : {std::make_pair(cx + r, cy), {cx - r, cy}, {cx, cy + r}, {cx, cy - r}}) EXPECT_TRUE(lit.count(p));
  EXPECT_FALSE(lit.count({cx, cy}));
  for (auto p : lit) EXPECT_LT(std::fabs(std::hypot(p.first - cx, p.second - cy) - r), 0.75);
  // Closed: every ring pixel has a lit neighbour on both sides.
  for (auto p : lit) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx || dy) && lit.count({p.first + dx, p.second + dy})) ++n;
    EXPECT_GE(n, 2);
  }
  // A pixel is filled when its squared distance is at most 36: offset (4,4) gives 32 and is lit,
  // (5,4) gives 41 and is not.
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      EXPECT_EQ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r, disc.Pixel(x, y)[0] != 0) << x << "," << y;
  Bitmap none(5, 5, 1, 0);
  DrawCircle(*CreateFilter(none), 2, 2, -1, kWhite, true);
  DrawCircle(*CreateFilter(none), 2, 2, 0, kWhite, false);
  EXPECT_EQ(Pixels({{2, 2}}), Lit(none));
  Bitmap huge(5, 5, 1, 0);
  DrawCircle(*CreateFilter(huge), 2, 2, 1000000000, kWhite, false);  // far outside: returns promptly
  EXPECT_TRUE(Lit(huge).empty());
}

// The arc runs from (x1,y1), straight above or below the centre (x1,y2), to (x2,y2) beside it.
TEST(DrawingTest, ArcIsTheQuarterEllipseAboutX1Y2) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{10, 4, 16, 10}, {10, 16, 16, 10}, {10, 4, 4, 10}, {10, 7, 18, 10}, {10, 14, 2, 10}};
  for (const Case &c : cases) {
    Bitmap b(21, 21, 1, 0);
    DrawArc(*CreateFilter(b), c.x1, c.y1, c.x2, c.y2, kWhite);
    Pixels lit = Lit(b);
    EXPECT_TRUE(lit.count({c.x1, c.y1}));
    EXPECT_TRUE(lit.count({c.x2, c.y2}));
    // The half axes keep their signs, so dividing by them folds the tested quarter onto u, v >= 0.
    // For 10,4 to 16,10 they are 6 and -6, and the start gives u = 0, v = 1.
    const double a = c.x2 - c.x1, bb = c.y1 - c.y2;
    for (auto p : lit) {
      double u = (p.first - c.x1) / a, v = (p.second - c.y2) / bb;
      EXPECT_GE(u, 0) << "outside the quarter";
      EXPECT_GE(v, 0) << "outside the quarter";
      double radial = std::sqrt(u * u + v * v);
      EXPECT_NEAR(1.0, radial, 0.6 / std::min(std::fabs(a), std::fabs(bb)));
    }
  }
  // Equal y1 and y2 make the vertical half axis 0, which the division above cannot take, so this
  // row of pixels is compared directly.
  Bitmap flat(10, 10, 1, 0);
  DrawArc(*CreateFilter(flat), 2, 5, 6, 5, kWhite);
  EXPECT_EQ(Pixels({{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}), Lit(flat));
}

TEST(DrawingTest, AngleIsDegreesWithNinetyUp) {
  struct Case {
    double x, y, angle;
  } cases[] = {{6, 5, 0}, {5, 4, 90}, {4, 5, 180}, {5, 6, 270}, {6, 4, 45}, {6, 6, 315}, {5, 5, 0}};
  for (const Case &c : cases) EXPECT_NEAR(c.angle, GetAngle(5, 5, c.x, c.y), 1e-12) << c.x << "," << c.y;
}

TEST(DrawingTest, CopyAndBlitGoThroughFilters) {
  BitmapA src(2, 2, 3, 0);
  const unsigned char px[4] = {200, 100, 50, 255};
  src.Set(4, px);
  src.Pixel(1, 1)[3] = 0;  // transparent
  Bitmap dst(3, 3, 3, 0);
  auto d = CreateFilter(dst);
  auto s = CreateFilter(src);
  // Source (1,1) lands on (2,2) with alpha 0, so the black there stays.
  Blit(*d, *s, 1, 1);
  EXPECT_EQ(200, dst.Pixel(1, 1)[0]);
  EXPECT_EQ(0, dst.Pixel(2, 2)[0]);
  EXPECT_EQ(0, dst.Pixel(0, 0)[0]);
  // Copy and the three-image Blit give an empty destination the source's size.
  Bitmap copy;
  copy.format = 3;
  auto c = CreateFilter(copy);
  Copy(*c, *s);
  ASSERT_EQ(2, copy.width);
  // Copy does not blend: this source pixel has alpha 0, yet its colour arrives.
  EXPECT_EQ(200, copy.Pixel(1, 1)[0]);
  BitmapA overlay(2, 2, 3, 0);
  // Alpha 128 is about 0.502, so red becomes 200 * 0.498, near 100, and blue 50 * 0.498 + 250 *
  // 0.502, near 150.
  const unsigned char half[4] = {0, 0, 250, 128};
  overlay.Set(4, half);
  Bitmap out;
  out.format = 3;
  auto o = CreateFilter(out);
  auto ov = CreateFilter(overlay);
  Blit(*o, *s, *ov, 0, 0);
  ASSERT_EQ(2, out.width);
  EXPECT_NEAR(100, out.Pixel(0, 0)[0], 1);
  EXPECT_NEAR(150, out.Pixel(0, 0)[2], 1);
}

TEST(DrawingTest, ClearAndSmoothLinesThroughAntiAlias) {
  Bitmap b(6, 4, 1, 0);
  auto f = AntiAlias(CreateFilter(b));
  Clear(*f, ColorA(0, 0, 0, 1));
  // At x = 1 the line is at y = 0.25, so row 0 gets about 191 and row 1 about 64, together 255.
  DrawLine(*f, 0, 0, 4, 1, kWhite);
  // Each column shares the line between its two nearest rows.
  for (int x = 0; x <= 4; ++x) EXPECT_NEAR(255, b.Pixel(x, 0)[0] + b.Pixel(x, 1)[0], 1) << x;
  EXPECT_EQ(0, b.Pixel(5, 0)[0]);
}
