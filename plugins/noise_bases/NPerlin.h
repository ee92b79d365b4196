#pragma once
// The lattice bases' common ground: the shared permutation table and the way
// a coordinate is folded into the 512-cell lattice.
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>
#include "Noise.h"

class NPerlin : public Noise {
 public:
  // Entries 0..511 a permutation of 0..511, 512..1023 a repetition of them.
  static int r[1026];
  static int rTableInited;

  NPerlin();
  ~NPerlin() override;

  // Brings a coordinate into 0..2147483647 by mirroring at 0 and at 2^31 - 1.
  // A coordinate that is not finite comes out as NaN.
  static inline double Fold(double v) {
    if (v < 0) v = -v;
    if (v > 2147483647.0) {
      v = std::fmod(v, 4294967294.0);
      if (v > 2147483647.0) v = 4294967294.0 - v;
    }
    return v;
  }

  // Whole part of a folded coordinate. Anything outside the folded range
  // (only NaN reaches here) gets cell 0 rather than an undefined conversion.
  static inline int64_t WholePart(double folded) {
    return folded >= 0.0 && folded <= 2147483647.0 ? static_cast<int64_t>(folded) : 0;
  }

  // Lattice cell of one coordinate of an interpolating basis: lower and next
  // cell index (0..511) and the fraction (NaN for a coordinate that is not finite).
  struct Cell {
    int i0, i1;
    double f;
  };
  static inline Cell Locate(double v) {
    v = Fold(v + 16.0);
    int64_t n = WholePart(v);
    Cell c;
    c.f = v - static_cast<double>(n);
    c.i0 = static_cast<int>(n & 0x1FF);
    c.i1 = (c.i0 + 1) & 0x1FF;
    return c;
  }

  // Corner hashes: nested looks the permutation up once per axis; the offset
  // form adds the last axis's cell index to the looked-up entry (0..1022).
  enum class Hash { Nested, Offset };

  // Calls f(std::integral_constant<int, i>()) for i = 0 .. Count - 1 in order.
  // Every index is a constant, so the kernels' small arrays live in registers.
  template <int Count, class F>
  static inline void Unroll(F &&f) {
    UnrollEach(f, std::make_integer_sequence<int, Count>());
  }
  template <class F, int... I>
  static inline void UnrollEach(F &f, std::integer_sequence<int, I...>) {
    (f(std::integral_constant<int, I>()), ...);
  }

  // Table index of every corner of a cell; corner c takes the higher cell on axis a
  // when bit a of c is set.
  template <int N, Hash H>
  static inline void CornerIndices(const Cell (&cell)[N], int (&h)[1 << N]) {
    h[0] = cell[0].i0;
    h[1] = cell[0].i1;
    Unroll<N - 1>([&](auto k) {
      constexpr int a = decltype(k)::value + 1, half = 1 << a;
      // Downwards, so an entry is read before its slot is reused.
      Unroll<half>([&](auto j) {
        constexpr int c = half - 1 - decltype(j)::value;
        const int base = r[h[c]];
        h[c] = base + cell[a].i0;
        h[c | half] = base + cell[a].i1;
      });
    });
    if constexpr (H == Hash::Nested) Unroll<1 << N>([&](auto c) { h[c] = r[h[c]]; });
  }

  // Vector evaluation: component k at the k-th sample point, each point keeping
  // the shifts of the one before.
  template <class F>
  static inline void Samples(const Vec2d &p, Vec2d &out, F f) {
    Vec2d q = p;
    double a = f(q);
    q.x += 3.3333;
    out = Vec2d(a, f(q));
  }
  template <class F>
  static inline void Samples(const Vec3d &p, Vec3d &out, F f) {
    Vec3d q = p;
    double a = f(q);
    q.x += 3.3333;
    double b = f(q);
    q.y += 6.66667;
    out = Vec3d(a, b, f(q));
  }
  template <class F>
  static inline void Samples(const Vec4d &p, Vec4d &out, F f) {
    Vec4d q = p;
    double a = f(q);
    q.x += 3.3333;
    double b = f(q);
    q.y += 6.66667;
    double c = f(q);
    q.z += 7.77778;
    out = Vec4d(a, b, c, f(q));
  }
};
