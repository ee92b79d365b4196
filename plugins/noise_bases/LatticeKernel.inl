// The block kernel of the lattice bases, written once for every instruction
// set: each unit that evaluates blocks includes it inside a namespace of its
// own (so nothing of it is shared between units built for different
// processors), then defines its lane set V, its integer lanes from IntLanes:
//   V::D                kLanes doubles
//   Set, Add, Sub, Mul, Abs, AllAtMost(D (&)[3], bound) (false for a NaN)
//   Trunc (toward zero, to V::I), ToDouble
//   Half<H>(D): each lane of half H of the set twice (a half is one lane
//     under SSE2, lanes H and H + 2 under AVX2); Low(a, b), High(a, b): the
//     first and the second double of each pair of a, then of b, in lanes
//   kHalfLanes, Slot(lane), InSlots(I): where a lane's pair table offset is
//     kept, the lanes of a half one after another
//   At(t, offset): the pair table entry at a byte offset of t
//   PairOne(t, at, c), PairXY, PairZV: of the pair table entries at byte
//     offsets at[0 .. kHalfLanes - 1] of t, the two doubles at c, and
//     PairXY, PairZV also those at c + 2, in the lanes of a half
//   Load3(xyz, D (&)[3]) (kLanes positions of three doubles), Load(at),
//   Store(out, D)
// The operations per lane are those of NValueGradient::Lattice for three
// dimensions and the double fade, in its order, so every lane has the bits
// of Eval; cells and corner indices are found in integer lanes. A half's
// lanes work on the corners at z low and z high side by side, so a lane's
// terms of both come from one pair table entry without turning rows into
// lanes.
// The permutation is doubled (r[512 + i] = r[i]), so the entry after r[i]
// is that of the next cell, (i + 1) & kCellMask, even past the last cell: a
// lane's two cells on an axis are found by one lookup of two neighbours.
// Needs LatticeForm.h and the SSE2 intrinsics.

// The fold leaves a coordinate up to this as it is (but for the mirror at 0);
// beyond it, and when not finite, the lanes are folded one by one.
constexpr double kFoldBound = 2147483647.0;
constexpr int kCellMask = 0x1FF;
// Bytes per entry of the pair tables: the gradient's x, the gradient's y, the
// gradient's z and the value, each of a corner and of the corner above it
// on z, so that one entry gives both corners' terms side by side.
constexpr int kPairBytes = 8 * sizeof(double);
// The entry from which the offset forms' pair table holds the pairs of the
// last cell on z, whose z high corner wraps to cell 0.
constexpr int kWrapPairs = 1024;

// The integer lanes of every lane set (SSE2's, under AVX2 too): four 32-bit
// integers, of which a set of Lanes positions uses the first Lanes.
template <int Lanes>
struct IntLanes {
  using I = __m128i;
  static I SetI(int v) { return _mm_set1_epi32(v); }
  static I AddI(I a, I b) { return _mm_add_epi32(a, b); }
  static I AndI(I a, I b) { return _mm_and_si128(a, b); }
  static I EqualI(I a, I b) { return _mm_cmpeq_epi32(a, b); }
  static I TimesPair(I a) {
    static_assert(kPairBytes == 1 << 6, "a pair entry is 64 bytes");
    return _mm_slli_epi32(a, 6);
  }
  static void StoreI(int *to, I i) { _mm_store_si128(reinterpret_cast<__m128i *>(to), i); }
  static I LoadI(const int *from) { return _mm_load_si128(reinterpret_cast<const __m128i *>(from)); }
  // The used lanes' integers all equal, in each of a, b and c.
  static bool SameLanes(I a, I b, I c) {
    constexpr int kAll = (1 << Lanes) - 1;
    const I e = _mm_and_si128(_mm_and_si128(Same(a), Same(b)), Same(c));
    return (_mm_movemask_ps(_mm_castsi128_ps(e)) & kAll) == kAll;
  }
  static I Same(I a) { return _mm_cmpeq_epi32(a, _mm_shuffle_epi32(a, 0)); }
  // Of two integers at each at[lane], the first of every lane and the second.
  static void Pairs(const int *const *at, I &first, I &second) {
    const __m128 a = _mm_castsi128_ps(_mm_unpacklo_epi64(Two(at[0]), Two(at[1])));  // f0 s0 f1 s1
    __m128 c = a;
    if constexpr (Lanes > 2) c = _mm_castsi128_ps(_mm_unpacklo_epi64(Two(at[2]), Two(at[3])));  // f2 s2 f3 s3
    first = _mm_castps_si128(_mm_shuffle_ps(a, c, _MM_SHUFFLE(2, 0, 2, 0)));
    second = _mm_castps_si128(_mm_shuffle_ps(a, c, _MM_SHUFFLE(3, 1, 3, 1)));
  }
  static I Two(const int *at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at)); }
};

