/*
 * Gives bitmaps and the wrappers around them one set of pixel operations, so drawing can be
 * shifted, turned, masked, smoothed or undone. A call enters the outermost filter and works inward
 * to the image, with its coordinates changed or tested on the way. Whole-pixel and
 * fractional-point calls run side by side; a filter without point methods of its own rounds the
 * point to a pixel, and filters further in no longer see the fraction. The order of wrapping
 * therefore changes the result. The boolean results tell whether a pixel was reached.
 */
#include "Filter.h"

#include <cmath>
#include <cstdint>

#include "Drawing.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// The nearest pixel, halves upward; false when far outside any image.
bool NearestPixel(double v, int &out) {
  // 2.5 gives 3 and -2.5 gives -2, so the rounding has no seam at zero.
  double f = std::floor(v + 0.5);
  // Tested before the cast, which is undefined for values an int cannot hold. NaN fails both
  // comparisons and is refused as well.
  if (!(f > -1e9 && f < 1e9)) return false;
  out = static_cast<int>(f);
  return true;
}

// Filter over an image; alpha reads as 1 where the image has none.
class BitmapFilter : public Filter {
 public:
  BitmapFilter(Bitmap &image, bool writable) : image_(image), writable_(writable) {}

  bool WritePixel(int x, int y, ColorA &colour) override {
    unsigned char *p = Writable(x, y);
    if (!p) return false;
    Store(p, colour);
    return true;
  }
  bool ReadPixel(ColorA &colour, int x, int y) const override {
    if (!Inside(x, y)) return false;
    const unsigned char *p = image_.Pixel(x, y);
    if (image_.format == 1) {
      colour.r = colour.g = colour.b = p[0] / 255.0;
    } else {
      colour.r = p[0] / 255.0;
      colour.g = p[1] / 255.0;
      colour.b = p[2] / 255.0;
    }
    // The alpha byte follows the colour bytes: index 1 in a grey image, 3 in a colour one.
    colour.a = image_.HasAlpha() ? p[image_.format] / 255.0 : 1.0;
    return true;
  }
  bool WritePixelI(int x, int y, ColorA &colour, double intensity) override {
    unsigned char *p = Writable(x, y);
    if (!p) return false;
    // Zero, negative or NaN intensity leaves the pixel alone but still answers true, since the
    // pixel exists.
    if (!(intensity > 0)) return true;
    if (intensity >= 1) {
      Store(p, colour);
      return true;
    }
    ColorA old;
    ReadPixel(old, x, y);
    // Old 0.2 and new 1.0 at intensity 0.25 give 0.15 + 0.25 = 0.4. Alpha is mixed the same way;
    // the colour's own alpha does not weaken the write.
    double k = 1.0 - intensity;
    ColorA mixed(old.r * k + colour.r * intensity, old.g * k + colour.g * intensity, old.b * k + colour.b * intensity,
                 old.a * k + colour.a * intensity);
    Store(p, mixed);
    return true;
  }
  int GetWidth() const override { return image_.Empty() ? 0 : image_.width; }
  int GetHeight() const override { return image_.Empty() ? 0 : image_.height; }
  void Clear() override {
    if (writable_) image_.Clear();
  }
  void Create(int width, int height) override {
    if (!writable_) return;
    // Grey stays grey; any other format value becomes three channels, the other layout that Inside
    // accepts.
    int fmt = image_.format == 1 ? 1 : 3;
    image_.Create(width, height, fmt, image_.flag);
  }

 private:
  // Held by reference: the image must outlive this filter and whatever wraps it.
  Bitmap &image_;
  bool writable_;

  bool Inside(int x, int y) const {
    // The format test keeps the byte offsets in ReadPixel and Store within the two layouts they
    // handle.
    return image_.data && x >= 0 && y >= 0 && x < image_.width && y < image_.height &&
           (image_.format == 1 || image_.format == 3);
  }
  unsigned char *Writable(int x, int y) { return writable_ && Inside(x, y) ? image_.Pixel(x, y) : nullptr; }
  void Store(unsigned char *p, const ColorA &c) {
    if (image_.format == 1) {
      p[0] = ComponentToByte(GreyOf(c));
    } else {
      p[0] = ComponentToByte(c.r);
      p[1] = ComponentToByte(c.g);
      p[2] = ComponentToByte(c.b);
    }
    if (image_.HasAlpha()) p[image_.format] = ComponentToByte(c.a);
  }
};

// Base of the filters that own the filter they wrap.
class WrappingFilter : public Filter {
 public:
  explicit WrappingFilter(std::unique_ptr<Filter> f) : target_(std::move(f)) {}
  // A missing target counts as an image of size zero.
  int GetWidth() const override { return target_ ? target_->GetWidth() : 0; }
  int GetHeight() const override { return target_ ? target_->GetHeight() : 0; }
  void Clear() override {
    if (target_) target_->Clear();
  }
  void Create(int width, int height) override {
    if (target_) target_->Create(width, height);
  }

