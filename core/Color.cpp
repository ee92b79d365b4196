/*
 * Converts a colour in place between red, green, blue and hue, saturation, value, with r, g, b
 * holding h, s, v in that order. Hue is a fraction of a full turn, so each of the six sectors
 * spans 1/6.
 */
#include "Color.h"

#include <algorithm>
#include <cmath>

void RGBtoHSV(Color &c) {
  double mx = std::max({c.r, c.g, c.b});
  double mn = std::min({c.r, c.g, c.b});
  double delta = mx - mn;
  double h = 0, s = 0, v = mx;
  if (delta > 0 && mx > 0) {
    s = delta / mx;
    if (mx == c.r)
      h = (c.g - c.b) / delta;  // -1..1
    else if (mx == c.g)
      h = 2.0 + (c.b - c.r) / delta;  // 1..3
    else
      h = 4.0 + (c.r - c.g) / delta;  // 3..5
    h /= 6.0;
    // A hue between magenta and red comes out negative: (1, 0, 0.5) gives -0.5, then -0.0833, and
    // wraps to 0.9167.
    if (h < 0) h += 1.0;
    // Adding 1 to a tiny negative hue can round to exactly 1.
    if (h >= 1.0) h = 0.0;
  }
  c.r = h;
  c.g = s;
  c.b = v;
}

void HSVtoRGB(Color &c) {
  double h = c.r, s = c.g, v = c.b;
  if (!std::isfinite(h)) h = 0;
  h -= std::floor(h);  // hue wraps: 1 is 0 again
  if (s <= 0) {
    c = Color(v, v, v);
    return;
  }
  double h6 = h * 6.0;
  int sector = static_cast<int>(h6);
  if (sector > 5) sector = 0;  // h just below 1 can round up to 6
  double f = h6 - sector;
  double p = v * (1.0 - s);
  double q = v * (1.0 - s * f);
  double t = v * (1.0 - s * (1.0 - f));
  switch (sector) {
    case 0:
      c = Color(v, t, p);
      break;
    case 1:
      c = Color(q, v, p);
      break;
    case 2:
      c = Color(p, v, t);
      break;
    case 3:
      c = Color(p, q, v);
      break;
    case 4:
      c = Color(t, p, v);
      break;
    default:
      c = Color(v, p, q);
      break;
  }
}