template <class V>
struct Axis {
  typename V::D lo, w;  // offset from the lower corner, weight
};

template <class V>
inline typename V::D Fade(typename V::D t) {
  return V::Mul(V::Mul(t, t), V::Sub(V::Set(3.0), V::Mul(V::Set(2.0), t)));
}

template <class V>
inline typename V::D Lerp(typename V::D a, typename V::D b, typename V::D w) {
  return V::Add(a, V::Mul(w, V::Sub(b, a)));
}

// One axis of a lane set from its folded coordinates: the offset, the
// weight and the lower cell index of each lane.
template <class V>
inline typename V::I Locate(typename V::D folded, Axis<V> &a, int *cell) {
  const typename V::I n = V::Trunc(folded);
  a.lo = V::Sub(folded, V::ToDouble(n));
  a.w = Fade<V>(Fade<V>(a.lo));
  const typename V::I lower = V::AndI(n, V::SetI(kCellMask));
  V::StoreI(cell, lower);
  return lower;
}

inline constexpr bool Nested(LatticeForm::Kind k) {
  return k == LatticeForm::kGradient || k == LatticeForm::kRidgedGradient;
}
inline constexpr bool HasGradient(LatticeForm::Kind k) {
  return k != LatticeForm::kValue && k != LatticeForm::kRidgedValue;
}
inline constexpr bool HasValue(LatticeForm::Kind k) { return !Nested(k); }

// A corner's contribution in the form K from its dot product and value.
template <class V, LatticeForm::Kind K>
inline typename V::D Contribution(typename V::D dot, typename V::D value, const LatticeForm &f) {
  switch (K) {
    case LatticeForm::kGradient:
    case LatticeForm::kRidgedGradient:
      return dot;
    case LatticeForm::kValue:
    case LatticeForm::kRidgedValue:
      return value;
    case LatticeForm::kValueGradient:
    case LatticeForm::kRidgedValueGradient:
      return V::Add(dot, V::Mul(V::Set(0.5), value));
    default:
      return V::Add(V::Mul(dot, V::Set(f.p)), V::Mul(V::Set(f.q), value));
  }
}

// The dot product of the vector (dx, dy, dz) with the gradient (gx, gy, gz),
// in Eval's order.
template <class V>
inline typename V::D Dot(typename V::D dx, typename V::D dy, typename V::D dz, typename V::D gx, typename V::D gy,
                         typename V::D gz) {
  typename V::D dot = V::Mul(dx, gx);
  dot = V::Add(dot, V::Mul(dy, gy));
  return V::Add(dot, V::Mul(dz, gz));
}

// The contributions of the lanes of a half of a lane set at an x, y corner,
// at z low and z high side by side, from the pair table entries of t at
// byte offsets at, with the vector (dx, dy, dz) from the corners to the
// positions laid out alike.
template <class V, LatticeForm::Kind K>
inline typename V::D CornerPair(const double *t, const int *at, typename V::D dx, typename V::D dy,
                                typename V::D dz, const LatticeForm &f) {
  using D = typename V::D;
  D dot = V::Set(0.0), value = dot;
  if constexpr (HasGradient(K)) {
    D gx, gy, gz;
    V::PairXY(t, at, gx, gy);
    if constexpr (HasValue(K))
      V::PairZV(t, at, gz, value);
    else
      gz = V::PairOne(t, at, 4);
    dot = Dot<V>(dx, dy, dz, gx, gy, gz);
  } else {
    value = V::PairOne(t, at, 6);
  }
  return Contribution<V, K>(dot, value, f);
}

// The contribution of corner c of a lane set whose lanes share one cell:
// the terms of pair table entry e (the corner's at z low and z high) in
// every lane, with the vector (dx, dy, dz) from the corner to each lane.
template <class V, LatticeForm::Kind K>
inline typename V::D SharedCorner(const double *e, int c, typename V::D dx, typename V::D dy, typename V::D dz,
                                  const LatticeForm &f) {
  using D = typename V::D;
  const int z = c >> 2;  // the z high corner's terms are the second of each pair
  D dot = V::Set(0.0), value = dot;
  if constexpr (HasGradient(K)) dot = Dot<V>(dx, dy, dz, V::Set(e[z]), V::Set(e[2 + z]), V::Set(e[4 + z]));
  if constexpr (HasValue(K)) value = V::Set(e[6 + z]);
  return Contribution<V, K>(dot, value, f);
}

