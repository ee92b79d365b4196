/*
 * Checks the colour conversions against known values, over a grid of round trips, and at the grey,
 * hue-wrap and alpha edges. RGBtoHSV and HSVtoRGB work in place: r, g, b hold hue, saturation and
 * value after the first and colour channels again after the second, so the input is kept apart for
 * comparison.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Color.h"

namespace {

struct HsvCase {
  Color rgb;
  Color hsv;
};

TEST(Color, KnownHsvValues) {
  const HsvCase cases[] = {
      {{1, 0, 0}, {0, 1, 1}},       {{0, 1, 0}, {1.0 / 3, 1, 1}}, {{0, 0, 1}, {2.0 / 3, 1, 1}},
      {{1, 1, 0}, {1.0 / 6, 1, 1}}, {{1, 0, 1}, {5.0 / 6, 1, 1}}, {{0.5, 0.25, 0.25}, {0, 0.5, 0.5}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const HsvCase &c : cases) {
    Color x = c.rgb;
    RGBtoHSV(x);
    EXPECT_NEAR(x.r, c.hsv.r, 1e-15);
    EXPECT_NEAR(x.g, c.hsv.g, 1e-15);
    EXPECT_NEAR(x.b, c.hsv.b, 1e-15);
    HSVtoRGB(x);
    EXPECT_NEAR(x.r, c.rgb.r, 1e-15);
    EXPECT_NEAR(x.g, c.rgb.g, 1e-15);
    EXPECT_NEAR(x.b, c.rgb.b, 1e-15);
  }
}

TEST(Color, RoundTripOverAGrid) {
  for (double r = 0; r <= 1.0; r += 0.125)
    for (double g = 0; g <= 1.0; g += 0.25)
      for (double b = 0; b <= 1.0; b += 0.2) {
        Color c(r, g, b);
        c.RGBtoHSV();
        EXPECT_GE(c.r, 0.0);
        // Hue is half-open: a full turn comes back as 0, not 1.
        EXPECT_LT(c.r, 1.0);
        c.HSVtoRGB();
        EXPECT_NEAR(c.r, r, 1e-14);
        EXPECT_NEAR(c.g, g, 1e-14);
        EXPECT_NEAR(c.b, b, 1e-14);
      }
}

TEST(Color, GreyHasSaturationExactlyZero) {
  for (double v : {0.0, 0.3, 1.0}) {
    Color c(v, v, v);
    RGBtoHSV(c);
    EXPECT_EQ(c.g, 0.0);
    EXPECT_EQ(c.r, 0.0);
    EXPECT_EQ(c.b, v);
  }
}

TEST(Color, HueOneIsHueZero) {
  Color a(1.0, 0.6, 0.8), b(0.0, 0.6, 0.8);
  HSVtoRGB(a);
  HSVtoRGB(b);
  EXPECT_EQ(a, b);
  // The largest double below 1 is still a hue just short of a full turn, so it must give almost
  // pure red, with no jump at the wrap.
  Color justBelow(std::nextafter(1.0, 0.0), 1, 1);
  HSVtoRGB(justBelow);
  EXPECT_NEAR(justBelow.r, 1.0, 1e-12);
  EXPECT_NEAR(justBelow.b, 0.0, 1e-12);
}

TEST(Color, AlphaConversions) {
  EXPECT_EQ(CtoCA(Color(0.1, 0.2, 0.3)), ColorA(0.1, 0.2, 0.3, 1.0));
  EXPECT_EQ(CAtoC(ColorA(0.1, 0.2, 0.3, 0.4)), Color(0.1, 0.2, 0.3));
}

}  // namespace
