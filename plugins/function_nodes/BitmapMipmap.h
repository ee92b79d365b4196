#pragma once
// An RGB image with a pyramid of halved copies, looked up with a footprint:
// footprints below one full-resolution pixel read the image itself, larger
// ones blend the two levels whose pixel sizes bracket the footprint.
#include <vector>
#include "Bitmap.h"

class BitmapMipmap {
 public:
  // Copies the source (kept by the caller); a grey or alpha image is copied
  // as three bytes a pixel, so every level has the one layout the lookup reads.
  explicit BitmapMipmap(const Bitmap *source);
  ~BitmapMipmap();
  BitmapMipmap(const BitmapMipmap &) = delete;
  BitmapMipmap &operator=(const BitmapMipmap &) = delete;

  // Writes the colour at (u, v) (0..1 left to right, bottom to top) for a
  // footprint of `size` (a fraction of the image's sides) into rgb[0..2];
  // false, with black written where nothing could be read, when a lookup failed.
  bool GetColor(double u, double v, double size, unsigned char *rgb) const;

  const Bitmap &Base() const { return *base; }
  int NumLevels() const { return static_cast<int>(levels.size()); }
  const Bitmap &Level(int i) const { return *levels[static_cast<size_t>(i)]; }

 private:
  Bitmap *base;
  std::vector<Bitmap *> levels;  // finest first
};
