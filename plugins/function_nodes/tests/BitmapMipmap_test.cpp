// The pyramid's levels and the footprint lookup's choice of levels and weight.
#include "BitmapMipmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ImageFiles.h"

namespace {

// A grey checkerboard of 0 and 255 in squares of `block` pixels: every level
// whose pixels are still finer than the squares is a checkerboard too, the
// first level coarser than them is uniformly 127, and so is every level after it.
Bitmap Checker(int width, int height, int block) {
  return MakeImage(width, height, [block](int x, int y, unsigned char *p) {
    p[0] = p[1] = p[2] = ((x / block + y / block) % 2) ? 255 : 0;
  });
}

struct Size {
  int w, h;
};
struct PyramidCase {
  int width, height;
  std::vector<Size> levels;
};

TEST(BitmapMipmap, LevelSizesHalveDownToTwoPixels) {
  const PyramidCase cases[] = {
      {256, 256, {{128, 128}, {64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}}},
      {300, 7, {{150, 3}}},
      {3, 100, {}},
      {5, 4, {{2, 2}}},
      {4, 4, {{2, 2}}},
      {9, 17, {{4, 8}, {2, 4}}},
      {1, 1, {}},
  };
  for (const PyramidCase &c : cases) {
    Bitmap source = UniformImage(c.width, c.height, 10, 20, 30);
    BitmapMipmap m(&source);
    ASSERT_EQ(m.NumLevels(), static_cast<int>(c.levels.size())) << c.width << " x " << c.height;
    EXPECT_EQ(m.Base().width, c.width);
    EXPECT_EQ(m.Base().height, c.height);
    for (int i = 0; i < m.NumLevels(); ++i) {
      EXPECT_EQ(m.Level(i).width, c.levels[i].w) << c.width << " x " << c.height << " level " << i;
      EXPECT_EQ(m.Level(i).height, c.levels[i].h) << c.width << " x " << c.height << " level " << i;
      EXPECT_EQ(m.Level(i).PixelSize(), 3);
    }
  }
}

TEST(BitmapMipmap, LevelPixelIsTheFourSourceBytesMeanRoundedDown) {
  // Channel 0 holds 1, 2, 2, 2 in the top-left square (sum 7, so 1); channel 1
  // 255 everywhere; channel 2 counts 0..3 across each square (sum 6, so 1).
  Bitmap source = MakeImage(5, 5, [](int x, int y, unsigned char *p) {
    p[0] = (x == 0 && y == 0) ? 1 : 2;
    p[1] = 255;
    p[2] = static_cast<unsigned char>((x % 2) + 2 * (y % 2));
  });
  BitmapMipmap m(&source);
  ASSERT_EQ(m.NumLevels(), 1);
  const unsigned char *p = m.Level(0).Pixel(0, 0);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 255);
  EXPECT_EQ(p[2], 1);
  // The fifth column and row take no part.
  EXPECT_EQ(m.Level(0).Pixel(1, 1)[0], 2);
}

TEST(BitmapMipmap, TheSourceIsCopied) {
  Bitmap source = UniformImage(8, 8, 200, 0, 0);
  BitmapMipmap m(&source);
  source.Pixel(0, 0)[0] = 7;
  EXPECT_EQ(m.Base().Pixel(0, 0)[0], 200);
}

// Centre of pixel (x, y) of an image w x h (y from the top) as u, v.
double U(int x, int w) { return (x + 0.5) / w; }
double V(int y, int h) { return 1 - (y + 0.5) / h; }

struct LookupCase {
  const char *what;
  int block;     // checkerboard squares of the 256 x 256 image
  double size;   // footprint
  int fineSide;  // side of the level F whose pixel centre is looked up (256 for base)
  int x, y;      // that pixel
  int expected;  // channel value
};

TEST(BitmapMipmap, FootprintChoosesAndBlendsLevels) {
  // Whites and blacks of the fine level F against the uniform 127 of the coarse
  // level L give the weight t away: trunc(255 t + 127 (1 - t)) and trunc(127 (1 - t)).
  const double t256 = (256 / 1.05 - 128) / 128.0;  // 0.9047...
  const double t100 = (1 / 0.0105 - 64) / 64.0;    // 0.4880...
  const LookupCase cases[] = {
      {"size 0: base alone, white", 1, 0.0, 256, 0, 1, 255},
      {"size 0: base alone, black", 1, 0.0, 256, 0, 0, 0},
      {"size 1/300: base alone", 1, 1.0 / 300, 256, 3, 0, 255},
      {"size 1/256: base and the 128 level, white", 1, 1.0 / 256, 256, 1, 0,
       static_cast<int>(255 * t256 + 127 * (1 - t256))},
      {"size 1/256: base and the 128 level, black", 1, 1.0 / 256, 256, 0, 0, static_cast<int>(127 * (1 - t256))},
      {"size 1/100: the 128 and 64 levels, white", 2, 1.0 / 100, 128, 1, 0,
       static_cast<int>(255 * t100 + 127 * (1 - t100))},
      {"size 1/100: the 128 and 64 levels, black", 2, 1.0 / 100, 128, 0, 0, static_cast<int>(127 * (1 - t100))},
      {"size 1: the 4 and 2 levels at t = 0", 64, 1.0, 4, 1, 0, 127},
      {"size 1: the 4 and 2 levels at t = 0, black square", 64, 1.0, 4, 0, 0, 127},
  };
  EXPECT_NEAR(t256, 0.9047, 1e-4);
  EXPECT_NEAR(t100, 0.4880, 1e-4);
  for (const LookupCase &c : cases) {
    Bitmap source = Checker(256, 256, c.block);
    BitmapMipmap m(&source);
    unsigned char rgb[3] = {1, 2, 3};
    EXPECT_TRUE(m.GetColor(U(c.x, c.fineSide), V(c.y, c.fineSide), c.size, rgb)) << c.what;
    EXPECT_EQ(rgb[0], c.expected) << c.what;
    EXPECT_EQ(rgb[1], c.expected) << c.what;
    EXPECT_EQ(rgb[2], c.expected) << c.what;
  }
  EXPECT_EQ(static_cast<int>(255 * t256 + 127 * (1 - t256)), 242);
  EXPECT_EQ(static_cast<int>(127 * (1 - t100)), 65);
}

