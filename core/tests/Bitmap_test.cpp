/*
 * Checks the bitmap types on small images whose results can be worked out by hand: creation and
 * memory layout, fills, filtered sampling, copies between the kinds with and without alpha,
 * blitting and clearing. Each test builds its own bitmaps and shares nothing, so they may run in
 * any order. Refused operations are checked through their false return.
 */
#include "Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

TEST(BitmapTest, FieldsComeFirstInTheirOrder) {
  Bitmap b;
  EXPECT_TRUE(b.Create(4, 3, 3, 0));
  EXPECT_EQ(4, b.width);
  EXPECT_EQ(3, b.height);
  EXPECT_EQ(3, b.format);
  EXPECT_EQ(0, b.flag);
  // pixel bytes, width, height, format, flag in declaration order
  auto *base = reinterpret_cast<const char *>(&b);
  const char *fields[] = {reinterpret_cast<const char *>(&b.data), reinterpret_cast<const char *>(&b.width),
                          reinterpret_cast<const char *>(&b.height), reinterpret_cast<const char *>(&b.format),
                          reinterpret_cast<const char *>(&b.flag)};
  for (int i = 1; i < 5; ++i) EXPECT_LT(fields[i - 1] - base, fields[i] - base);
  for (size_t i = 0; i < b.ByteCount(); ++i) EXPECT_EQ(0, b.data[i]);
  // Rows are packed without padding: two rows of 4 pixels plus 1 make 9 pixels, so byte 27.
  EXPECT_EQ(b.data + (2 * 4 + 1) * 3, b.Pixel(1, 2));
}

TEST(BitmapTest, PixelSizesOfBothKinds) {
  struct Case {
    bool alpha;
    int format, size;
  } cases[] = {{false, 3, 3}, {false, 1, 1}, {true, 3, 4}, {true, 1, 2}};
  for (const Case &c : cases) {
    BitmapA a;
    Bitmap b;
    // Going through the base reference shows that Create and PixelSize still count the alpha byte
    // of a BitmapA.
    Bitmap &img = c.alpha ? static_cast<Bitmap &>(a) : b;
    ASSERT_TRUE(img.Create(5, 2, c.format, 0));
    EXPECT_EQ(c.size, img.PixelSize());
    EXPECT_EQ(static_cast<size_t>(5 * 2 * c.size), img.ByteCount());
  }
}

TEST(BitmapTest, CreateRefusesWhatCannotBeMade) {
  // Starts as a valid image, so the first refusal must also discard what was there.
  Bitmap b(2, 2, 3, 0);
  struct Case {
    int w, h, format;
  } bad[] = {{0, 5, 3},
             {5, -1, 3},
             {4, 4, 2},
             {4, 4, 4},
             {Bitmap::kMaxSide + 1, 1, 3},
             {Bitmap::kMaxSide, Bitmap::kMaxSide, 3}};
  for (const Case &c : bad) {
    EXPECT_FALSE(b.Create(c.w, c.h, c.format, 0));
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(0, b.width);
  }
}

TEST(BitmapTest, SetFillsEveryPixelWithTheValue) {
  BitmapA a(3, 2, 3, 0);
  const unsigned char v[4] = {1, 2, 3, 4};
  // The count must equal the pixel size, 4 here with alpha, not the format's 3.
  EXPECT_FALSE(a.Set(3, v));
  ASSERT_TRUE(a.Set(4, v));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(v[c], a.Pixel(x, y)[c]);
}

TEST(BitmapTest, HQColorAtCentresIsThePixelAndBetweenIsTheMix) {
  // Row 0 (top): 0, 200; row 1: 40, 120.
  Bitmap b(2, 2, 1, 0);
  b.Pixel(0, 0)[0] = 0, b.Pixel(1, 0)[0] = 200, b.Pixel(0, 1)[0] = 40, b.Pixel(1, 1)[0] = 120;
  // Centres lie at half coordinates: u = 0.75 is a quarter of the way from 0 to 200, so 50, and
  // (1, 1) averages all four pixels, 360 / 4 = 90.
  struct Case {
    double u, v;
    int expected;
  } cases[] = {
      {0.5, 0.5, 0},   {1.5, 0.5, 200}, {0.5, 1.5, 40}, {1.5, 1.5, 120},  // centres
      {1.0, 0.5, 100}, {0.75, 0.5, 50}, {0.5, 1.0, 20}, {1.0, 1.0, 90},   // between
      {0.0, 0.5, 0},   {2.0, 1.5, 120}, {-5, -5, 0},                      // edges repeat
  };
  for (const Case &c : cases) {
    // No case expects 99, so an output left unwritten fails.
    unsigned char out = 99;
    ASSERT_TRUE(b.GetHQColor(c.u, c.v, 1.5, &out));
    EXPECT_EQ(c.expected, out) << c.u << ", " << c.v;
  }
}

