#pragma once
// Engine images: packed 8-bit pixels, rows top to bottom (render targets are
// the one exception: the renderer fills them bottom-up).
#include <cstddef>
#include "Color.h"

// RGB (format 3) or grey (format 1); a pixel is format bytes.
class Bitmap {
 public:
  unsigned char *data = nullptr;  // pixel (x, y) at (y * width + x) * PixelSize()
  int width = 0;
  int height = 0;
  int format = 0;
  int flag = 0;

  Bitmap() = default;
  // An image of that size (empty when it cannot be made).
  Bitmap(int w, int h, int format, int flag);
  Bitmap(const Bitmap &other);
  Bitmap &operator=(const Bitmap &other);
  virtual ~Bitmap();
  // Allocates width x height pixels (contents zero); false, and empty, on failure.
  virtual bool Create(int w, int h, int format, int flag);

  bool Resize(int w, int h, int format, int flag) { return Create(w, h, format, flag); }
  // Drops the pixels.
  void Clear();
  bool Empty() const { return data == nullptr; }
  int PixelSize() const { return format + alphaBytes_; }
  bool HasAlpha() const { return alphaBytes_ != 0; }
  size_t ByteCount() const;
  unsigned char *Pixel(int x, int y) { return data + Offset(x, y); }
  const unsigned char *Pixel(int x, int y) const { return data + Offset(x, y); }

  // Every pixel becomes the n-byte value; false unless n is the pixel size.
  bool Set(int n, const unsigned char *value);
  // Filtered colour at pixel coordinates (x right, y down, pixel centres at
  // half-integers), written as one pixel in this image's layout. size is the
  // footprint in pixels; up to 2 it is bilinear. False for an empty image or a
  // position that is not finite.
  bool GetHQColor(double u, double v, double size, unsigned char *out) const;

  // Largest side and pixel count an image may have.
  static constexpr int kMaxSide = 1 << 16;
  static constexpr long long kMaxPixels = 1LL << 28;

 protected:
  explicit Bitmap(int alphaBytes) : alphaBytes_(alphaBytes) {}
  size_t Offset(int x, int y) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
           static_cast<size_t>(PixelSize());
  }

 private:
  int alphaBytes_ = 0;
};

// RGBA (format 3) or grey and alpha (format 1); a pixel is format + 1 bytes, alpha last.
class BitmapA : public Bitmap {
 public:
  BitmapA() : Bitmap(1) {}
  BitmapA(int w, int h, int format, int flag);
  BitmapA(const BitmapA &other);
  BitmapA &operator=(const BitmapA &other);
};

// The first becomes a copy of the second; across kinds the pixels are converted.
bool Copy(Bitmap &destination, const Bitmap &source);
// Draws source into destination with its top-left at (x, y), blended by the
// source's alpha; pixels outside the destination are dropped.
bool Blit(Bitmap &destination, const Bitmap &source, int x, int y);
// Between the kinds, keeping grey or colour: alpha dropped, or added opaque.
bool ConvertTo(Bitmap &out, const BitmapA &in);
bool ConvertTo(BitmapA &out, const Bitmap &in);
// Every pixel becomes the colour (alpha where the image has it).
bool ClearBitmap(Bitmap &image, const ColorA &colour);

// Grey level of a colour (luma weights), written so that a grey colour gives exactly its level.
inline double GreyOf(const ColorA &c) { return c.g + 0.299 * (c.r - c.g) + 0.114 * (c.b - c.g); }

// A colour component (0..1, clamped; NaN as 0) as a byte, rounded.
inline unsigned char ComponentToByte(double c) {
  if (!(c > 0)) return 0;
  if (c >= 1) return 255;
  return static_cast<unsigned char>(c * 255.0 + 0.5);
}