// Lane sets a batch works on: each of its three passes (cells, hashes,
// corners) runs over all of them before the next, so the table lookups of
// one lane set need not wait for those of the one before.
constexpr int kBatchSets = 16;
constexpr int kCacheLine = 64;

template <class V>
struct Batch {
  Axis<V> ax[kBatchSets][3];
  alignas(16) int cell[kBatchSets][3][4];  // lower cell per axis and lane
  alignas(16) int pair[kBatchSets][4][4];  // pair table byte offset per x, y corner and lane (V::Slot)
  bool shared[kBatchSets];                 // every lane in the same cell
};

// The coordinates raw of a lane set folded lane by lane, by fold: those
// past the plain range of the fold, or not finite. Out of line, so that the
// lane sets in the range keep their coordinates in registers.
template <class V>
__attribute__((noinline)) void FoldLanes(typename V::D x, typename V::D y, typename V::D z, typename V::D (&folded)[3],
                                         LatticeFoldFn fold) {
  const typename V::D raw[3] = {x, y, z};
  double v[V::kLanes];
  for (int a = 0; a < 3; ++a) {
    V::Store(v, raw[a]);
    for (double &c : v) c = fold(c);
    folded[a] = V::Load(v);
  }
}

// Pass 1: the cells of lane set s of positions p, and whether the lanes lie
// in one cell (as a block's samples mostly do at the lower octaves).
template <class V>
__attribute__((always_inline)) inline void Cells(const double *p, Batch<V> &b, int s, LatticeFoldFn fold) {
  typename V::D raw[3], folded[3];
  V::Load3(p, raw);
#pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) {
    raw[a] = V::Add(raw[a], V::Set(16.0));
    // x + 16 is never -0, so clearing the sign is the fold's mirror at 0.
    folded[a] = V::Abs(raw[a]);
  }
  if (__builtin_expect(!V::AllAtMost(folded, kFoldBound), 0)) {
    typename V::D each[3];
    FoldLanes<V>(raw[0], raw[1], raw[2], each, fold);
    for (int a = 0; a < 3; ++a) folded[a] = each[a];
  }
  typename V::I cell[3];
#pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) cell[a] = Locate<V>(folded[a], b.ax[s][a], b.cell[s][a]);
  b.shared[s] = V::SameLanes(cell[0], cell[1], cell[2]);
}

// Pass 2: the pair table offset of each x, y corner of each lane: corner c
// takes the higher cell on axis a when bit a of c is set; its entry is
// r[r[i] + j] + k, and that of the corner above it on z the next (for the
// nested forms, whose table t holds the entry of r[m] at m, as r is
// doubled; for the offset forms but where k is the last cell). The nested
// forms' pair table repeats after kCellMask + 1 entries, so holds those
// only; the offset forms' holds the pairs whose z high corner wraps to
// entry r[r[i] + j] from kWrapPairs on. The second lookup is in rows, r in
// bytes of the pair tables (rows[m] = r[m] * kPairBytes). The lookups lane
// by lane (a lookup per lane costs less than a gather), each of two
// neighbours: r[i] and the next cell's, then rows[r[i] + j] and
// rows[r[i] + j + 1] for either x cell; the rest in integer lanes. For a
// shared cell, the first lane's alone.
template <class V, LatticeForm::Kind K, bool Shared>
inline void Hashes(const int *r, const int *rows, Batch<V> &b, int s) {
  const int(&cell)[3][4] = b.cell[s];
  if constexpr (Shared) {
    const int *x = r + cell[0][0], *y = rows + cell[1][0];
    const int h[4] = {y[x[0]], y[x[1]], y[x[0] + 1], y[x[1] + 1]};
    const int k = cell[2][0];
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c)
      b.pair[s][c][0] = Nested(K) ? (h[c] + k * kPairBytes) & (kCellMask * kPairBytes)
                                  : h[c] + (k == kCellMask ? kWrapPairs : k) * kPairBytes;
    return;
  }
  const int *lower[4], *higher[4];  // per lane: rows[r[i] + j] and rows[r[i + 1] + j], each with its next
