#pragma once
// Folding a coordinate into one period of a repeated image or grid.
#include <cmath>

class TileWrap {
 public:
  // x becomes its remainder after truncating division by period, plus period
  // when negative, so it lies in [0, period). False, x unchanged, when x is
  // not finite: such a position lies in no period.
  static bool Fold(double &x, double period) {
    if (!std::isfinite(x)) return false;
    double r = std::fmod(x, period);
    if (r < 0) r += period;
    // A tiny negative remainder plus the period rounds to the period itself.
    if (r >= period) r = std::nextafter(period, 0.0);
    x = r;
    return true;
  }
};
