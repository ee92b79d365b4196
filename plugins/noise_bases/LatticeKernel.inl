// The block kernel of the lattice bases, written once for every instruction
// set: each unit that evaluates blocks includes it inside a namespace of its
// own (so nothing of it is shared between units built for different
// processors), then defines its lane set V, its integer lanes from IntLanes:
//   V::D                kLanes doubles
//   Set, Add, Sub, Mul, Abs, AllAtMost(D (&)[3], bound) (false for a NaN)
//   Trunc (toward zero, to V::I), ToDouble
//   Fetch<gradient, value>(t, at, gx, gy, gz, value): the gradient and the
//     value of the entries of t at at[0 .. kLanes - 1] (in doubles; entries
//     of kEntry doubles, aligned to their size)
//   Load3(xyz, D (&)[3]) (kLanes positions of three doubles), Load(at),
//   Store(out, D)
// The operations per lane are those of NValueGradient::Lattice for three
// dimensions and the double fade, in its order, so every lane has the bits
// of Eval; cells and corner indices are found in integer lanes.
// The permutation is doubled (r[512 + i] = r[i]), so the entry after r[i]
// is that of the next cell, (i + 1) & kCellMask, even past the last cell: a
// lane's two cells on an axis are found by one lookup of two neighbours.
// Needs LatticeForm.h and the SSE2 intrinsics.

// The fold leaves a coordinate up to this as it is (but for the mirror at 0);
// beyond it, and when not finite, the lanes are folded one by one.
constexpr double kFoldBound = 2147483647.0;
constexpr int kCellMask = 0x1FF;
// Doubles per entry of the block tables: the gradient's x, y, z, the value.
constexpr int kEntry = 4;

// The integer lanes of every lane set (SSE2's, under AVX2 too): four 32-bit
// integers, of which a set of Lanes positions uses the first Lanes.
template <int Lanes>
struct IntLanes {
  using I = __m128i;
  static I SetI(int v) { return _mm_set1_epi32(v); }
  static I AddI(I a, I b) { return _mm_add_epi32(a, b); }
  static I AndI(I a, I b) { return _mm_and_si128(a, b); }
  static I Times4(I a) { return _mm_slli_epi32(a, 2); }
  static void StoreI(int *to, I i) { _mm_store_si128(reinterpret_cast<__m128i *>(to), i); }
  static I LoadI(const int *from) { return _mm_load_si128(reinterpret_cast<const __m128i *>(from)); }
  // The used lanes' integers all equal.
  static bool SameLanes(I a) {
    constexpr int kAll = (1 << Lanes) - 1;
    return (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, _mm_shuffle_epi32(a, 0)))) & kAll) == kAll;
  }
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
// weight and the lower cell index of each lane; whether the lanes' cells are
// the same.
template <class V>
inline bool Locate(typename V::D folded, Axis<V> &a, int *cell) {
  const typename V::I n = V::Trunc(folded);
  a.lo = V::Sub(folded, V::ToDouble(n));
  a.w = Fade<V>(Fade<V>(a.lo));
  const typename V::I lower = V::AndI(n, V::SetI(kCellMask));
  V::StoreI(cell, lower);
  return V::SameLanes(lower);
}

inline constexpr bool Nested(LatticeForm::Kind k) {
  return k == LatticeForm::kGradient || k == LatticeForm::kRidgedGradient;
}
inline constexpr bool HasGradient(LatticeForm::Kind k) {
  return k != LatticeForm::kValue && k != LatticeForm::kRidgedValue;
}
inline constexpr bool HasValue(LatticeForm::Kind k) { return !Nested(k); }