#pragma GCC unroll 4
  for (int lane = 0; lane < V::kLanes; ++lane) {
    // Unsigned, as every index is: no sign extension on the way to an address.
    const unsigned j = cell[1][lane];
    const int *x = r + static_cast<unsigned>(cell[0][lane]);
    lower[V::Slot(lane)] = rows + (static_cast<unsigned>(x[0]) + j);
    higher[V::Slot(lane)] = rows + (static_cast<unsigned>(x[1]) + j);
  }
  typename V::I h[4];
  V::Pairs(lower, h[0], h[2]);
  V::Pairs(higher, h[1], h[3]);
  const typename V::I k = V::InSlots(V::LoadI(cell[2]));
  if constexpr (Nested(K)) {
    const typename V::I kb = V::TimesPair(k), mask = V::SetI(kCellMask * kPairBytes);
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) V::StoreI(b.pair[s][c], V::AndI(V::AddI(h[c], kb), mask));
  } else {
    // Where k is the last cell, the entry kWrapPairs + r[r[i] + j], k + (kWrapPairs - kCellMask) past it.
    const typename V::I wrap = V::AndI(V::EqualI(k, V::SetI(kCellMask)), V::SetI(kWrapPairs - kCellMask));
    const typename V::I kb = V::TimesPair(V::AddI(k, wrap));
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) V::StoreI(b.pair[s][c], V::AddI(h[c], kb));
  }
}

// The lanes of half H of lane set s at its four x, y corners, each at z low
// and z high side by side, blended over x, then over y.
template <class V, LatticeForm::Kind K, int H>
__attribute__((always_inline)) inline typename V::D HalfCorners(const LatticeForm &f, const double *t,
                                                                const Batch<V> &b, int s) {
  using D = typename V::D;
  const Axis<V>(&ax)[3] = b.ax[s];
  const D one = V::Set(1.0);
  const D lx = V::template Half<H>(ax[0].lo), ly = V::template Half<H>(ax[1].lo);
  const D dx[2] = {lx, V::Sub(lx, one)}, dy[2] = {ly, V::Sub(ly, one)};
  const D hz = V::Sub(ax[2].lo, one);
  const D dz = H ? V::High(ax[2].lo, hz) : V::Low(ax[2].lo, hz);
  const D wx = V::template Half<H>(ax[0].w);
  const int *at = &b.pair[s][0][H * V::kHalfLanes];
  D x[2];
#pragma GCC unroll 2
  for (int j = 0; j < 2; ++j) {
    const D v0 = CornerPair<V, K>(t, at + 8 * j, dx[0], dy[j], dz, f);
    const D v1 = CornerPair<V, K>(t, at + 8 * j + 4, dx[1], dy[j], dz, f);
    x[j] = Lerp<V>(v0, v1, wx);
  }
  return Lerp<V>(x[0], x[1], V::template Half<H>(ax[1].w));
}

// The corners of lane set s blended when its lanes share one cell: each
// corner's terms in every lane, x pairs first, then y, then z.
template <class V, LatticeForm::Kind K>
__attribute__((always_inline)) inline typename V::D SharedCorners(const LatticeForm &f, const double *t,
                                                                  const Batch<V> &b, int s) {
  using D = typename V::D;
  const Axis<V>(&ax)[3] = b.ax[s];
  const D one = V::Set(1.0);
  const D lo[3] = {ax[0].lo, ax[1].lo, ax[2].lo};
  const D hi[3] = {V::Sub(lo[0], one), V::Sub(lo[1], one), V::Sub(lo[2], one)};
  D x[4];
#pragma GCC unroll 4
  for (int pair = 0; pair < 4; ++pair) {
    D v[2];
#pragma GCC unroll 2
    for (int i = 0; i < 2; ++i) {
      const int c = 2 * pair + i;
      v[i] = SharedCorner<V, K>(V::At(t, b.pair[s][c & 3][0]), c, c & 1 ? hi[0] : lo[0], c & 2 ? hi[1] : lo[1],
                                c & 4 ? hi[2] : lo[2], f);
    }
    x[pair] = Lerp<V>(v[0], v[1], ax[0].w);
  }
  return Lerp<V>(Lerp<V>(x[0], x[1], ax[1].w), Lerp<V>(x[2], x[3], ax[1].w), ax[2].w);
}

// Pass 3: the corners' contributions blended, x pairs first, then y, then z,
// and the form's profile. Each half of the lane set blends its lanes' z low
// and z high corners side by side, then the z pairs are parted into lanes
// for the last blend.
template <class V, LatticeForm::Kind K, bool Shared>
__attribute__((always_inline)) inline typename V::D Corners(const LatticeForm &f, const double *t,
                                                            const Batch<V> &b, int s) {
  using D = typename V::D;
  D n;
  if constexpr (Shared) {
    n = SharedCorners<V, K>(f, t, b, s);
  } else {
    const D h0 = HalfCorners<V, K, 0>(f, t, b, s);
    const D h1 = HalfCorners<V, K, 1>(f, t, b, s);
    n = Lerp<V>(V::Low(h0, h1), V::High(h0, h1), b.ax[s][2].w);
  }
  if constexpr (Nested(K)) n = V::Mul(V::Set(1.5), n);
  if constexpr (K == LatticeForm::kRidgedGradient || K == LatticeForm::kRidgedValue ||
                K == LatticeForm::kRidgedValueGradient) {
    const D h = V::Sub(V::Set(1.0), V::Abs(n));
    n = V::Sub(V::Mul(V::Mul(V::Set(2.0), h), h), V::Set(1.0));
  } else if constexpr (K == LatticeForm::kVariableSquare) {
    const D h = V::Sub(V::Set(1.0), V::Abs(n));
    n = V::Mul(h, h);
  }
  return n;
}

