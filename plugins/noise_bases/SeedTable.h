#pragma once
// The seed points of the cellular bases: eleven tables of per-cell seeds and a
// hash table, built once per process from the engine's generator, and the walk
// over the cells around a position that both cellular bases share.
#include <cstdint>
#include <string>

#include "NPerlin.h"

class FunContext;

// One cell's seeds: seed s of a D-dimensional consumer is values D*s .. D*s + D - 1.
struct SeedCell {
  uint32_t count;
  float values[20];
};

// The cells around a position, the own cell not included, in the order they
// are searched: the faces, then the cells off on two, three and four axes.
template <int D>
struct CellWindow {
  static constexpr int kCells = D == 2 ? 8 : D == 3 ? 26 : 80;
  signed char d[kCells][D];
};

class SeedTable {
 public:
  static constexpr int kNumTables = 11;
  static const char *const kTableChoices[kNumTables];

  static SeedCell seedTable1[1024], seedTable2[1024], seedTable3[1024], seedTable4[1024];
  static SeedCell seedTable1v[1024], seedTable2v[1024], seedTable3v[1024], seedTable4v[1024];
  static SeedCell seedTable2G[1024], seedTable3G[1024], seedTable4G[1024];
  static uint32_t hashTable[1024];
  static int SeedTablesInited;

  static void InitSeedTables();
  // The core's default context; null without a core.
  static FunContext *DefaultContext();
  // A message on the core's queue under the base's caption; none without a core.
  static void Report(const char *caption, const std::string &what);
  // The table of a "Seed Table" choice; null for an index outside the choices.
  static const SeedCell *TableFor(int index);

  // One axis of a position: the cells before, at and after it (0..511) and the
  // fraction f with 1 - f and both squares, in single precision.
  struct Axis {
    uint32_t cell[3];
    float f, g, f2, g2;
  };

  // Mirrors at 0 and at 2^31 - 1; a coordinate that is not finite becomes NaN.
  static inline double BoundDomain(double c) { return NPerlin::Fold(c); }
  // A NaN coordinate gets cell 0 and a NaN fraction, so nothing near it counts.
  static inline Axis Setup(double coordinate) {
    const double c = BoundDomain(coordinate + 100.0);
    const int64_t n = NPerlin::WholePart(c);
    Axis a;
    const uint32_t cell = static_cast<uint32_t>(n) & 0x1FFu;
    a.cell[0] = (cell - 1u) & 0x1FFu;
    a.cell[1] = cell;
    a.cell[2] = (cell + 1u) & 0x1FFu;
    a.f = static_cast<float>(c - static_cast<double>(n));
    a.g = 1.0f - a.f;
    a.f2 = a.f * a.f;
    a.g2 = a.g * a.g;
    return a;
  }

  // Record index (0..511) of a cell.
  template <int D>
  static inline uint32_t GetIndex(const uint32_t (&cell)[D]) {
    uint32_t h = hashTable[cell[0]];
    for (int a = 1; a < D; ++a) h = hashTable[h + cell[a]];
    return h;
  }

  template <int D>
  static constexpr CellWindow<D> MakeWindow();
  template <int D>
  static constexpr CellWindow<D> kWindow = MakeWindow<D>();

  // Squared distance to one seed, from the offsets of its cell to the position.
  template <int D>
  static inline float SquaredDist(const float *seed, const float (&offset)[D]) {
    double s = 0.0;
    for (int a = 0; a < D; ++a) {
      const double d = static_cast<double>(seed[a]) + static_cast<double>(offset[a]);
      s += d * d;
    }
    return static_cast<float>(s);
  }

  // Visits the own cell, then every cell of the window nearer than threshold()
  // (read anew before each test): visit(record index, offsets to the position).
  template <int D, class Threshold, class Visit>
  static inline void VisitCells(const Axis (&axis)[D], Threshold threshold, Visit visit) {
    uint32_t cell[D];
    float offset[D];
    for (int a = 0; a < D; ++a) {
      cell[a] = axis[a].cell[1];
      offset[a] = -axis[a].f;
    }
    visit(GetIndex<D>(cell), offset);
    const CellWindow<D> &w = kWindow<D>;
    for (int n = 0; n < CellWindow<D>::kCells; ++n) {
      float s = 0.0f;
      for (int a = 0; a < D; ++a) {
        if (w.d[n][a] < 0)
          s += axis[a].f2;
        else if (w.d[n][a] > 0)
          s += axis[a].g2;
      }
      if (!(s < threshold())) continue;
      for (int a = 0; a < D; ++a) {
        const int d = w.d[n][a];
        cell[a] = axis[a].cell[d + 1];
        offset[a] = static_cast<float>(static_cast<double>(d) - static_cast<double>(axis[a].f));
      }
      visit(GetIndex<D>(cell), offset);
    }
  }
};

template <int D>
constexpr CellWindow<D> SeedTable::MakeWindow() {
  CellWindow<D> w{};
  int n = 0;
  for (int sign = -1; sign <= 1; sign += 2)
    for (int a = 0; a < D; ++a, ++n) w.d[n][a] = static_cast<signed char>(sign);
  for (int k = 2; k <= D; ++k) {
    int set[4] = {0, 1, 2, 3};  // axis sets of k axes in lexicographic order
    for (;;) {
      // Sign patterns count with - before +, the first axis of the set slowest;
      // the corners of the cube have z slowest, then x, then y.
      int slowestFirst[4] = {set[0], set[1], set[2], set[3]};
      if (D == 3 && k == 3) {
        slowestFirst[0] = 2;
        slowestFirst[1] = 0;
        slowestFirst[2] = 1;
      }
      for (int p = 0; p < (1 << k); ++p, ++n)
        for (int j = 0; j < k; ++j) w.d[n][slowestFirst[j]] = static_cast<signed char>((p >> (k - 1 - j)) & 1 ? 1 : -1);
      int i = k - 1;
      while (i >= 0 && set[i] == D - k + i) --i;
      if (i < 0) break;
      ++set[i];
      for (int j = i + 1; j < k; ++j) set[j] = set[j - 1] + 1;
    }
  }
  return w;
}
