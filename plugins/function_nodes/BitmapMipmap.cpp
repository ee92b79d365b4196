/*
 * Builds successively halved RGB copies of an image and answers colour lookups from them. The
 * constructor normalises the source into base, then averages each level from the one before it, so
 * levels must be made finest first. GetColor relies on that order: it picks a level by footprint
 * and mixes it with its next finer neighbour, which is base for level 0.
 */
#include "BitmapMipmap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFilter = 1.4;

// Three bytes a pixel whatever the source holds: grey repeats its level,
// alpha is dropped.
void CopyAsRGB(const Bitmap &source, Bitmap &out) {
  if (source.Empty()) return;
  if (source.format == 3 && source.PixelSize() == 3) {
    out = source;
    return;
  }
  if (!out.Create(source.width, source.height, 3, source.flag)) return;
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const unsigned char *s = source.Pixel(x, y);
      unsigned char *d = out.Pixel(x, y);
      if (source.format == 3) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
      } else {
        d[0] = d[1] = d[2] = s[0];
      }
    }
}

bool Lookup(const Bitmap &b, double u, double v, unsigned char *rgb) {
  // v runs upwards while rows run downwards, hence the flip: v = 0.25 in an image 100 high reads
  // at y = 75.
  return b.GetHQColor(u * b.width, (1 - v) * b.height, kFilter, rgb);
}

}  // namespace

BitmapMipmap::BitmapMipmap(const Bitmap *source) : base(new Bitmap) {
  if (source) CopyAsRGB(*source, *base);
  const Bitmap *previous = base;
  int w = base->width / 2, h = base->height / 2;
  // Stops once either side would drop below 2: a 10x5 base gets one 5x2 level, since the next
  // would be 2x1. Halving rounds down, so the fifth row is left out.
  while (w >= 2 && h >= 2) {
    Bitmap *level = new Bitmap(w, h, base->format, 0);
    if (level->Empty()) {  // out of memory: the finer levels still serve
      delete level;
      break;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char *a = previous->Pixel(2 * x, 2 * y);
        const unsigned char *b = previous->Pixel(2 * x + 1, 2 * y);
        const unsigned char *c = previous->Pixel(2 * x, 2 * y + 1);
        const unsigned char *d = previous->Pixel(2 * x + 1, 2 * y + 1);
        unsigned char *o = level->Pixel(x, y);
        // The sum is an int of at most 1020, so the shifted result fits a byte; fractions drop, as
        // in 1, 2, 2, 2 giving 1.
        for (int k = 0; k < 3; ++k) o[k] = static_cast<unsigned char>((a[k] + b[k] + c[k] + d[k]) >> 2);
      }
    levels.push_back(level);
    previous = level;
    w = level->width / 2;
    h = level->height / 2;
  }
}

BitmapMipmap::~BitmapMipmap() {
  for (Bitmap *level : levels) delete level;
  delete base;
}

bool BitmapMipmap::GetColor(double u, double v, double size, unsigned char *rgb) const {
  rgb[0] = rgb[1] = rgb[2] = 0;
  const double W = base->width, H = base->height;
  double S = size * 1.05;
  if (!(S >= 0)) S = 0;  // NaN or a negative footprint asks for nothing wider than sharp
  // Without reduced levels the full image is all there is, whatever the footprint.
  if ((S < 1 / W && S < 1 / H) || levels.empty()) return Lookup(*base, u, v, rgb);

  const size_t n = levels.size();
  size_t coarse = n - 1;
  // Finds the finest level whose pixels are wider than the footprint both ways. The last level
  // needs no test, being the fallback.
  for (size_t i = 0; i + 1 < n; ++i)
    if (S < 1.0 / levels[i]->width && S < 1.0 / levels[i]->height) {
      coarse = i;
      break;
    }
  const Bitmap &L = *levels[coarse];
  const Bitmap &F = coarse == 0 ? *base : *levels[coarse - 1];
  const bool wide = L.width > L.height;
  const int c = wide ? L.width : L.height;
  const int f = wide ? F.width : F.height;
  // t is the finer level's weight. With sides of 256 and 128, a footprint S of 1/192 gives (192 -
  // 128) / 128 = 0.5. S is never 0 here, as that has already returned from the full image.
  double t = (1 / S - c) / static_cast<double>(f - c);
  if (t < 0) t = 0;

  unsigned char fine[3] = {0, 0, 0}, coarseRGB[3] = {0, 0, 0};
  bool ok = Lookup(F, u, v, fine);
  if (ok) ok = Lookup(L, u, v, coarseRGB);
  if (!ok) return false;  // rgb stays black
  for (int k = 0; k < 3; ++k) {
    double mixed = std::trunc(fine[k] * t + coarseRGB[k] * (1 - t));
    rgb[k] = static_cast<unsigned char>(std::clamp(mixed, 0.0, 255.0));
  }
  return true;
}