 protected:
  std::unique_ptr<Filter> target_;
};

// A window onto the target, with (0, 0) at the window's corner. It has no point methods, so points
// are rounded before they reach the target; to smooth through a window, the smoothing filter must
// wrap the crop, not lie inside it.
class CropFilter : public WrappingFilter {
 public:
  CropFilter(int x, int y, int w, int h, std::unique_ptr<Filter> f)
      : WrappingFilter(std::move(f)), x_(x), y_(y), w_(w > 0 ? w : 0), h_(h > 0 ? h : 0) {}
  bool WritePixel(int x, int y, ColorA &colour) override {
    return Inside(x, y) && target_->WritePixel(x + x_, y + y_, colour);
  }
  bool ReadPixel(ColorA &colour, int x, int y) const override {
    return Inside(x, y) && target_->ReadPixel(colour, x + x_, y + y_);
  }
  bool WritePixelI(int x, int y, ColorA &colour, double intensity) override {
    return Inside(x, y) && target_->WritePixelI(x + x_, y + y_, colour, intensity);
  }
  int GetWidth() const override { return w_; }
  int GetHeight() const override { return h_; }
  // The window is what this filter has: clearing or re-creating it leaves the image alone.
  void Clear() override { w_ = h_ = 0; }
  void Create(int width, int height) override {
    // Only the size changes; the corner stays. The window may reach past the target, which then
    // refuses those pixels itself.
    w_ = width > 0 ? width : 0;
    h_ = height > 0 ? height : 0;
  }

 private:
  int x_, y_, w_, h_;
  // Inside the window, and its place in the target an int.
  bool Inside(int x, int y) const {
    if (!target_ || x < 0 || y < 0 || x >= w_ || y >= h_) return false;
    // Summed in 64 bits because x + x_ can overflow an int. The callers add in int only after this
    // test has passed.
    long long tx = static_cast<long long>(x) + x_, ty = static_cast<long long>(y) + y_;
    return tx >= INT32_MIN && tx <= INT32_MAX && ty >= INT32_MIN && ty <= INT32_MAX;
  }
};

// Turns coordinates on their way to the target. Even whole-pixel calls go on as points, because a
// turned pixel seldom lands on a whole position; a smoothing filter inside can then spread it,
// while a plain one takes the nearest pixel.
class RotateFilter : public WrappingFilter {
 public:
  RotateFilter(double degrees, double cx, double cy, std::unique_ptr<Filter> f)
      : WrappingFilter(std::move(f)), cx_(cx), cy_(cy) {
    double a = degrees * kPi / 180.0;
    c_ = std::cos(a);
    s_ = std::sin(a);
  }
  bool WritePixel(int x, int y, ColorA &colour) override { return WritePoint(x, y, colour); }
  bool ReadPixel(ColorA &colour, int x, int y) const override { return ReadPoint(colour, x, y); }
  bool WritePixelI(int x, int y, ColorA &colour, double intensity) override {
    return WritePointI(x, y, colour, intensity);
  }
  bool WritePoint(double x, double y, ColorA &colour) override {
    Turn(x, y);
    return target_ && target_->WritePoint(x, y, colour);
  }
  bool ReadPoint(ColorA &colour, double x, double y) const override {
    Turn(x, y);
    return target_ && target_->ReadPoint(colour, x, y);
  }
  bool WritePointI(double x, double y, ColorA &colour, double intensity) override {
    Turn(x, y);
    return target_ && target_->WritePointI(x, y, colour, intensity);
  }

 private:
  double cx_, cy_, c_, s_;
  // Counter-clockwise on screen, where y grows downwards.
  void Turn(double &x, double &y) const {
    // Both differences are taken before x and y are overwritten. At 90 degrees about the origin,
    // (1, 0) goes to (0, -1), which is up on screen.
    double dx = x - cx_, dy = y - cy_;
    x = cx_ + dx * c_ + dy * s_;
    y = cy_ - dx * s_ + dy * c_;
  }
};

