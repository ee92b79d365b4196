#pragma once
// The seeds around a position found the slow way: every seed of the 3^D block
// of cells, in absolute coordinates and double precision.
#include <algorithm>
#include <cmath>
#include <vector>

#include "SeedTable.h"

namespace cellref {

struct Seed {
  double q;       // squared distance
  uint32_t cell;  // record index
};

// Positions with coordinate + 100 >= 1, so no fold is involved.
template <int D>
std::vector<Seed> SeedsAround(const double (&p)[D], const SeedCell *table) {
  std::vector<Seed> out;
  long n[D];
  double f[D];
  for (int a = 0; a < D; ++a) {
    const double c = p[a] + 100.0;
    n[a] = static_cast<long>(std::floor(c));
    f[a] = c - n[a];
  }
  int total = 1;
  for (int a = 0; a < D; ++a) total *= 3;
  for (int k = 0; k < total; ++k) {
    int disp[D];
    for (int a = 0, m = k; a < D; ++a, m /= 3) disp[a] = m % 3 - 1;
    uint32_t h = 0;
    for (int a = 0; a < D; ++a) {
      const uint32_t idx = static_cast<uint32_t>(((n[a] + disp[a]) % 512 + 512) % 512);
      h = a == 0 ? SeedTable::hashTable[idx] : SeedTable::hashTable[h + idx];
    }
    const SeedCell &c = table[h];
    for (uint32_t s = 0; s < c.count; ++s) {
      double q = 0;
      for (int a = 0; a < D; ++a) {
        const double d = disp[a] + c.values[D * s + a] - f[a];
        q += d * d;
      }
      out.push_back({q, h});
    }
  }
  std::sort(out.begin(), out.end(), [](const Seed &x, const Seed &y) { return x.q < y.q; });
  return out;
}

}  // namespace cellref