TEST(BitmapTest, HQColorGivesOnePixelInTheLayoutAndAWideFootprintBlurs) {
  BitmapA a(3, 1, 3, 0);
  const unsigned char v[4] = {10, 20, 30, 40};
  a.Set(4, v);
  a.Pixel(1, 0)[0] = 250;
  unsigned char out[4];
  ASSERT_TRUE(a.GetHQColor(1.5, 0.5, 1.4, out));
  EXPECT_EQ(250, out[0]);
  EXPECT_EQ(20, out[1]);
  EXPECT_EQ(40, out[3]);
  ASSERT_TRUE(a.GetHQColor(1.5, 0.5, 4.0, out));  // tent of radius 2: weights 1/4, 1/2, 1/4
  // 10 / 4 + 250 / 2 + 10 / 4 = 130.
  EXPECT_EQ(130, out[0]);
  Bitmap empty;
  EXPECT_FALSE(empty.GetHQColor(0.5, 0.5, 1.5, out));
  EXPECT_FALSE(a.GetHQColor(std::nan(""), 0.5, 1.5, out));
}

TEST(BitmapTest, CopyAndAssignmentAreDeepAndConvertAcrossKinds) {
  Bitmap b(2, 1, 3, 0);
  b.Pixel(1, 0)[2] = 77;
  Bitmap c = b;
  b.Pixel(1, 0)[2] = 1;
  EXPECT_EQ(77, c.Pixel(1, 0)[2]);
  BitmapA a;
  ASSERT_TRUE(Copy(a, c));
  EXPECT_EQ(3, a.format);
  EXPECT_EQ(77, a.Pixel(1, 0)[2]);
  // The source has no alpha, so the copy is filled in as opaque.
  EXPECT_EQ(255, a.Pixel(1, 0)[3]);
  a.Pixel(0, 0)[3] = 10;
  Bitmap back;
  ASSERT_TRUE(ConvertTo(back, a));
  EXPECT_EQ(3, back.PixelSize());
  EXPECT_EQ(77, back.Pixel(1, 0)[2]);
  Bitmap grey(1, 1, 1, 0);
  grey.data[0] = 9;
  BitmapA ga;
  ASSERT_TRUE(ConvertTo(ga, grey));
  EXPECT_EQ(1, ga.format);
  EXPECT_EQ(9, ga.data[0]);
  EXPECT_EQ(255, ga.data[1]);
}

TEST(BitmapTest, BlitDrawsClippedAndBlendsByAlpha) {
  Bitmap dst(4, 4, 3, 0);
  Bitmap src(2, 2, 3, 0);
  const unsigned char white[3] = {255, 255, 255};
  src.Set(3, white);
  // At (3, -1) only the source's pixel (0, 1) falls inside, landing on (3, 0); the rest is
  // clipped.
  ASSERT_TRUE(Blit(dst, src, 3, -1));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(x == 3 && y == 0 ? 255 : 0, dst.Pixel(x, y)[0]) << x << "," << y;
  BitmapA base(1, 1, 3, 0), over(1, 1, 3, 0);
  // The base is opaque black, so blending gives 200 * 128 / 255, about 100, and 100 * 128 / 255,
  // about 50; the tolerance of 1 allows either rounding.
  const unsigned char red[4] = {0, 0, 0, 255}, half[4] = {200, 100, 0, 128};
  base.Set(4, red);
  over.Set(4, half);
  ASSERT_TRUE(Blit(base, over, 0, 0));
  EXPECT_NEAR(100, base.data[0], 1);
  EXPECT_NEAR(50, base.data[1], 1);
  EXPECT_EQ(255, base.data[3]);
}

TEST(BitmapTest, ClearBitmapSetsEveryPixel) {
  BitmapA a(2, 2, 3, 0);
  ASSERT_TRUE(ClearBitmap(a, ColorA(1, 0.5, 0, 0.2)));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(255, a.data[i * 4]);
    // 0.5 * 255 = 127.5 must round up; truncation would give 127.
    EXPECT_EQ(128, a.data[i * 4 + 1]);
    EXPECT_EQ(0, a.data[i * 4 + 2]);
    EXPECT_EQ(51, a.data[i * 4 + 3]);
  }
  Bitmap empty;
  EXPECT_FALSE(ClearBitmap(empty, ColorA()));
}
