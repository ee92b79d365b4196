#pragma once
// The offset and scale that bring each Voronoi output to a common range, one
// pair per combination of type, neighbour mode and seed table.
class NVoronoiNormConstants {
 public:
  static constexpr int kTypes = 3;
  static constexpr int kModes = 8;  // the eighth is never selected and holds zeros
  static constexpr int kTables = 11;
  static constexpr int kCount = kTypes * kModes * kTables;

  struct Pair {
    float offset, scale;
  };
  static const Pair normTable[kCount];

  // type 0..2, mode 1..8, table 0..10.
  static constexpr int Index(int type, int mode, int table) {
    return kModes * kTables * type + kTables * (mode - 1) + table;
  }
};