template <class V, LatticeForm::Kind K>
void Block(const LatticeForm &f, const double *xyz, int n, double *out, const int *r, const int *rows,
           const double *t, LatticeFoldFn fold) {
  constexpr int L = V::kLanes;
  Batch<V> b;
  for (int first = 0; first < n; first += kBatchSets * L) {
    const int count = n - first < kBatchSets * L ? n - first : kBatchSets * L;
    const int sets = (count + L - 1) / L;
    const double *p = xyz + 3 * first;
    for (int s = 0; s < sets; ++s) {
      if ((s + 1) * L <= count) {
        Cells<V>(p + 3 * L * s, b, s, fold);
        continue;
      }
      // A short last set repeats its last position in the unused lanes.
      double last[3 * L];
      for (int i = 0; i < L; ++i)
        for (int c = 0; c < 3; ++c) last[3 * i + c] = p[3 * (s * L + i < count ? s * L + i : count - 1) + c];
      Cells<V>(last, b, s, fold);
    }
    for (int s = 0; s < sets; ++s) {
      if (b.shared[s])
        Hashes<V, K, true>(r, rows, b, s);
      else
        Hashes<V, K, false>(r, rows, b, s);
    }
    // The next batch's positions on their way in while this one's corners
    // are worked out: a march's or a caller's block of many positions
    // comes from memory farther off than the first level cache.
    const int ahead = n - first - count < kBatchSets * L ? n - first - count : kBatchSets * L;
    const char *next = reinterpret_cast<const char *>(p + 3 * count), *nextEnd = next + 3 * sizeof(double) * ahead;
    for (int s = 0; s < sets; ++s) {
      for (const char *line = next + kCacheLine * s; line < nextEnd; line += kCacheLine * kBatchSets)
        _mm_prefetch(line, _MM_HINT_T0);
      double *o = out + first + s * L;
      const int lanes = count - s * L < L ? count - s * L : L;
      const typename V::D v = b.shared[s] ? Corners<V, K, true>(f, t, b, s) : Corners<V, K, false>(f, t, b, s);
      if (lanes == L) {
        V::Store(o, v);
      } else {
        double tmp[L];
        V::Store(tmp, v);
        for (int i = 0; i < lanes; ++i) o[i] = tmp[i];
      }
    }
  }
}

// n positions of three doubles each from xyz into out, in the form f; r is
// the permutation, rows the permutation in bytes of the pair tables, plain
// and nested the pair tables of the offset and of the nested hash, fold the
// lattice fold of one coordinate.
template <class V>
void Run(const LatticeForm &f, const double *xyz, int n, double *out, const int *r, const int *rows,
         const double *plain, const double *nested, LatticeFoldFn fold) {
  switch (f.kind) {
    case LatticeForm::kGradient:
      return Block<V, LatticeForm::kGradient>(f, xyz, n, out, r, rows, nested, fold);
    case LatticeForm::kRidgedGradient:
      return Block<V, LatticeForm::kRidgedGradient>(f, xyz, n, out, r, rows, nested, fold);
    case LatticeForm::kValue:
      return Block<V, LatticeForm::kValue>(f, xyz, n, out, r, rows, plain, fold);
    case LatticeForm::kRidgedValue:
      return Block<V, LatticeForm::kRidgedValue>(f, xyz, n, out, r, rows, plain, fold);
    case LatticeForm::kValueGradient:
      return Block<V, LatticeForm::kValueGradient>(f, xyz, n, out, r, rows, plain, fold);
    case LatticeForm::kRidgedValueGradient:
      return Block<V, LatticeForm::kRidgedValueGradient>(f, xyz, n, out, r, rows, plain, fold);
    case LatticeForm::kVariable:
      return Block<V, LatticeForm::kVariable>(f, xyz, n, out, r, rows, plain, fold);
    case LatticeForm::kVariableSquare:
      return Block<V, LatticeForm::kVariableSquare>(f, xyz, n, out, r, rows, plain, fold);
  }
}