// Lets through what lies in a sector about the centre. Coordinates pass on unchanged, and points
// stay points, so smoothing inside still works.
class AngleCropFilter : public WrappingFilter {
 public:
  AngleCropFilter(double a1, double a2, double cx, double cy, std::unique_ptr<Filter> f)
      : WrappingFilter(std::move(f)), cx_(cx), cy_(cy) {
    double span = a2 - a1;
    if (!std::isfinite(span)) span = 0;
    // A sector may cross 0 degrees: 350 to 10 gives -340, then a span of 20.
    if (span < 0) span += 360.0;
    span_ = span;
    // Brought into [0, 360) to match GetAngle: -90 becomes 270. The inner fmod keeps the sign of
    // a1, hence the added turn and the second fmod.
    start_ = std::isfinite(a1) ? std::fmod(std::fmod(a1, 360.0) + 360.0, 360.0) : 0;
  }
  bool WritePixel(int x, int y, ColorA &colour) override { return In(x, y) && target_->WritePixel(x, y, colour); }
  bool ReadPixel(ColorA &colour, int x, int y) const override { return In(x, y) && target_->ReadPixel(colour, x, y); }
  bool WritePixelI(int x, int y, ColorA &colour, double intensity) override {
    return In(x, y) && target_->WritePixelI(x, y, colour, intensity);
  }
  bool WritePoint(double x, double y, ColorA &colour) override { return In(x, y) && target_->WritePoint(x, y, colour); }
  bool ReadPoint(ColorA &colour, double x, double y) const override {
    return In(x, y) && target_->ReadPoint(colour, x, y);
  }
  bool WritePointI(double x, double y, ColorA &colour, double intensity) override {
    return In(x, y) && target_->WritePointI(x, y, colour, intensity);
  }

 private:
  double cx_, cy_, start_, span_;
  bool In(double x, double y) const {
    // The callers use target_ without a test of their own and rely on this one. An empty span lets
    // nothing through, not even the centre.
    if (!target_ || span_ <= 0) return false;
    // The centre has no direction, so it belongs to every sector that is not empty.
    if (span_ >= 360.0 || (x == cx_ && y == cy_)) return true;
    double d = GetAngle(cx_, cy_, x, y) - start_;
    // Both angles lie in [0, 360), so one added turn is enough. With start 350 and span 20, a
    // point at 5 degrees gives -345, then 15, and is inside.
    if (d < 0) d += 360.0;
    return d <= span_;
  }
};
}  // namespace

// The fallback for filters without a point rule: the nearest pixel stands for the point, so (2.5,
// 0.4) writes pixel (3, 0). It goes through the virtual WritePixel, so the derived filter's own
// tests and shifts still apply.
bool Filter::WritePoint(double x, double y, ColorA &colour) {
  int px, py;
  return NearestPixel(x, px) && NearestPixel(y, py) && WritePixel(px, py, colour);
}

bool Filter::ReadPoint(ColorA &colour, double x, double y) const {
  int px, py;
  return NearestPixel(x, px) && NearestPixel(y, py) && ReadPixel(colour, px, py);
}

bool Filter::WritePointI(double x, double y, ColorA &colour, double intensity) {
  int px, py;
  return NearestPixel(x, px) && NearestPixel(y, py) && WritePixelI(px, py, colour, intensity);
}

std::unique_ptr<Filter> CreateFilter(Bitmap &image) { return std::make_unique<BitmapFilter>(image, true); }
std::unique_ptr<Filter> CreateFilter(BitmapA &image) { return std::make_unique<BitmapFilter>(image, true); }
std::unique_ptr<Filter> CreateFilter(const Bitmap &image) {
  // The const is cast away only to share one class: with writable false, pixel writes are refused
  // and Clear and Create do nothing.
  return std::make_unique<BitmapFilter>(const_cast<Bitmap &>(image), false);
}

std::unique_ptr<Filter> Crop(int x, int y, int width, int height, std::unique_ptr<Filter> f) {
  return std::make_unique<CropFilter>(x, y, width, height, std::move(f));
}

std::unique_ptr<Filter> CropCorners(int x1, int y1, int x2, int y2, std::unique_ptr<Filter> f) {
  // The second corner is exclusive: 2 to 5 covers columns 2, 3 and 4. The difference of two ints
  // may not fit an int, so it is taken in 64 bits; reversed corners or an oversized span give an
  // empty window.
  long long w = static_cast<long long>(x2) - x1, h = static_cast<long long>(y2) - y1;
  return Crop(x1, y1, w > 0 && w <= INT32_MAX ? static_cast<int>(w) : 0,
              h > 0 && h <= INT32_MAX ? static_cast<int>(h) : 0, std::move(f));
}

std::unique_ptr<Filter> AntiAlias(std::unique_ptr<Filter> f) {
  return std::make_unique<DumbAntiAliasFilter>(std::move(f));
}

std::unique_ptr<Filter> Rotate(double degrees, double x, double y, std::unique_ptr<Filter> f) {
  return std::make_unique<RotateFilter>(degrees, x, y, std::move(f));
}

std::unique_ptr<Filter> AngleCrop(double a1, double a2, double x, double y, std::unique_ptr<Filter> f) {
  return std::make_unique<AngleCropFilter>(a1, a2, x, y, std::move(f));
}

// ---- smoothing

