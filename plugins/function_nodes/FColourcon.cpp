#include "FColourcon.h"

#include <cmath>

void rgb2hsl(double r, double g, double b, double &h, double &s, double &l) {
  double mx = r > g ? r : g;
  if (!(mx > b)) mx = b;
  double mn = r < g ? r : g;
  if (!(mn < b)) mn = b;
  const double lightness = (mn + mx) * 0.5;
  const double spread = mx - mn;
  // A grey (or all but) has no hue; dividing by its spread would give NaNs,
  // and it keeps its own lightness rather than turning white.
  if (spread < 1e-6) {
    h = 0;
    s = 0;
    l = lightness;
    return;
  }
  const double saturation = lightness <= 0.5 ? spread / (mn + mx) : spread / ((2 - mx) - mn);
  const double rc = (mx - r) / spread;
  const double gc = (mx - g) / spread;
  const double bc = (mx - b) / spread;
  double sixths;
  if (r == mx) {
    sixths = g == mn ? 5 + bc : 1 - gc;
  } else if (g == mx) {
    sixths = b == mn ? 1 + rc : 3 - bc;
  } else {
    sixths = r == mn ? 3 + gc : 5 - rc;
  }
  h = sixths / 6;
  s = saturation;
  l = lightness;
}

void hsl2rgb(double h, double s, double l, double &r, double &g, double &b) {
  const double v = l <= 0.5 ? l * (1 + s) : (l + s) - l * s;
  const double m = (l + l) - v;
  int sextant = paramconv::Trunc(h * 6);
  if (sextant < 0 || sextant > 5) {
    // Whole turns fold away: a hue of 1 (pure red's) is a hue of 0. Rounding
    // may bring a tiny negative hue to exactly 1.
    h -= std::floor(h);
    if (!(h < 1)) h = 0;
    sextant = paramconv::Trunc(h * 6);
    if (sextant > 5) sextant = 5;
  }
  const double f = h * 6 - sextant;
  const double vsf = (v - m) * f;
  const double mid1 = m + vsf;
  const double mid2 = v - vsf;
  switch (sextant) {
    case 0:
      r = v;
      g = mid1;
      b = m;
      break;
    case 1:
      r = mid2;
      g = v;
      b = m;
      break;
    case 2:
      r = m;
      g = v;
      b = mid1;
      break;
    case 3:
      r = m;
      g = mid2;
      b = v;
      break;
    case 4:
      r = mid1;
      g = m;
      b = v;
      break;
    default:
      r = v;
      g = m;
      b = mid2;
      break;
  }
}

FRgb2Hsl::FRgb2Hsl() : ColourFunction("RGB") { name = ClassName(); }
FRgb2Hsl::~FRgb2Hsl() = default;

FHsl2Rgb::FHsl2Rgb() : ColourFunction("HSL") { name = ClassName(); }
FHsl2Rgb::~FHsl2Rgb() = default;
