/*
 * Loads images from files and from memory, and checks that bad input is refused with a reason
 * while the caller's image stays as it was. Good files come from the engine's own writer. Bad ones
 * are good files with bytes changed or cut off, or headers laid out by hand, which also reach
 * variants such as colour maps, top-down rows and bit masks. Pixel noise grows from fixed seeds,
 * so each run sees the same bytes.
 */
#include "ImageLoader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ImageTestFiles.h"
#include "ImageWriter.h"

namespace {

Bitmap Noise(int w, int h, int format, unsigned seed) {
  Bitmap b(w, h, format, 0);
  for (size_t i = 0; i < b.ByteCount(); ++i) {
    // Unsigned arithmetic wraps, which this generator relies on. The byte is taken from bits 16 to
    // 23 because the lowest bits repeat quickly; the very lowest just alternates.
    seed = seed * 1103515245u + 12345u;
    b.data[i] = static_cast<unsigned char>(seed >> 16);
  }
  return b;
}

// The RGB bytes a loaded copy of img should hold.
Bitmap AsRgb(const Bitmap &img) {
  // A grey image has one byte a pixel, which fills all three channels: 90 becomes 90, 90, 90.
  Bitmap out(img.width, img.height, 3, 0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (int c = 0; c < 3; ++c) out.Pixel(x, y)[c] = img.Pixel(x, y)[img.format == 1 ? 0 : c];
  return out;
}

bool SameBytes(const Bitmap &a, const Bitmap &b) {
  // The sizes are compared first, so memcmp runs only on buffers of equal length.
  return a.width == b.width && a.height == b.height && a.PixelSize() == b.PixelSize() &&
         std::memcmp(a.data, b.data, a.ByteCount()) == 0;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table.
uint32_t Crc32(const unsigned char *p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is mixed
    // in only when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Highest byte first, as PNG stores numbers: 30000 is 0x7530 and becomes 00 00 75 30.
void PutBE32(std::vector<unsigned char> &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The order matters: tests take PNG as entry 0 and BMP as entry 4. The last field decides between
// an exact comparison and an average one.
const struct Format {
  ImageFormat format;
  const char *ext;
  bool lossless;
} kFormats[] = {{ImageFormat::PNG, "png", true},
                {ImageFormat::JPEG, "jpg", false},
                {ImageFormat::TIFF, "tif", true},
                {ImageFormat::TGA, "tga", true},
                {ImageFormat::BMP, "bmp", true}};

// A file of each format, written by the engine.
std::string Written(const ScratchDir &dir, const Format &f, const Bitmap &img, const std::string &name = "img") {
  std::string path = dir / (name + "." + f.ext);
  std::string why;
  EXPECT_TRUE(WriteImageFile(path, img, f.format, false, &why)) << why;
  return path;
}

// Makes a damaged copy of a good file of the format: each way a file may lie.
enum class Damage { Truncated, WrongMagic, HugeSize };

// Works on its own copy of the bytes, so one good file can serve for every kind of damage.
std::vector<unsigned char> Damaged(std::vector<unsigned char> b, const Format &f, Damage d) {
  if (d == Damage::Truncated) {
    // TGA keeps its 18-byte header whole and loses half of the rest, so the fault is in the data
    // after it; the other formats are cut at half their length.
    b.resize(f.format == ImageFormat::TGA ? 18 + (b.size() - 18) / 2 : b.size() / 2);
    return b;
  }
  if (d == Damage::WrongMagic) {
    // TGA has no signature at its start, so the image type byte is spoilt instead.
    if (f.format == ImageFormat::TGA)
      b[2] = 77;  // no image type of that number
    else
      b[0] ^= 0x55, b[1] ^= 0x55;
    return b;
  }
  switch (f.format) {
    case ImageFormat::PNG:  // IHDR width and height, with a good checksum
      // After the 8-byte signature come the chunk length and type, which puts width at 16, height
      // at 20 and the checksum at 29. It covers type and data, 4 + 13 = 17 bytes from 12. Being
      // correct, it leaves the size as the only reason to refuse.
      PutBE32(b, 16, 30000);
      PutBE32(b, 20, 30000);
      PutBE32(b, 29, Crc32(&b[12], 17));
      break;
    case ImageFormat::JPEG:
      // Starts after the two-byte start marker. The bound keeps i + 8, the last byte changed,
      // inside the file. Both sides become 0xEA60, which is 60000.
      for (size_t i = 2; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {  // SOF0: height, width
          b[i + 5] = b[i + 7] = 0xEA, b[i + 6] = b[i + 8] = 0x60;
          break;
        }
      break;
    case ImageFormat::TIFF: {
      // Read with the low byte first. The top byte is made unsigned before the shift, so that it
      // can't move into the sign bit of an int.
      uint32_t ifd = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<uint32_t>(b[7]) << 24);
      unsigned n = b[ifd] | (b[ifd + 1] << 8);
      for (unsigned e = 0; e < n; ++e) {
        // The directory begins with a 2-byte count, followed by entries of 12 bytes with the value
        // at offset 8. Tags 256 and 257 are width and height, set to 60000 here.
        size_t at = ifd + 2 + 12 * e;
        unsigned tag = b[at] | (b[at + 1] << 8);
        if (tag == 256 || tag == 257) b[at + 8] = 0x60, b[at + 9] = 0xEA, b[at + 10] = b[at + 11] = 0;
      }
      break;
    }
    case ImageFormat::TGA:
      b[12] = b[13] = b[14] = b[15] = 0xFF;
      break;
    case ImageFormat::BMP:
      b[18] = 0xA0, b[19] = 0x86, b[20] = 0x01, b[21] = 0;  // 100000
      b[22] = 0xA0, b[23] = 0x86, b[24] = 0x01, b[25] = 0;
      break;
  }
  return b;
}

}  // namespace

TEST(ImageLoaderRoundTrip, EveryFormatReadsBackWhatWasWritten) {
  ScratchDir dir;
  for (const Format &f : kFormats)
    for (int format : {3, 1}) {
      // A width of 7 is deliberate: its 21 bytes of colour don't fill a whole number of 4-byte
      // units, so BMP rows need padding.
      Bitmap img = f.lossless ? Noise(7, 5, format, 3) : Bitmap(16, 16, format, 0);
      if (!f.lossless)  // smooth, so that the lossy format keeps it closely
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x)
            for (int c = 0; c < format; ++c) img.Pixel(x, y)[c] = static_cast<unsigned char>(x * 8 + y * 4 + c * 30);
      std::string path = Written(dir, f, img, std::string("rt") + std::to_string(format));
      Bitmap back;
      std::string why;
      ASSERT_TRUE(LoadBitmap(path, back, &why)) << f.ext << ": " << why;
      EXPECT_EQ(3, back.format);
      Bitmap expected = AsRgb(img);
      if (f.lossless) {
        EXPECT_TRUE(SameBytes(expected, back)) << f.ext << " format " << format;
      } else {
        ASSERT_EQ(expected.width, back.width);
        // Single bytes may be off after lossy compression, so only the average difference is
        // limited, to less than 4 levels.
        double diff = 0;
        for (size_t i = 0; i < back.ByteCount(); ++i) diff += std::abs(back.data[i] - expected.data[i]);
        EXPECT_LT(diff / back.ByteCount(), 4.0) << f.ext;
      }
    }
}

TEST(ImageLoaderRoundTrip, BothNameFormsLoad) {
  ScratchDir dir;
  Bitmap img = Noise(3, 2, 3, 9);
  std::string path = Written(dir, kFormats[0], img);
  Bitmap a, b;
  EXPECT_TRUE(LoadBitmap(path.c_str(), a));
  EXPECT_TRUE(LoadBitmap(path, b));
  EXPECT_TRUE(SameBytes(a, b));
}

TEST(ImageLoaderDamaged, EveryFormatRefusesDamageAndKeepsTheImage) {
  ScratchDir dir;
  Bitmap img = Noise(40, 30, 3, 5);
  for (const Format &f : kFormats) {
    std::vector<unsigned char> good = ReadAll(Written(dir, f, img));
    for (Damage d : {Damage::Truncated, Damage::WrongMagic, Damage::HugeSize}) {
      std::string path = dir / (std::string("bad.") + f.ext);
      WriteAll(path, Damaged(good, f, d));
      // A known small image goes in and must come out unchanged, so callers can go on using their
      // old image after a failed load.
      Bitmap keep = Noise(2, 2, 3, 1), before = keep;
      std::string why;
      EXPECT_FALSE(LoadBitmap(path, keep, &why)) << f.ext << " damage " << static_cast<int>(d);
      EXPECT_FALSE(why.empty()) << f.ext;
      EXPECT_TRUE(SameBytes(before, keep)) << f.ext;
    }
  }
}

TEST(ImageLoaderDamaged, MissingEmptyAndUnknownFilesAreRefused) {
  ScratchDir dir;
  Bitmap b;
  std::string why;
  EXPECT_FALSE(LoadBitmap(dir / "none.png", b, &why));
  EXPECT_NE(std::string::npos, why.find("none.png"));
  WriteAll(dir / "empty.tga", {});
  EXPECT_FALSE(LoadBitmap(dir / "empty.tga", b, &why));
  WriteAll(dir / "text.png", {'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(LoadBitmap(dir / "text.png", b, &why));
  EXPECT_FALSE(LoadBitmap("", b, &why));
  // None of the five refused loads above may have put anything into b.
  EXPECT_TRUE(b.Empty());
}

TEST(ImageLoaderDamaged, BmpPixelDataPastTheEndIsRefused) {
  ScratchDir dir;
  std::vector<unsigned char> b = ReadAll(Written(dir, kFormats[4], Noise(4, 4, 3, 2)));
  b[10] = 0xF0, b[11] = 0xFF;  // pixel data offset beyond the file
  WriteAll(dir / "lie.bmp", b);
  Bitmap out;
  std::string why;
  EXPECT_FALSE(LoadBitmap(dir / "lie.bmp", out, &why));
  EXPECT_NE(std::string::npos, why.find("damaged BMP file"));
}

// A header may claim an allowed size that its few bytes cannot hold; stb_image
// would decode a picture of zeros that large before noticing.
TEST(ImageLoaderDamaged, TgaAndBmpClaimingMorePixelsThanTheirBytesAreRefusedUnread) {
  // Stores the low byte first: 5000 is 0x1388 and becomes 88 13.
  auto le16 = [](std::vector<unsigned char> &b, size_t at, unsigned v) { b[at] = v & 0xFF, b[at + 1] = v >> 8; };
  std::vector<unsigned char> tga(18 + 6, 0);  // 24856 x 4351 true colour in six bytes (a fuzzer's find)
  tga[2] = 2, le16(tga, 12, 24856), le16(tga, 14, 4351), tga[16] = 24;
  // A packet holds at most 128 pixels, so 100 million pixels need at least 781250 packets, far
  // more than 40 bytes can hold.
  std::vector<unsigned char> runs(18 + 40, 0x7F);  // 20000 x 5000 in run packets of 128 each
  std::fill(runs.begin(), runs.begin() + 18, 0);
  runs[2] = 10, le16(runs, 12, 20000), le16(runs, 14, 5000), runs[16] = 24;
  // All the size fields fit into the 17 bytes, so the claim can be read although the header is
  // incomplete.
  std::vector<unsigned char> cut(17, 0);  // 10496 x 4113 at 16 bits, the header a byte short (another find)
  cut[2] = 2, le16(cut, 12, 10496), le16(cut, 14, 4113), cut[16] = 16;
  std::vector<unsigned char> bmp(54 + 64, 0);  // 10000 x 10000 at 24 bits
  bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, le16(bmp, 18, 10000), le16(bmp, 22, 10000);
  bmp[26] = 1, bmp[28] = 24;
  const struct {
    const char *name;
    const std::vector<unsigned char> &bytes;
  } cases[] = {{"raw.tga", tga}, {"runs.tga", runs}, {"cut.tga", cut}, {"rows.bmp", bmp}};
  ScratchDir dir;
  for (const auto &c : cases) {
    WriteAll(dir / c.name, c.bytes);
    rusage before{}, after{};
    // ru_maxrss is the peak memory of the process, in kilobytes on Linux. The difference shows
    // growth beyond the earlier peak, and the limit below is 32 MB.
    getrusage(RUSAGE_SELF, &before);
    Bitmap b;
    std::string why;
    EXPECT_FALSE(LoadBitmap(dir / c.name, b, &why)) << c.name;
    getrusage(RUSAGE_SELF, &after);
    EXPECT_NE(std::string::npos, why.find("truncated")) << c.name << ": " << why;
    // Every claimed picture is 100 MB or more.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << c.name;
  }
  // The bound is the format's own: 256 x 256 of one colour in the fewest run packets loads.
  std::vector<unsigned char> compact(18, 0);
  compact[2] = 10, le16(compact, 12, 256), le16(compact, 14, 256), compact[16] = 24;
  // 65536 pixels make 512 packets. 0xFF is the run bit plus 127, and the length is stored less
  // one, so it means 128 pixels. The colour follows as blue, green, red.
  for (int k = 0; k < 256 * 256 / 128; ++k) compact.insert(compact.end(), {0xFF, 10, 20, 30});
  WriteAll(dir / "compact.tga", compact);
  Bitmap b;
  std::string why;
  ASSERT_TRUE(LoadBitmap(dir / "compact.tga", b, &why)) << why;
  EXPECT_EQ(256, b.width);
  const unsigned char rgb[3] = {30, 20, 10};
  EXPECT_EQ(0, std::memcmp(b.Pixel(255, 255), rgb, 3));
  // One byte less leaves the last run without its red value, so the bound must be exact and not
  // just roughly right.
  compact.resize(compact.size() - 1);
  WriteAll(dir / "compact.tga", compact);
  EXPECT_FALSE(LoadBitmap(dir / "compact.tga", b, &why));
}

TEST(ImageLoaderFormats, TgaRunLengthColourMappedAndTopDown) {
  // 3 x 2, colour-mapped with run-length packets, rows from the top.
  std::vector<unsigned char> f = {0, 1, 9, 0, 0, 2, 0, 24, 0, 0, 0, 0, 3, 0, 2, 0, 8, 0x20,
                                  // colour map: BGR entries 0 and 1
                                  10, 20, 30, 40, 50, 60,
                                  // run of 4 x index 1, then raw packet of 2: index 0, index 1
                                  0x83, 1, 0x01, 0, 1};
  ScratchDir dir;
  WriteAll(dir / "map.tga", f);
  Bitmap b;
  std::string why;
  ASSERT_TRUE(LoadBitmap(dir / "map.tga", b, &why)) << why;
  ASSERT_EQ(3, b.width);
  ASSERT_EQ(2, b.height);
  // Index 1 is stored as 40, 50, 60 in blue, green, red order. The run byte 0x83 means 3 + 1 = 4
  // pixels: the whole top row and the first pixel of the next, so a run may cross a row end.
  const unsigned char one[3] = {60, 50, 40}, zero[3] = {30, 20, 10};
  EXPECT_EQ(0, std::memcmp(b.Pixel(0, 0), one, 3));
  EXPECT_EQ(0, std::memcmp(b.Pixel(0, 1), one, 3));
  EXPECT_EQ(0, std::memcmp(b.Pixel(1, 1), zero, 3));
  EXPECT_EQ(0, std::memcmp(b.Pixel(2, 1), one, 3));
  f[f.size() - 1] = 7;  // an index outside the map reads as entry 0
  WriteAll(dir / "map.tga", f);
  ASSERT_TRUE(LoadBitmap(dir / "map.tga", b, &why)) << why;
  EXPECT_EQ(0, std::memcmp(b.Pixel(2, 1), zero, 3));
  // Takes away both indices and leaves the packet byte that announces them.
  f.resize(f.size() - 2);  // the raw packet cut short
  WriteAll(dir / "map.tga", f);
  EXPECT_FALSE(LoadBitmap(dir / "map.tga", b, &why));
}

TEST(ImageLoaderFormats, BmpPaletteTopDownAndBitFields) {
  // 2 x 2 at 8 bits, rows from the top (negative height), two palette entries.
  std::vector<unsigned char> f(14 + 40 + 8 + 8, 0);
  // Low byte first. It captures f by reference and so writes into whatever buffer f holds at the
  // time of the call.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  f[0] = 'B', f[1] = 'M';
  put32(2, static_cast<uint32_t>(f.size()));
  put32(10, 14 + 40 + 8);
  put32(14, 40);
  put32(18, 2);
  put32(22, static_cast<uint32_t>(-2));
  f[26] = 1, f[28] = 8;
  put32(46, 2);
  f[54] = 1, f[55] = 2, f[56] = 3;  // entry 0: BGR
  f[58] = 9, f[59] = 8, f[60] = 7;  // entry 1
  // Two index bytes are padded to a row of 4, so the second row starts at 66.
  f[62] = 1, f[63] = 0;             // top row: 1, 0
  f[66] = 0, f[67] = 1;             // bottom row: 0, 1
  ScratchDir dir;
  WriteAll(dir / "pal.bmp", f);
  Bitmap b;
  std::string why;
  ASSERT_TRUE(LoadBitmap(dir / "pal.bmp", b, &why)) << why;
  const unsigned char e0[3] = {3, 2, 1}, e1[3] = {7, 8, 9};
  EXPECT_EQ(0, std::memcmp(b.Pixel(0, 0), e1, 3));
  EXPECT_EQ(0, std::memcmp(b.Pixel(1, 0), e0, 3));
  EXPECT_EQ(0, std::memcmp(b.Pixel(1, 1), e1, 3));
  // 16 bits with 5-6-5 masks, 1 x 1, bottom-up.
  std::vector<unsigned char> g(14 + 40 + 12 + 4, 0);
  // After the swap f is the new, zeroed buffer, so put32 fills the second file without a change.
  f.swap(g);
  f[0] = 'B', f[1] = 'M';
  put32(10, 14 + 40 + 12);
  put32(14, 40);
  put32(18, 1);
  put32(22, 1);
  f[26] = 1, f[28] = 16;
  // Compression 3 means bit fields: the red, green and blue masks follow the 40-byte header, from
  // offset 54.
  put32(30, 3);
  put32(54, 0xF800), put32(58, 0x07E0), put32(62, 0x001F);
  f[66] = 0xE0, f[67] = 0x07;  // pure green
  WriteAll(dir / "565.bmp", f);
  ASSERT_TRUE(LoadBitmap(dir / "565.bmp", b, &why)) << why;
  EXPECT_EQ(0, b.data[0]);
  // Six set bits are 63, which must be scaled to the full 255; a plain shift by two would give
  // only 252.
  EXPECT_EQ(255, b.data[1]);
  EXPECT_EQ(0, b.data[2]);
}

TEST(ImageLoaderDecode, PngBytesBecomeRgba) {
  ScratchDir dir;
  Bitmap img = Noise(5, 4, 3, 11);
  std::vector<unsigned char> bytes = ReadAll(Written(dir, kFormats[0], img));
  BitmapA a;
  std::string why;
  ASSERT_TRUE(LoadBitmapADecode(bytes.data(), static_cast<int>(bytes.size()), a, &why)) << why;
  EXPECT_EQ(3, a.format);
  // BitmapA still reports format 3, but a pixel takes 4 bytes because alpha comes on top. PNG
  // noise without alpha must get 255 there.
  EXPECT_EQ(4, a.PixelSize());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(0, std::memcmp(a.Pixel(x, y), img.Pixel(x, y), 3));
      EXPECT_EQ(255, a.Pixel(x, y)[3]);
    }
  BitmapA keep(1, 1, 3, 0);
  // Cuts at nothing, inside the 8-byte signature, halfway, and one byte before the end. Even the
  // last is refused, and keep stays 1 pixel wide.
  for (size_t cut : {size_t(0), size_t(7), bytes.size() / 2, bytes.size() - 1}) {
    EXPECT_FALSE(LoadBitmapADecode(bytes.data(), static_cast<int>(cut), keep, &why)) << cut;
    EXPECT_EQ(1, keep.width);
  }
  EXPECT_FALSE(LoadBitmapADecode(nullptr, 100, keep, &why));
  Format png = kFormats[0];
  // The same oversized header as in the file test, now through the memory path.
  std::vector<unsigned char> huge = Damaged(bytes, png, Damage::HugeSize);
  EXPECT_FALSE(LoadBitmapADecode(huge.data(), static_cast<int>(huge.size()), keep, &why));
}
