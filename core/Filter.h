#pragma once
// A pixel surface the drawing functions read and write: over an image, or
// wrapping another filter (a window of it, smoothing, turning, a sector, undo).
// Coordinates are pixels, x right and y down, (0, 0) the top-left pixel; point
// operations take the nearest pixel (halves upward) unless a filter smooths.
#include <memory>
#include <vector>
#include "Bitmap.h"
#include "Color.h"

class Filter {
 public:
  virtual ~Filter() {}
  virtual bool WritePixel(int x, int y, ColorA &colour) = 0;
  virtual bool ReadPixel(ColorA &colour, int x, int y) const = 0;
  // Blends the colour into the pixel: intensity 0 keeps it, 1 writes the colour.
  virtual bool WritePixelI(int x, int y, ColorA &colour, double intensity) = 0;
  virtual bool WritePoint(double x, double y, ColorA &colour);
  virtual bool ReadPoint(ColorA &colour, double x, double y) const;
  virtual bool WritePointI(double x, double y, ColorA &colour, double intensity);
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual void Clear() = 0;
  virtual void Create(int width, int height) = 0;
};

// A filter over an image's pixels; the image outlives it. Byte values written
// and read back come back unchanged; components are clamped to 0..1.
std::unique_ptr<Filter> CreateFilter(Bitmap &image);
std::unique_ptr<Filter> CreateFilter(BitmapA &image);
// Reads only: writes answer false and change nothing.
std::unique_ptr<Filter> CreateFilter(const Bitmap &image);

// The wrapping filters take the filter over and own it.
// The rectangle of width x height at (x, y) as a filter of that size.
std::unique_ptr<Filter> Crop(int x, int y, int width, int height, std::unique_ptr<Filter> f);
// The same rectangle given by its corners: (x1, y1) included, (x2, y2) excluded.
std::unique_ptr<Filter> CropCorners(int x1, int y1, int x2, int y2, std::unique_ptr<Filter> f);
// Points between pixels are shared among the four pixels around them.
std::unique_ptr<Filter> AntiAlias(std::unique_ptr<Filter> f);
// Everything written lands turned counter-clockwise by degrees about (x, y).
std::unique_ptr<Filter> Rotate(double degrees, double x, double y, std::unique_ptr<Filter> f);
// Only the sector from a1 counter-clockwise to a2 (degrees, GetAngle's) about (x, y).
std::unique_ptr<Filter> AngleCrop(double a1, double a2, double x, double y, std::unique_ptr<Filter> f);

// The smoothing filter that AntiAlias makes; also usable over a borrowed filter.
class DumbAntiAliasFilter : public Filter {
 public:
  explicit DumbAntiAliasFilter(Filter &target) : target_(&target) {}
  explicit DumbAntiAliasFilter(std::unique_ptr<Filter> target) : owned_(std::move(target)), target_(owned_.get()) {}
  bool WritePixel(int x, int y, ColorA &colour) override;
  bool ReadPixel(ColorA &colour, int x, int y) const override;
  bool WritePixelI(int x, int y, ColorA &colour, double intensity) override;
  bool WritePoint(double x, double y, ColorA &colour) override;
  bool ReadPoint(ColorA &colour, double x, double y) const override;
  bool WritePointI(double x, double y, ColorA &colour, double intensity) override;
  int GetWidth() const override;
  int GetHeight() const override;
  void Clear() override;
  void Create(int width, int height) override;

 private:
  std::unique_ptr<Filter> owned_;
  Filter *target_;
};

// Passes everything on to its target and records, for each write, the pixel
// and the colour it had before, so that UnDo can put them back.
class UnDoFilter : public Filter {
 public:
  struct Record {
    int x, y;
    ColorA colour;  // before the write
  };
  explicit UnDoFilter(Filter &target) : target_(target) {}
  // Begins a new undo step: forgets what was recorded.
  void Initialize() { records_.clear(); }
  // Writes the recorded colours back, newest first, and begins a new step.
  void UnDo();
  const std::vector<Record> &Records() const { return records_; }

  bool WritePixel(int x, int y, ColorA &colour) override;
  bool ReadPixel(ColorA &colour, int x, int y) const override;
  bool WritePixelI(int x, int y, ColorA &colour, double intensity) override;
  int GetWidth() const override { return target_.GetWidth(); }
  int GetHeight() const override { return target_.GetHeight(); }
  void Clear() override;
  void Create(int width, int height) override;

 private:
  Filter &target_;
  std::vector<Record> records_;
  void Remember(int x, int y);
};
