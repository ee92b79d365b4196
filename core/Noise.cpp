#include "Noise.h"

// Out of line so that these interfaces have one type identity, in the engine.
Noise::~Noise() = default;

void Noise::EvalBlock(const Vec3d *p, int n, double *out) {
  for (int k = 0; k < n; ++k) out[k] = Eval(p[k]);
}
