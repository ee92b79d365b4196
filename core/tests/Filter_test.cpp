/*
 * Checks the pixel filters by sending colours through them and comparing the bytes of the bitmap
 * underneath. CreateFilter wraps a bitmap; the crop, rotation, sector, anti-alias and undo filters
 * wrap another filter, so a write passes from the outer filter inward and ends as bytes. Channels
 * are fractions of 255, and the expected bytes come from clamping and rounding them. The bool a
 * read or write returns tells whether it took effect, so refusals are tested beside the pixels.
 */
#include "Filter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Drawing.h"

namespace {
// Gives exactly the colour a read of these bytes gives, so that == can compare the two without a
// tolerance.
ColorA Byte(int r, int g, int b, int a = 255) { return ColorA(r / 255.0, g / 255.0, b / 255.0, a / 255.0); }
}  // namespace

TEST(FilterTest, EveryByteComesBackUnchangedInEveryLayout) {
  // Bit 1 of kind picks BitmapA, bit 0 picks one channel instead of three. The offset 85 * c makes
  // the channels of a pixel differ, so swapped channels would show, while each channel still runs
  // through all 256 values.
  for (int kind = 0; kind < 4; ++kind) {
    BitmapA a;
    Bitmap b;
    Bitmap &img = kind >= 2 ? static_cast<Bitmap &>(a) : b;
    ASSERT_TRUE(img.Create(256, 1, kind % 2 ? 1 : 3, 0));
    for (int x = 0; x < 256; ++x)
      for (int c = 0; c < img.PixelSize(); ++c) img.Pixel(x, 0)[c] = static_cast<unsigned char>((x + 85 * c) & 255);
    Bitmap copyB;
    BitmapA copyA;
    Bitmap &copy = kind >= 2 ? static_cast<Bitmap &>(copyA) : copyB;
    ASSERT_TRUE(copy.Create(256, 1, img.format, 0));
    // Passes a or b itself, not img: img is a Bitmap reference, so overload resolution would not
    // see a BitmapA.
    auto from = kind >= 2 ? CreateFilter(a) : CreateFilter(b);
    auto to = kind >= 2 ? CreateFilter(copyA) : CreateFilter(copyB);
    for (int x = 0; x < 256; ++x) {
      ColorA c;
      ASSERT_TRUE(from->ReadPixel(c, x, 0));
      ASSERT_TRUE(to->WritePixel(x, 0, c));
    }
    for (size_t i = 0; i < img.ByteCount(); ++i) ASSERT_EQ(img.data[i], copy.data[i]) << kind << " byte " << i;
  }
}

TEST(FilterTest, ReadsGiveBytesOver255AndOpaqueWithoutAlpha) {
  Bitmap b(1, 1, 3, 0);
  auto f = CreateFilter(b);
  ColorA c(0.5, 1.2, -0.1, 0.3);
  ASSERT_TRUE(f->WritePixel(0, 0, c));
  // 0.5 * 255 = 127.5 rounds up to 128. The alpha of 0.3 has no byte to go to, which is why the
  // read below gives 1.
  EXPECT_EQ(128, b.data[0]);
  EXPECT_EQ(255, b.data[1]);  // clamped
  EXPECT_EQ(0, b.data[2]);
  ColorA back;
  ASSERT_TRUE(f->ReadPixel(back, 0, 0));
  EXPECT_DOUBLE_EQ(128 / 255.0, back.r);
  EXPECT_DOUBLE_EQ(1.0, back.a);
}

TEST(FilterTest, OutsideTheImageNothingChanges) {
  Bitmap b(3, 2, 3, 0);
  auto f = CreateFilter(b);
  ColorA white(1, 1, 1, 1);
  struct P {
    int x, y;
  } outside[] = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}};
  for (const P &p : outside) {
    EXPECT_FALSE(f->WritePixel(p.x, p.y, white));
    EXPECT_FALSE(f->WritePixelI(p.x, p.y, white, 0.5));
    // A failed read must leave the caller's colour as it was, so it starts with values no pixel
    // here has.
    ColorA keep(0.1, 0.2, 0.3, 0.4);
    EXPECT_FALSE(f->ReadPixel(keep, p.x, p.y));
    EXPECT_EQ(ColorA(0.1, 0.2, 0.3, 0.4), keep);
  }
  for (size_t i = 0; i < b.ByteCount(); ++i) EXPECT_EQ(0, b.data[i]);
  EXPECT_TRUE(f->WritePixel(2, 1, white));
  EXPECT_EQ(3, f->GetWidth());
  EXPECT_EQ(2, f->GetHeight());
}

