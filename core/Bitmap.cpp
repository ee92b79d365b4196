/*
 * Allocates, copies, converts, samples and fills packed 8-bit images. Create drops the old pixels
 * before it checks the new size, so a failed call leaves the image empty. Whether an image has
 * alpha is fixed at construction and survives assignment; Copy compares the two kinds and picks a
 * plain byte copy or a per-pixel conversion.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "Drawing.h"
#include "Filter.h"

Bitmap::Bitmap(int w, int h, int fmt, int fl) { Create(w, h, fmt, fl); }

// The new image has no alpha whatever the source's kind, so copying a BitmapA through this
// constructor drops its alpha.
Bitmap::Bitmap(const Bitmap &other) { Copy(*this, other); }

// The result of Copy is not passed on: after a failed allocation the image is simply empty.
Bitmap &Bitmap::operator=(const Bitmap &other) {
  if (this != &other) Copy(*this, other);
  return *this;
}

Bitmap::~Bitmap() { Clear(); }

BitmapA::BitmapA(int w, int h, int fmt, int fl) : Bitmap(1) { Create(w, h, fmt, fl); }

BitmapA::BitmapA(const BitmapA &other) : Bitmap(1) { Copy(*this, other); }

BitmapA &BitmapA::operator=(const BitmapA &other) {
  if (this != &other) Copy(*this, other);
  return *this;
}

size_t Bitmap::ByteCount() const {
  if (!data) return 0;
  return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(PixelSize());
}

void Bitmap::Clear() {
  delete[] data;
  data = nullptr;
  width = height = 0;
}

bool Bitmap::Create(int w, int h, int fmt, int fl) {
  Clear();
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  // Two sides at the limit of 65536 multiply to 2^32, which overflows int, so the product is taken
  // in 64 bits.
  if (static_cast<long long>(w) * h > kMaxPixels) return false;
  if (fmt != 1 && fmt != 3) return false;
  size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(fmt + alphaBytes_);
  data = new (std::nothrow) unsigned char[bytes]();
  if (!data) return false;
  width = w;
  height = h;
  format = fmt;
  flag = fl;
  return true;
}

bool Bitmap::Set(int n, const unsigned char *value) {
  if (!data || !value || n != PixelSize()) return false;
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  unsigned char *p = data;
  for (size_t i = 0; i < count; ++i, p += n) std::memcpy(p, value, static_cast<size_t>(n));
  return true;
}

namespace {
// The pixels a tent of radius r about c covers along one axis, edge pixels repeated.
struct TentAxis {
  // Inclusive, and possibly outside the image; the reader clamps them.
  int first, last;
  double centre, radius;
  void Init(double c, double r) {
    centre = c;
    radius = r;
    // Pixel i has its centre at i + 0.5. With c = 3 and r = 1 this gives pixels 2 to 3, each
    // weighing 0.5; with c = 2.5 it gives 1 to 3, but only pixel 2 has weight.
    first = static_cast<int>(std::ceil(c - r - 0.5));
    last = static_cast<int>(std::floor(c + r - 0.5));
  }
  double Weight(int i) const { return std::max(0.0, 1.0 - std::fabs(i + 0.5 - centre) / radius); }
};
}  // namespace

bool Bitmap::GetHQColor(double u, double v, double size, unsigned char *out) const {
  if (!data || !out || !std::isfinite(u) || !std::isfinite(v)) return false;
  double r = std::isfinite(size) ? std::max(1.0, size * 0.5) : 1.0;
  // Bounds the number of pixels visited when the footprint is huge.
  r = std::min(r, static_cast<double>(std::max(width, height)));
  // Positions beyond the image read its edge.
  u = std::clamp(u, -r, width + r);
  // At -r or height + r the tent covers only repeats of the edge row, so clamping changes no
  // result and keeps the int casts in Init in range.
  v = std::clamp(v, -r, height + r);
  TentAxis ax, ay;
  ax.Init(u, r);
  ay.Init(v, r);
  const int n = PixelSize();
  double sum[4] = {0, 0, 0, 0};
  double total = 0;
  for (int j = ay.first; j <= ay.last; ++j) {
    double wy = ay.Weight(j);
    if (wy <= 0) continue;
    // The index is clamped but the weight is not, so an edge pixel also collects the weight
    // falling beyond it.
    int yy = std::clamp(j, 0, height - 1);
    for (int i = ax.first; i <= ax.last; ++i) {
      double w = ax.Weight(i) * wy;
      if (w <= 0) continue;
      const unsigned char *p = Pixel(std::clamp(i, 0, width - 1), yy);
      for (int c = 0; c < n; ++c) sum[c] += w * p[c];
      total += w;
    }
  }
  if (total <= 0) return false;
  for (int c = 0; c < n; ++c) {
    // The weights need not add up to 1, hence the division. The added half makes the truncating
    // cast round: 127.6 becomes 128.1 and is stored as 128.
    double b = sum[c] / total + 0.5;
    out[c] = static_cast<unsigned char>(std::clamp(b, 0.0, 255.0));
  }
  return true;
}

namespace {
// Pixel-by-pixel conversion between the two kinds.
bool ConvertPixels(Bitmap &out, const Bitmap &in) {
  if (in.Empty()) {
    out.Clear();
    return true;
  }
  if (!out.Create(in.width, in.height, in.format, in.flag)) return false;
  const int ni = in.PixelSize(), no = out.PixelSize(), colour = in.format;
  size_t count = static_cast<size_t>(in.width) * static_cast<size_t>(in.height);
  const unsigned char *s = in.data;
  unsigned char *d = out.data;
  for (size_t i = 0; i < count; ++i, s += ni, d += no) {
    std::memcpy(d, s, static_cast<size_t>(colour));
    // Only an output with alpha has a byte left after its colour bytes.
    if (no > colour) d[colour] = 255;
  }
  return true;
}
}  // namespace

bool Copy(Bitmap &destination, const Bitmap &source) {
  // Create would free the source's pixels before they were copied.
  if (&destination == &source) return true;
  if (destination.HasAlpha() != source.HasAlpha()) return ConvertPixels(destination, source);
  if (source.Empty()) {
    destination.Clear();
    return true;
  }
  if (!destination.Create(source.width, source.height, source.format, source.flag)) return false;
  std::memcpy(destination.data, source.data, source.ByteCount());
  return true;
}

bool ConvertTo(Bitmap &out, const BitmapA &in) { return ConvertPixels(out, in); }
bool ConvertTo(BitmapA &out, const Bitmap &in) { return ConvertPixels(out, in); }

bool Blit(Bitmap &destination, const Bitmap &source, int x, int y) {
  // True means that both images had pixels, not that they overlapped.
  if (destination.Empty() || source.Empty()) return false;
  std::unique_ptr<Filter> d = CreateFilter(destination);
  std::unique_ptr<Filter> s = CreateFilter(static_cast<const Bitmap &>(source));
  Blit(*d, *s, x, y);
  return true;
}

bool ClearBitmap(Bitmap &image, const ColorA &colour) {
  if (image.Empty()) return false;
  unsigned char px[4];
  if (image.format == 1) {
    px[0] = ComponentToByte(GreyOf(colour));
  } else {
    px[0] = ComponentToByte(colour.r);
    px[1] = ComponentToByte(colour.g);
    px[2] = ComponentToByte(colour.b);
  }
  // The colour fills format bytes, so alpha goes at index 1 for grey and 3 for RGB.
  if (image.HasAlpha()) px[image.format] = ComponentToByte(colour.a);
  return image.Set(image.PixelSize(), px);
}
