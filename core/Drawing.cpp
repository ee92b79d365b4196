/*
 * Draws lines, quarter ellipses, circles and pixel blits into a Filter. The outline routines step
 * one pixel at a time along the axis where the curve changes fastest and compute the other
 * coordinate as a fraction for WritePoint. Before walking, Window narrows the span to what lies
 * near the filter and Range turns it into whole steps, so a huge shape costs no more than its
 * visible part. The blits read pixel by pixel and blend by alpha through Put.
 */
#include "Drawing.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Integer range [lo, hi] of a loop variable intersected with [a, b] (doubles).
bool Range(double a, double b, long long &lo, long long &hi) {
  if (a > b) std::swap(a, b);
  // Rounded inwards: 1.2 to 3.7 gives 2 to 3, while 1.2 to 1.8 holds no whole number and fails.
  // Written as a negated test so that NaN fails too.
  double l = std::ceil(a), h = std::floor(b);
  if (!(l <= h)) return false;
  lo = static_cast<long long>(std::max(l, -2e9));
  hi = static_cast<long long>(std::min(h, 2e9));
  return lo <= hi;
}

// The interval of a (lower..upper) for which base + sign * a lies in [-1, size].
void Window(double base, double sign, int size, double &lower, double &upper) {
  // sign is 1 or -1, so multiplying by it equals dividing. With base 5, sign -1 and size 10, p is
  // 6 and q is -5, so a may run from -5 to 6. The pixel of margin at each end keeps fractional
  // points that straddle the border.
  double p = (-1.0 - base) * sign, q = (size - base) * sign;
  lower = std::max(lower, std::min(p, q));
  upper = std::min(upper, std::max(p, q));
}

void EnsureSize(Filter &destination, Filter &source) {
  if (destination.GetWidth() <= 0 || destination.GetHeight() <= 0)
    destination.Create(source.GetWidth(), source.GetHeight());
}

// Lays top over under in place. A top alpha of 0.25 over an alpha of 0.5 gives 0.25 + 0.5 * 0.75 =
// 0.625.
void Over(ColorA &under, const ColorA &top) {
  double t = std::clamp(top.a, 0.0, 1.0), k = 1.0 - t;
  under.r = under.r * k + top.r * t;
  under.g = under.g * k + top.g * t;
  under.b = under.b * k + top.b * t;
  under.a = t + under.a * k;
}

// The colour goes in opaque and its alpha is passed separately as the blend weight. A pixel with
// alpha 0 or below leaves the destination untouched.
void Put(Filter &destination, int x, int y, const ColorA &c) {
  ColorA opaque(c.r, c.g, c.b, 1.0);
  if (c.a >= 1.0)
    destination.WritePixel(x, y, opaque);
  else if (c.a > 0)
    destination.WritePixelI(x, y, opaque, c.a);
}
}  // namespace

void Clear(Filter &f, const ColorA &colour) {
  ColorA c = colour;
  const int w = f.GetWidth(), h = f.GetHeight();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.WritePixel(x, y, c);
}

void DrawLine(Filter &f, int x1, int y1, int x2, int y2, const ColorA &colour) {
  ColorA c = colour;
  // Subtracted as doubles, since the difference of two far-apart ints could overflow.
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  if (dx == 0 && dy == 0) {
    f.WritePoint(x1, y1, c);
    return;
  }
  const int w = f.GetWidth(), h = f.GetHeight();
  // Walk the major axis one pixel at a time; the minor coordinate comes from
  // the whole segment, so clipping moves no pixel.
  const bool alongX = std::fabs(dx) >= std::fabs(dy);
  const double major0 = alongX ? x1 : y1, minor0 = alongX ? y1 : x1;
  const double dMajor = alongX ? dx : dy, dMinor = alongX ? dy : dx;
  const int majorSize = alongX ? w : h, minorSize = alongX ? h : w;
  // dMajor cannot be 0 here because equal end points returned above, and the slope stays within -1
  // to 1. From (0, 0) to (4, 2) it is 0.5, so step 3 writes (3, 1.5).
  const double slope = dMinor / dMajor;
  // Offsets a from major0 (between 0 and dMajor) that stay over the filter.
  double lower = std::min(0.0, dMajor), upper = std::max(0.0, dMajor);
  Window(major0, 1.0, majorSize, lower, upper);
  // Clips on the minor axis too, by converting its limits into offsets along the major one. A
  // level line has no such crossing and is either kept or dropped whole.
  if (slope != 0) {
    double p = (-1.0 - minor0) / slope, q = (minorSize - minor0) / slope;
    lower = std::max(lower, std::min(p, q));
    upper = std::min(upper, std::max(p, q));
  } else if (minor0 < -1 || minor0 > minorSize) {
    return;
  }
  long long lo, hi;
  if (!Range(major0 + lower, major0 + upper, lo, hi)) return;
  for (long long m = lo; m <= hi; ++m) {
    double minor = minor0 + (m - major0) * slope;
    if (alongX)
      f.WritePoint(static_cast<double>(m), minor, c);
    else
      f.WritePoint(minor, static_cast<double>(m), c);
  }
}