TEST(BitmapMipmap, VRunsFromTheBottomEdgeToTheTopEdge) {
  // Top row red, the rest blue.
  Bitmap source = MakeImage(8, 8, [](int, int y, unsigned char *p) {
    p[0] = y == 0 ? 255 : 0;
    p[1] = 0;
    p[2] = y == 0 ? 0 : 255;
  });
  BitmapMipmap m(&source);
  unsigned char rgb[3];
  m.GetColor(0.5, 1.0, 0.0, rgb);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[2], 0);
  m.GetColor(0.5, 0.0, 0.0, rgb);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[2], 255);
}

// 5 x 4: one 2 x 2 level; size 1/4.725 gives S = 1/4.5 and t = 1.25, which
// extrapolates beyond the fine level: each channel is held within 0 to 255.
TEST(BitmapMipmap, ExtrapolatedBlendIsLimitedToAByte) {
  struct Case {
    unsigned char lastColumn, others;
    int expected;
  } cases[] = {{255, 0, 255}, {0, 200, 0}};
  for (const Case &c : cases) {
    Bitmap source =
        MakeImage(5, 4, [&c](int x, int, unsigned char *p) { p[0] = p[1] = p[2] = x == 4 ? c.lastColumn : c.others; });
    BitmapMipmap m(&source);
    ASSERT_EQ(m.NumLevels(), 1);
    unsigned char rgb[3];
    EXPECT_TRUE(m.GetColor(U(4, 5), V(1, 4), 1 / 4.725, rgb));
    EXPECT_EQ(rgb[0], c.expected) << int(c.lastColumn) << " over " << int(c.others);
  }
}

TEST(BitmapMipmap, ImageWithoutLevelsAnswersFromItselfForAnyFootprint) {
  Bitmap source = UniformImage(3, 100, 40, 50, 60);
  BitmapMipmap m(&source);
  ASSERT_EQ(m.NumLevels(), 0);
  for (double size : {0.0, 0.5, 1.0, 1e9, std::numeric_limits<double>::infinity()}) {
    unsigned char rgb[3] = {0, 0, 0};
    EXPECT_TRUE(m.GetColor(0.5, 0.5, size, rgb)) << size;
    EXPECT_EQ(rgb[0], 40);
    EXPECT_EQ(rgb[1], 50);
    EXPECT_EQ(rgb[2], 60);
  }
}

TEST(BitmapMipmap, GreyAndAlphaImagesAreReadAsRGB) {
  Bitmap grey(16, 16, 1, 0);
  const unsigned char g = 90;
  grey.Set(1, &g);
  BitmapA rgba(16, 16, 3, 0);
  const unsigned char px[4] = {10, 20, 30, 0};
  rgba.Set(4, px);
  struct Case {
    const Bitmap *source;
    unsigned char r, g, b;
  } cases[] = {{&grey, 90, 90, 90}, {&rgba, 10, 20, 30}};
  for (const Case &c : cases) {
    BitmapMipmap m(c.source);
    EXPECT_EQ(m.Base().PixelSize(), 3);
    ASSERT_EQ(m.NumLevels(), 3);
    for (double size : {0.0, 1.0 / 10, 1.0}) {
      unsigned char rgb[3] = {0, 0, 0};
      EXPECT_TRUE(m.GetColor(0.3, 0.6, size, rgb));
      EXPECT_EQ(rgb[0], c.r) << size;
      EXPECT_EQ(rgb[1], c.g) << size;
      EXPECT_EQ(rgb[2], c.b) << size;
    }
  }
}

TEST(BitmapMipmap, FailedLookupsWriteBlack) {
  Bitmap source = UniformImage(64, 64, 200, 200, 200);
  BitmapMipmap m(&source);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double size : {0.0, 0.05}) {
    unsigned char rgb[3] = {9, 9, 9};
    EXPECT_FALSE(m.GetColor(nan, 0.5, size, rgb)) << size;
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[2], 0);
  }
  Bitmap empty;
  BitmapMipmap none(&empty);
  unsigned char rgb[3] = {9, 9, 9};
  EXPECT_FALSE(none.GetColor(0.5, 0.5, 0.0, rgb));
  EXPECT_EQ(rgb[0], 0);
  BitmapMipmap null(nullptr);
  EXPECT_FALSE(null.GetColor(0.5, 0.5, 1.0, rgb));
}

TEST(BitmapMipmap, NotANumberFootprintReadsTheFullImage) {
  Bitmap source = Checker(32, 32, 1);
  BitmapMipmap m(&source);
  unsigned char rgb[3];
  EXPECT_TRUE(m.GetColor(U(1, 32), V(0, 32), std::numeric_limits<double>::quiet_NaN(), rgb));
  EXPECT_EQ(rgb[0], 255);
}

}  // namespace
