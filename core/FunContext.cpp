#include "FunContext.h"

#include <cmath>

namespace {

// Nearest active grid neighbour of (i, j), measured in the positions' own
// space. Coincident neighbours say nothing about the spacing and are passed over.
template <class P>
double BestdP(int i, int nx, int j, int ny, const P *positions, const FunContext *ctx) {
  if (!positions || nx <= 0 || ny <= 0 || i < 0 || i >= nx || j < 0 || j >= ny) return 0;
  if (ctx && ctx[j * nx + i].ownSpacing) return 0;
  static const int kOff[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const P &here = positions[j * nx + i];
  double best = 0;
  for (const auto &o : kOff) {
    int ni = i + o[0], nj = j + o[1];
    if (ni < 0 || ni >= nx || nj < 0 || nj >= ny) continue;
    int k = nj * nx + ni;
    if (ctx && !ctx[k].active) continue;
    double d = (positions[k] - here).Length();
    if (!(d > 0) || !std::isfinite(d)) continue;
    if (best == 0 || d < best) best = d;
  }
  return best;
}

}  // namespace

double FunContext::FindBestdP(int i, int nx, int j, int ny, const Vec2d *positions, const FunContext *ctx) {
  return BestdP(i, nx, j, ny, positions, ctx);
}

double FunContext::FindBestdP(int i, int nx, int j, int ny, const Vec4d *positions, const FunContext *ctx) {
  return BestdP(i, nx, j, ny, positions, ctx);
}