// The contribution of the corner whose entries of t (times kEntry) are e,
// with the vector (dx, dy, dz) from the corner to the position; Shared: the
// lanes share one cell, and e[0] is the entry of all of them.
template <class V, LatticeForm::Kind K, bool Shared>
inline typename V::D CornerValue(const double *t, const int *e, typename V::D dx, typename V::D dy, typename V::D dz,
                                 const LatticeForm &f) {
  using D = typename V::D;
  D gx, gy, gz, value;
  if constexpr (Shared) {
    const double *g = t + e[0];
    gx = V::Set(g[0]);
    gy = V::Set(g[1]);
    gz = V::Set(g[2]);
    value = V::Set(g[3]);
  } else {
    V::template Fetch<HasGradient(K), HasValue(K)>(t, e, gx, gy, gz, value);
  }
  D dot = V::Set(0.0);
  if constexpr (HasGradient(K)) {
    dot = V::Mul(dx, gx);
    dot = V::Add(dot, V::Mul(dy, gy));
    dot = V::Add(dot, V::Mul(dz, gz));
  }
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

// Lane sets a batch works on: each of its three passes (cells, hashes,
// corners) runs over all of them before the next, so the table lookups of
// one lane set need not wait for those of the one before.
constexpr int kBatchSets = 16;

template <class V>
struct Batch {
  Axis<V> ax[kBatchSets][3];
  alignas(16) int cell[kBatchSets][3][4];   // lower cell per axis and lane
  alignas(16) int entry[kBatchSets][8][4];  // table index (in doubles) per corner and lane
  bool shared[kBatchSets];                  // every lane in the same cell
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
  if (__builtin_expect(!V::AllAtMost(folded, kFoldBound), 0)) FoldLanes<V>(raw[0], raw[1], raw[2], folded, fold);
  bool shared = true;
#pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) shared = Locate<V>(folded[a], b.ax[s][a], b.cell[s][a]) && shared;
  b.shared[s] = shared;
}

// Pass 2: corner c takes the higher cell on axis a when bit a of c is set;
// its entry is r[r[i] + j] + k (the nested forms' table t holds the entry
// of r[m] at m, so both hashes index it alike). The lookups lane by lane (a
// lookup per lane costs less than a gather), each of two neighbours: r[i]
// and the next cell's, then r[r[i] + j] and r[r[i] + j + 1] for either x
// cell; the rest in integer lanes. For a shared cell, the first lane's
// alone. The nested forms' higher z corners are the entries after the lower
// ones (t[m + 1] = t[(m + 1) & kCellMask] as r is doubled), so are left out.
template <class V, LatticeForm::Kind K, bool Shared>
inline void Hashes(const int *r, Batch<V> &b, int s) {
  const int(&cell)[3][4] = b.cell[s];
  constexpr int kCorners = Nested(K) ? 4 : 8;
  if constexpr (Shared) {
    const int *x = r + cell[0][0], *y = r + cell[1][0];
    const int h[4] = {y[x[0]], y[x[1]], y[x[0] + 1], y[x[1] + 1]};
    const int k0 = cell[2][0], k1 = (k0 + 1) & kCellMask;
    for (int c = 0; c < kCorners; ++c) b.entry[s][c][0] = (h[c & 3] + (c & 4 ? k1 : k0)) * kEntry;
    return;
  }
  const int *lower[4], *higher[4];  // per lane: r[r[i] + j] and r[r[i + 1] + j], each with its next
#pragma GCC unroll 4
  for (int lane = 0; lane < V::kLanes; ++lane) {
    const int *x = r + cell[0][lane], *y = r + cell[1][lane];
    lower[lane] = y + x[0];
    higher[lane] = y + x[1];
  }
  typename V::I h[4];
  V::Pairs(lower, h[0], h[2]);
  V::Pairs(higher, h[1], h[3]);
  const typename V::I k0 = V::LoadI(cell[2]);
  for (int c = 0; c < 4; ++c) V::StoreI(b.entry[s][c], V::Times4(V::AddI(h[c], k0)));
  if constexpr (!Nested(K)) {
    const typename V::I k1 = V::AndI(V::AddI(k0, V::SetI(1)), V::SetI(kCellMask));
    for (int c = 0; c < 4; ++c) V::StoreI(b.entry[s][c | 4], V::Times4(V::AddI(h[c], k1)));
  }
}

// Pass 3: the corners' contributions blended, x pairs first, then y, then z,
// and the form's profile.
template <class V, LatticeForm::Kind K, bool Shared>
inline typename V::D Corners(const LatticeForm &f, const double *t, const Batch<V> &b, int s) {
  using D = typename V::D;
  const Axis<V>(&ax)[3] = b.ax[s];
  const D one = V::Set(1.0);
  const D lo[3] = {ax[0].lo, ax[1].lo, ax[2].lo};
  const D hi[3] = {V::Sub(lo[0], one), V::Sub(lo[1], one), V::Sub(lo[2], one)};
  // The corners in x pairs, each pair blended at once (fewer values held).
  D x[4];
#pragma GCC unroll 4
  for (int pair = 0; pair < 4; ++pair) {
    D v[2];
#pragma GCC unroll 2
    for (int i = 0; i < 2; ++i) {
      const int c = 2 * pair + i;
      // The nested forms' higher z corner: the entry after the lower one's.
      const bool after = Nested(K) && (c & 4);
      v[i] = CornerValue<V, K, Shared>(after ? t + kEntry : t, b.entry[s][after ? c & 3 : c], c & 1 ? hi[0] : lo[0],
                                       c & 2 ? hi[1] : lo[1], c & 4 ? hi[2] : lo[2], f);
    }
    x[pair] = Lerp<V>(v[0], v[1], ax[0].w);
  }
  const D y0 = Lerp<V>(x[0], x[1], ax[1].w);
  const D y1 = Lerp<V>(x[2], x[3], ax[1].w);
  D n = Lerp<V>(y0, y1, ax[2].w);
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
void Block(const LatticeForm &f, const double *xyz, int n, double *out, const int *r, const double *t,
           LatticeFoldFn fold) {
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
        Hashes<V, K, true>(r, b, s);
      else
        Hashes<V, K, false>(r, b, s);
    }
    for (int s = 0; s < sets; ++s) {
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
// the permutation, plain and nested the block tables (entry m that of the
// value/gradient table at m and at r[m]), fold the lattice fold of one
// coordinate.
template <class V>
void Run(const LatticeForm &f, const double *xyz, int n, double *out, const int *r, const double *plain,
         const double *nested, LatticeFoldFn fold) {
  switch (f.kind) {
    case LatticeForm::kGradient:
      return Block<V, LatticeForm::kGradient>(f, xyz, n, out, r, nested, fold);
    case LatticeForm::kRidgedGradient:
      return Block<V, LatticeForm::kRidgedGradient>(f, xyz, n, out, r, nested, fold);
    case LatticeForm::kValue:
      return Block<V, LatticeForm::kValue>(f, xyz, n, out, r, plain, fold);
    case LatticeForm::kRidgedValue:
      return Block<V, LatticeForm::kRidgedValue>(f, xyz, n, out, r, plain, fold);
    case LatticeForm::kValueGradient:
      return Block<V, LatticeForm::kValueGradient>(f, xyz, n, out, r, plain, fold);
    case LatticeForm::kRidgedValueGradient:
      return Block<V, LatticeForm::kRidgedValueGradient>(f, xyz, n, out, r, plain, fold);
    case LatticeForm::kVariable:
      return Block<V, LatticeForm::kVariable>(f, xyz, n, out, r, plain, fold);
    case LatticeForm::kVariableSquare:
      return Block<V, LatticeForm::kVariableSquare>(f, xyz, n, out, r, plain, fold);
  }
}
