/*
 * Fills the one table of random directions and values that the lattice kernels read, and bounds
 * the value/gradient noise near a point. The first construction builds the table; later ones find
 * the flag set and neither refill it nor reseed the generator.
 */
#include "NValueGradient.h"

#include <cmath>

#include "LatticeLocal.h"
#include "VaskRandom.h"

double NValueGradient::gv[1026][5] = {};
int NValueGradient::gvTablesInited = 0;

void NValueGradient::InitTables() {
  if (gvTablesInited) return;
  gvTablesInited = 1;
  // Reseeded so the table does not depend on which table was built first.
  vasksrand48(12345);
  for (int k = 0; k < 512; ++k) {
    for (;;) {
      double g[5];
      // Five numbers are drawn on each try, rejected ones included, so changing the count or the
      // order alters the entries that follow.
      for (double &x : g) x = 2.0 * vaskdrand48() - 1.0;
      double len = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2] + g[3] * g[3]);
      if (len > 1.0) continue;  // keeps the directions uniform over the sphere
      for (int a = 0; a < 4; ++a) gv[k][a] = g[a] / len;
      gv[k][4] = g[4];
      break;
    }
  }
  for (int k = 0; k < 512; ++k) gv[512 + k][0] = gv[k][0];
}

NValueGradient::NValueGradient() {
  name = kClassName;
  if (!gvTablesInited) InitTables();
}

NValueGradient::~NValueGradient() = default;

NoiseBound NValueGradient::ValueGradientNear(int d, const double *c, double radius) {
  NoiseBound b;
  if (!LatticeLocal::Near<Hash::Offset>(d, c, radius, ValueGradientCorner(), 1.0, b))
    b = LatticeLocal::Around(LatticeBound::Faded(LatticeBound::Dimensions(d), 1.0, 0.5),
                             LatticeLocal::At(d, c, [](const auto &p) { return VGNoise(p); }), radius);
  return b;
}