TEST(FilterTest, PointsTakeTheNearestPixelHalvesUpward) {
  Bitmap b(4, 4, 1, 0);
  auto f = CreateFilter(b);
  ColorA white(1, 1, 1, 1);
  // The nearest pixel is floor(v + 0.5): -0.5 gives 0, 2.5 gives 3 and 1.49 gives 1, while -0.6
  // gives -1 and is outside. 1e300 fits no int, so it has to be refused as well.
  EXPECT_TRUE(f->WritePoint(-0.5, -0.5, white));
  EXPECT_EQ(255, b.Pixel(0, 0)[0]);
  EXPECT_TRUE(f->WritePoint(2.5, 1.49, white));
  EXPECT_EQ(255, b.Pixel(3, 1)[0]);
  EXPECT_FALSE(f->WritePoint(-0.6, 0, white));
  EXPECT_FALSE(f->WritePoint(1e300, 0, white));
}

TEST(FilterTest, IntensityBlendsIntoThePixel) {
  Bitmap b(1, 1, 3, 0);
  auto f = CreateFilter(b);
  const unsigned char start[3] = {200, 100, 50};
  struct Case {
    double intensity;
    ColorA colour;
    // Each channel becomes old * (1 - intensity) + new * intensity, rounded: at 0.25 with white,
    // 200 gives 150 + 63.75 = 213.75, so 214, and 100 gives 138.75, so 139.
    int r, g;
  } cases[] = {{0.0, ColorA(1, 1, 1, 1), 200, 100},
               {1.0, ColorA(0, 1, 0, 1), 0, 255},
               {0.5, ColorA(0, 0, 0, 1), 100, 50},
               {0.25, ColorA(1, 1, 1, 1), 214, 139}};
  for (Case &c : cases) {
    // The blend depends on what the pixel holds, so each case starts from the same bytes.
    b.Set(3, start);
    EXPECT_TRUE(f->WritePixelI(0, 0, c.colour, c.intensity));
    EXPECT_EQ(c.r, b.data[0]) << c.intensity;
    EXPECT_EQ(c.g, b.data[1]) << c.intensity;
  }
}

TEST(FilterTest, ReadOnlyFormRefusesWrites) {
  Bitmap b(2, 2, 3, 0);
  // The const reference selects the read-only form.
  const Bitmap &cb = b;
  auto f = CreateFilter(cb);
  ColorA white(1, 1, 1, 1), c;
  EXPECT_FALSE(f->WritePixel(0, 0, white));
  EXPECT_FALSE(f->WritePixelI(0, 0, white, 1));
  f->Clear();
  f->Create(9, 9);
  EXPECT_EQ(2, b.width);
  EXPECT_TRUE(f->ReadPixel(c, 1, 1));
  EXPECT_EQ(0, b.data[0]);
}

TEST(FilterTest, CropInBothFormsPutsItsOriginAtTheCorner) {
  for (int form = 0; form < 2; ++form) {
    Bitmap b(8, 6, 1, 0);
    // Crop takes a corner and a size, CropCorners two corners with the second one exclusive. Both
    // calls cover x 2 to 4 and y 1 to 2.
    auto f = form == 0 ? Crop(2, 1, 3, 2, CreateFilter(b)) : CropCorners(2, 1, 5, 3, CreateFilter(b));
    EXPECT_EQ(3, f->GetWidth());
    EXPECT_EQ(2, f->GetHeight());
    ColorA white(1, 1, 1, 1);
    EXPECT_TRUE(f->WritePixel(0, 0, white));
    EXPECT_EQ(255, b.Pixel(2, 1)[0]);
    EXPECT_FALSE(f->WritePixel(3, 0, white));
    EXPECT_FALSE(f->WritePixel(-1, 0, white));
    Clear(*f, white);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(x >= 2 && x < 5 && y >= 1 && y < 3 ? 255 : 0, b.Pixel(x, y)[0]) << form << ":" << x << "," << y;
  }
  Bitmap b(4, 4, 1, 0);
  // The second corner lies before the first; the width must come out as 0, not -2.
  auto inverted = CropCorners(3, 3, 1, 1, CreateFilter(b));
  EXPECT_EQ(0, inverted->GetWidth());
}

TEST(FilterTest, RotateTurnsCounterClockwise) {
  struct Case {
    double degrees;
    // Rows grow downward: at 90 degrees (7, 5), two right of the centre (5, 5), lands on (5, 3),
    // two above it.
    int x, y, ex, ey;
  } cases[] = {{90, 7, 5, 5, 3}, {180, 7, 5, 3, 5}, {-90, 7, 5, 5, 7}, {90, 5, 3, 3, 5}, {0, 1, 2, 1, 2}};
  for (const Case &c : cases) {
    Bitmap b(11, 11, 1, 0);
    auto f = Rotate(c.degrees, 5, 5, CreateFilter(b));
    ColorA white(1, 1, 1, 1), back;
    EXPECT_TRUE(f->WritePixel(c.x, c.y, white));
    EXPECT_EQ(255, b.Pixel(c.ex, c.ey)[0]) << c.degrees;
    ASSERT_TRUE(f->ReadPixel(back, c.x, c.y));
    EXPECT_EQ(1.0, back.r);
  }
}

