#pragma once
// The bound every fractal puts on its octave count. Octave loops index a
// 64-entry spectral weight table, and a count can be infinite (a sample
// spacing or scale of 0, a lacunarity of 1) or enormous (a tiny spacing).
class OctaveCount {
 public:
  static constexpr int kWeights = 64;

  // A count above 63 runs all 64 whole octaves of the table and no partial
  // one, so no weight past index 63 is read and no loop runs forever. NaN is
  // kept (comparisons with it are false), so the fractals' NaN results stay.
  static double Bound(double n) { return n > kWeights - 1.0 ? static_cast<double>(kWeights) : n; }
};