bool DumbAntiAliasFilter::WritePixel(int x, int y, ColorA &colour) { return target_->WritePixel(x, y, colour); }
// Whole-pixel calls pass on unsmoothed. The target is used without a null test throughout this
// class, so it must be a real filter.
bool DumbAntiAliasFilter::ReadPixel(ColorA &colour, int x, int y) const { return target_->ReadPixel(colour, x, y); }
bool DumbAntiAliasFilter::WritePixelI(int x, int y, ColorA &colour, double intensity) {
  return target_->WritePixelI(x, y, colour, intensity);
}
int DumbAntiAliasFilter::GetWidth() const { return target_->GetWidth(); }
int DumbAntiAliasFilter::GetHeight() const { return target_->GetHeight(); }
void DumbAntiAliasFilter::Clear() { target_->Clear(); }
void DumbAntiAliasFilter::Create(int width, int height) { target_->Create(width, height); }

bool DumbAntiAliasFilter::WritePoint(double x, double y, ColorA &colour) { return WritePointI(x, y, colour, 1.0); }

bool DumbAntiAliasFilter::WritePointI(double x, double y, ColorA &colour, double intensity) {
  double fx0 = std::floor(x), fy0 = std::floor(y);
  // Refuses NaN and far points before the casts, and leaves room for the + 1 of the neighbouring
  // pixel.
  if (!(fx0 > -1e9 && fx0 < 1e9 && fy0 > -1e9 && fy0 < 1e9)) return false;
  int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
  double fx = x - fx0, fy = y - fy0;
  // The point is shared among four pixels by nearness, with weights that add up to 1. (2.25, 5)
  // gives pixel 2 a share of 0.75 and pixel 3 a share of 0.25, both in row 5.
  const double wx[2] = {1.0 - fx, fx}, wy[2] = {1.0 - fy, fy};
  bool any = false;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      double w = wx[i] * wy[j];
      // A point on a whole coordinate leaves its far neighbours untouched.
      if (w <= 0) continue;
      double k = w * intensity;
      // A full share is a plain write; smaller shares are mixed into what the pixel holds.
      bool ok =
          k >= 1.0 ? target_->WritePixel(x0 + i, y0 + j, colour) : target_->WritePixelI(x0 + i, y0 + j, colour, k);
      any = ok || any;
    }
  return any;
}

bool DumbAntiAliasFilter::ReadPoint(ColorA &colour, double x, double y) const {
  double fx0 = std::floor(x), fy0 = std::floor(y);
  if (!(fx0 > -1e9 && fx0 < 1e9 && fy0 > -1e9 && fy0 < 1e9)) return false;
  int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
  double fx = x - fx0, fy = y - fy0;
  const double wx[2] = {1.0 - fx, fx}, wy[2] = {1.0 - fy, fy};
  ColorA sum(0, 0, 0, 0);
  double total = 0;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      double w = wx[i] * wy[j];
      ColorA c;
      // Pixels that cannot be read add neither colour nor weight.
      if (w <= 0 || !target_->ReadPixel(c, x0 + i, y0 + j)) continue;
      sum.r += w * c.r;
      sum.g += w * c.g;
      sum.b += w * c.b;
      sum.a += w * c.a;
      total += w;
    }
  // With no readable neighbour the caller's colour stays as it was.
  if (total <= 0) return false;
  // Dividing by the weight actually gathered keeps edges from darkening: at x = -0.25 only pixel 0
  // is read, with weight 0.75, and its colour comes back in full.
  colour = ColorA(sum.r / total, sum.g / total, sum.b / total, sum.a / total);
  return true;
}

// ---- undo

void UnDoFilter::Remember(int x, int y) {
  ColorA old;
  // A pixel that cannot be read leaves no record, as there is no old colour to put back.
  if (target_.ReadPixel(old, x, y)) records_.push_back(Record{x, y, old});
}

bool UnDoFilter::WritePixel(int x, int y, ColorA &colour) {
  // Must come before the write, or the record would hold the new colour.
  Remember(x, y);
  return target_.WritePixel(x, y, colour);
}

bool UnDoFilter::WritePixelI(int x, int y, ColorA &colour, double intensity) {
  Remember(x, y);
  return target_.WritePixelI(x, y, colour, intensity);
}

bool UnDoFilter::ReadPixel(ColorA &colour, int x, int y) const { return target_.ReadPixel(colour, x, y); }

void UnDoFilter::UnDo() {
  // Newest first, because a pixel written twice has two records: red painted blue, then green,
  // goes back to blue and then red. Writing straight to the target keeps these writes out of
  // records_ during the walk.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) target_.WritePixel(it->x, it->y, it->colour);
  // A second call then changes nothing, and later writes start a new set.
  records_.clear();
}

// The recorded pixels belong to the image that is gone.
void UnDoFilter::Clear() {
  records_.clear();
  target_.Clear();
}

void UnDoFilter::Create(int width, int height) {
  // Old positions and colours must not be written into the new image by a later UnDo.
  records_.clear();
  target_.Create(width, height);
}