TEST(FilterTest, AngleCropKeepsOnlyItsSector) {
  struct Case {
    double a1, a2;
    int x, y;
    // Angles run counter-clockwise from +x with y downward, so (7, 3) is at 45 degrees and (7, 7)
    // at 315. A start above the end wraps through 0, so 300 to 60 holds (8, 5); equal angles give
    // an empty sector, 0 to 360 the full circle.
    bool inside;
  } cases[] = {{0, 90, 7, 3, true},    {0, 90, 3, 3, false},    {0, 90, 7, 7, false},
               {270, 360, 7, 7, true}, {270, 360, 3, 7, false}, {300, 60, 8, 5, true},
               {300, 60, 5, 2, false}, {30, 30, 8, 5, false},   {0, 360, 3, 7, true}};
  for (const Case &c : cases) {
    Bitmap b(11, 11, 1, 0);
    auto f = AngleCrop(c.a1, c.a2, 5, 5, CreateFilter(b));
    ColorA white(1, 1, 1, 1);
    EXPECT_EQ(c.inside, f->WritePixel(c.x, c.y, white)) << c.a1 << ".." << c.a2 << " at " << c.x << "," << c.y;
    EXPECT_EQ(c.inside ? 255 : 0, b.Pixel(c.x, c.y)[0]);
  }
}

TEST(FilterTest, AntiAliasSharesAPointAmongItsNeighbours) {
  Bitmap b(4, 3, 1, 0);
  auto f = AntiAlias(CreateFilter(b));
  ColorA white(1, 1, 1, 1);
  EXPECT_TRUE(f->WritePoint(1.25, 1, white));
  // x = 1.25 leaves 0.75 of white on pixel 1 (191.25) and 0.25 on pixel 2 (63.75). y is whole, so
  // row 0 gets nothing.
  EXPECT_EQ(191, b.Pixel(1, 1)[0]);
  EXPECT_EQ(64, b.Pixel(2, 1)[0]);
  EXPECT_EQ(0, b.Pixel(1, 0)[0]);
  EXPECT_TRUE(f->WritePoint(3, 2, white));
  EXPECT_EQ(255, b.Pixel(3, 2)[0]);
  ColorA c;
  ASSERT_TRUE(f->ReadPoint(c, 1.5, 1));
  EXPECT_NEAR((191 + 64) / 2.0 / 255.0, c.r, 1e-9);
  Bitmap b2(2, 1, 1, 0);
  auto plain = CreateFilter(b2);
  // Built on a reference, with plain still holding the inner filter, so plain has to outlive it.
  DumbAntiAliasFilter borrowed(*plain);
  EXPECT_TRUE(borrowed.WritePoint(0.5, 0, white));
  EXPECT_EQ(128, b2.Pixel(0, 0)[0]);
  EXPECT_EQ(128, b2.Pixel(1, 0)[0]);
}

TEST(FilterTest, UnDoRestoresEveryPixelToItsFirstColour) {
  Bitmap b(5, 5, 3, 0);
  for (size_t i = 0; i < b.ByteCount(); ++i) b.data[i] = static_cast<unsigned char>(i * 7);
  Bitmap before = b;
  auto target = CreateFilter(b);
  UnDoFilter undo(*target);
  ColorA red(1, 0, 0, 1), green(0, 1, 0, 1);
  undo.WritePixel(2, 2, red);
  undo.WritePixel(2, 2, green);
  undo.WritePixelI(1, 3, red, 0.3);
  undo.WritePixel(9, 9, red);  // outside: nothing to remember
  DrawLine(undo, 0, 0, 4, 4, green);
  // Every write inside the image adds a record, even to the same pixel: three before the line and
  // five along it. Pixel (2, 2) has three records, so its oldest must be restored last.
  EXPECT_EQ(3u + 5u, undo.Records().size());
  EXPECT_EQ(2, undo.Records()[0].x);
  EXPECT_EQ(Byte(before.Pixel(2, 2)[0], before.Pixel(2, 2)[1], before.Pixel(2, 2)[2]), undo.Records()[0].colour);
  EXPECT_NE(0, std::memcmp(before.data, b.data, b.ByteCount()));
  undo.UnDo();
  EXPECT_EQ(0, std::memcmp(before.data, b.data, b.ByteCount()));
  EXPECT_TRUE(undo.Records().empty());
  undo.WritePixel(0, 0, red);
  // Starts a new step by forgetting the records, so the UnDo after it has nothing to restore.
  undo.Initialize();
  undo.UnDo();
  EXPECT_EQ(255, b.data[0]);  // written before the new step: stays
}
