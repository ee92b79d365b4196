#include "Atmosphere.h"

#include <cmath>

// Out of line so that these interfaces have one type identity, in the engine.
Atmosphere::~Atmosphere() = default;
Backdrop::~Backdrop() = default;
CloudLayer::~CloudLayer() = default;

void CloudLayer::Cover(FunContext *ctx, int nx, int ny, double *density, Color *colour) {
  for (int i = 0; i < nx * ny; ++i) {
    // Shade is affine in the colour it is given: black and white tell both.
    ColorA black(0, 0, 0, 1), white(1, 1, 1, 1);
    double through = 1.0;
    FunContext a = ctx[i], b = ctx[i];
    Shade(&a, &black, &through);
    Shade(&b, &white, &through);
    double d = 1.0 - (white.r - black.r);
    d = std::isfinite(d) ? (d < 0.0 ? 0.0 : (d > 1.0 ? 1.0 : d)) : 0.0;
    density[i] = d;
    colour[i] = d > 0.0 ? Color(black.r / d, black.g / d, black.b / d) : Color(0, 0, 0);
  }
}

Color CloudLayer::Glow(FunContext *, double) { return Color(0, 0, 0); }