// Draws the quarter ellipse from (x1, y1) to (x2, y2) centred on (x1, y2), so it leaves the first
// point horizontally and reaches the second vertically. With no width or no height it is a
// straight line.
void DrawArc(Filter &f, int x1, int y1, int x2, int y2, const ColorA &colour) {
  const double a = static_cast<double>(x2) - x1, b = static_cast<double>(y1) - y2;
  if (a == 0 || b == 0) {
    DrawLine(f, x1, y1, x2, y2, colour);
    return;
  }
  ColorA c = colour;
  const double cx = x1, cy = y2, sx = a > 0 ? 1 : -1, sy = b > 0 ? 1 : -1;
  const double A = std::fabs(a), B = std::fabs(b), n = std::sqrt(A * A + B * B);
  // X and Y are distances from the centre, and sx and sy mirror them into the right quadrant. The
  // slope is 45 degrees at X = A * A / n, Y = B * B / n: for A = 3 and B = 4, n is 5 and the walks
  // meet at (1.8, 3.2).
  const int w = f.GetWidth(), h = f.GetHeight();
  // Where the curve is flatter than 45 degrees step along x, elsewhere along y.
  double lower = 0, upper = A * A / n;
  Window(cx, sx, w, lower, upper);
  long long lo, hi;
  if (Range(lower, upper, lo, hi))
    for (long long X = lo; X <= hi; ++X) {
      // The max keeps rounding at the tip from passing a negative value to sqrt.
      double Y = B * std::sqrt(std::max(0.0, 1.0 - (X / A) * (X / A)));
      f.WritePoint(cx + sx * X, cy + sy * Y, c);
    }
  lower = 0;
  upper = B * B / n;
  Window(cy, sy, h, lower, upper);
  if (Range(lower, upper, lo, hi))
    for (long long Y = lo; Y <= hi; ++Y) {
      double X = A * std::sqrt(std::max(0.0, 1.0 - (Y / B) * (Y / B)));
      if (X <= A * A / n) continue;  // already drawn by the first walk
      f.WritePoint(cx + sx * X, cy + sy * Y, c);
    }
}

void DrawCircle(Filter &f, int x, int y, int r, const ColorA &colour, bool filled) {
  if (r < 0) return;
  ColorA c = colour;
  const int w = f.GetWidth(), h = f.GetHeight();
  const double cx = x, cy = y, R = r;
  long long lo, hi;
  if (filled) {
    double lower = -R, upper = R;
    Window(cy, 1.0, h, lower, upper);
    if (!Range(lower, upper, lo, hi)) return;
    for (long long j = lo; j <= hi; ++j) {
      // Half the width of this row's span: radius 5 at j = 3 gives 4, so the row runs from x - 4
      // to x + 4. Columns are then clipped exactly to the filter, in long long so that x plus half
      // cannot overflow.
      long long half = static_cast<long long>(std::floor(std::sqrt(R * R - double(j) * j)));
      long long from = std::max<long long>(static_cast<long long>(x) - half, 0);
      long long to = std::min<long long>(static_cast<long long>(x) + half, w - 1);
      for (long long i = from; i <= to; ++i) f.WritePixel(static_cast<int>(i), static_cast<int>(y + j), c);
    }
    return;
  }
  // The walk below would write the centre twice.
  if (r == 0) {
    f.WritePoint(cx, cy, c);
    return;
  }
  // Eight-way walk: near the top and bottom step along x, near the sides along y.
  const double edge = R / std::sqrt(2.0);
  double lower = -edge, upper = edge;
  Window(cx, 1.0, w, lower, upper);
  if (Range(lower, upper, lo, hi))
    for (long long i = lo; i <= hi; ++i) {
      double d = std::sqrt(R * R - double(i) * i);
      f.WritePoint(cx + i, cy - d, c);
      f.WritePoint(cx + i, cy + d, c);
    }
  lower = -edge;
  upper = edge;
  Window(cy, 1.0, h, lower, upper);
  if (Range(lower, upper, lo, hi))
    for (long long j = lo; j <= hi; ++j) {
      // Columns up to the 45 degree point belong to the first walk, so rows at or past it are
      // skipped here. For radius 5 the edge is about 3.54 and both walks cover -3 to 3.
      if (std::fabs(double(j)) >= edge) continue;
      double d = std::sqrt(R * R - double(j) * j);
      f.WritePoint(cx - d, cy + j, c);
      f.WritePoint(cx + d, cy + j, c);
    }
}

// Replaces pixels, alpha included, where Blit blends. A pixel the source cannot read leaves the
// destination as it was.
void Copy(Filter &destination, Filter &source) {
  EnsureSize(destination, source);
  const int w = source.GetWidth(), h = source.GetHeight();
  ColorA c;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (source.ReadPixel(c, x, y)) destination.WritePixel(x, y, c);
}

void Blit(Filter &destination, Filter &source, int x, int y) {
  EnsureSize(destination, source);
  const int w = source.GetWidth(), h = source.GetHeight();
  ColorA c;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (source.ReadPixel(c, i, j)) Put(destination, x + i, y + j, c);
}

// The overlay is aligned with the source, not the destination, and is combined with it before the
// result is blended in. Where the overlay has no pixel, the source shows alone.
void Blit(Filter &destination, Filter &source, Filter &overlay, int x, int y) {
  EnsureSize(destination, source);
  const int w = source.GetWidth(), h = source.GetHeight();
  ColorA c, top;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      if (!source.ReadPixel(c, i, j)) continue;
      if (overlay.ReadPixel(top, i, j)) Over(c, top);
      Put(destination, x + i, y + j, c);
    }
}

// Degrees from 0 up to but not including 360, counter-clockwise from +x as seen with y growing
// downwards: a point straight above the centre gives 90. The centre itself gives 0.
double GetAngle(double cx, double cy, double x, double y) {
  if (x == cx && y == cy) return 0;
  double a = std::atan2(cy - y, x - cx) * 180.0 / kPi;
  if (a < 0) a += 360.0;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
  if (a >= 360.0) a -= 360.0;
  return a;
}
