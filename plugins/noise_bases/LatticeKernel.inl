// The block kernel of the lattice bases, written once for every instruction
// set: each unit that evaluates blocks includes it inside a namespace of its
// own (so nothing of it is shared between units built for different
// processors) after defining its lane set V:
//   V::D, V::I          kLanes doubles, four 32-bit integers (kLanes used)
//   Set, Add, Sub, Mul, Abs, AllAtMost(D (&)[3], bound) (false for a NaN)
//   Trunc (toward zero), ToDouble, SetI, AddI, AndI, MulI5 (x 5), LoadI, StoreI
//   Fetch<gradient, value>(gv, values, at, gx, gy, gz, value): the gradient
//     and the value of the entries at[0 .. kLanes - 1] (in doubles)
//   Load3(xyz, D (&)[3]) (kLanes positions of three doubles), Store(out, D)
// The operations per lane are those of NValueGradient::Lattice for three
// dimensions and the double fade, in its order, so every lane has the bits
// of Eval; cells and corner indices are found in integer lanes.
// Needs LatticeForm.h.

// The fold leaves a coordinate up to this as it is (but for the mirror at 0);
// beyond it, and when not finite, the lanes' positions go the scalar way.
constexpr double kFoldBound = 2147483647.0;
constexpr int kCellMask = 0x1FF;
// Doubles per entry of the value/gradient table, and where the value lies.
constexpr int kEntry = 5, kValueAt = 4;

template <class V>
struct Axis {
  typename V::D lo, hi, w;  // offsets from the lower and the higher corner, weight
};

template <class V>
inline typename V::D Fade(typename V::D t) {
  return V::Mul(V::Mul(t, t), V::Sub(V::Set(3.0), V::Mul(V::Set(2.0), t)));
}

template <class V>
inline typename V::D Lerp(typename V::D a, typename V::D b, typename V::D w) {
  return V::Add(a, V::Mul(w, V::Sub(b, a)));
}

// One axis of a lane set from its folded coordinates: the offsets, the
// weight, and the lower and higher cell index of each lane.
template <class V>
inline void Locate(typename V::D folded, Axis<V> &a, int *i0, int *i1) {
  const typename V::I n = V::Trunc(folded);
  a.lo = V::Sub(folded, V::ToDouble(n));
  a.hi = V::Sub(a.lo, V::Set(1.0));
  a.w = Fade<V>(Fade<V>(a.lo));
  const typename V::I lower = V::AndI(n, V::SetI(kCellMask));
  V::StoreI(i0, lower);
  V::StoreI(i1, V::AndI(V::AddI(lower, V::SetI(1)), V::SetI(kCellMask)));
}

inline constexpr bool Nested(LatticeForm::Kind k) {
  return k == LatticeForm::kGradient || k == LatticeForm::kRidgedGradient;
}
inline constexpr bool HasGradient(LatticeForm::Kind k) {
  return k != LatticeForm::kValue && k != LatticeForm::kRidgedValue;
}
inline constexpr bool HasValue(LatticeForm::Kind k) { return !Nested(k); }

// The contribution of the corner whose table entries (times kEntry) are e,
// with the vector (dx, dy, dz) from the corner to the position.
template <class V, LatticeForm::Kind K>
inline typename V::D CornerValue(const double *gv, const int *e, typename V::D dx, typename V::D dy, typename V::D dz,
                                 const LatticeForm &f) {
  using D = typename V::D;
  D gx, gy, gz, value;
  V::template Fetch<HasGradient(K), HasValue(K)>(gv, gv + kValueAt, e, gx, gy, gz, value);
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
  alignas(16) int cell[kBatchSets][3][2][4];  // lower and higher cell per axis and lane
  alignas(16) int entry[kBatchSets][8][4];    // table index (in doubles) per corner and lane
  bool plain[kBatchSets];                     // every lane within the fold's plain range
};

// Pass 1: the cells of lane set s of positions p; false when a lane's
// coordinate is outside the plain range of the fold.
template <class V>
inline bool Cells(const double *p, Batch<V> &b, int s) {
  typename V::D folded[3];
  V::Load3(p, folded);
  // x + 16 is never -0, so clearing the sign is the fold's mirror at 0.
  for (int a = 0; a < 3; ++a) folded[a] = V::Abs(V::Add(folded[a], V::Set(16.0)));
  if (!V::AllAtMost(folded, kFoldBound)) return false;
  for (int a = 0; a < 3; ++a) Locate<V>(folded[a], b.ax[s][a], b.cell[s][a][0], b.cell[s][a][1]);
  return true;
}

// Pass 2: corner c takes the higher cell on axis a when bit a of c is set;
// its entry is r[r[i] + j] + k (the nested forms' table t holds the entry
// of r[m] at m, so both hashes index it alike). The two lookups lane by lane
// (a lookup per lane costs less than a gather), the rest in integer lanes.
template <class V>
inline void Hashes(const int *r, Batch<V> &b, int s) {
  const int(&cell)[3][2][4] = b.cell[s];
  alignas(16) int xy[4][4];
#pragma GCC unroll 4
  for (int lane = 0; lane < V::kLanes; ++lane) {
    const int xs[2] = {r[cell[0][0][lane]], r[cell[0][1][lane]]};
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) xy[c][lane] = r[xs[c & 1] + cell[1][c >> 1][lane]];
  }
  const typename V::I k0 = V::LoadI(cell[2][0]), k1 = V::LoadI(cell[2][1]);
  for (int c = 0; c < 4; ++c) {
    const typename V::I h = V::LoadI(xy[c]);
    V::StoreI(b.entry[s][c], V::MulI5(V::AddI(h, k0)));
    V::StoreI(b.entry[s][c | 4], V::MulI5(V::AddI(h, k1)));
  }
}

// Pass 3: the corners' contributions blended, x pairs first, then y, then z,
// and the form's profile.
template <class V, LatticeForm::Kind K>
inline typename V::D Corners(const LatticeForm &f, const double *gv, const Batch<V> &b, int s) {
  using D = typename V::D;
  const Axis<V>(&ax)[3] = b.ax[s];
  D v[8];
#pragma GCC unroll 8
  for (int c = 0; c < 8; ++c)
    v[c] = CornerValue<V, K>(gv, b.entry[s][c], c & 1 ? ax[0].hi : ax[0].lo, c & 2 ? ax[1].hi : ax[1].lo,
                             c & 4 ? ax[2].hi : ax[2].lo, f);
  const D y0 = Lerp<V>(Lerp<V>(v[0], v[1], ax[0].w), Lerp<V>(v[2], v[3], ax[0].w), ax[1].w);
  const D y1 = Lerp<V>(Lerp<V>(v[4], v[5], ax[0].w), Lerp<V>(v[6], v[7], ax[0].w), ax[1].w);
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
           LatticeScalarFn scalar) {
  constexpr int L = V::kLanes;
  Batch<V> b;
  for (int first = 0; first < n; first += kBatchSets * L) {
    const int count = n - first < kBatchSets * L ? n - first : kBatchSets * L;
    const int sets = (count + L - 1) / L;
    const double *p = xyz + 3 * first;
    for (int s = 0; s < sets; ++s) {
      if ((s + 1) * L <= count) {
        b.plain[s] = Cells<V>(p + 3 * L * s, b, s);
        continue;
      }
      // A short last set repeats its last position in the unused lanes.
      double last[3 * L];
      for (int i = 0; i < L; ++i)
        for (int c = 0; c < 3; ++c) last[3 * i + c] = p[3 * (s * L + i < count ? s * L + i : count - 1) + c];
      b.plain[s] = Cells<V>(last, b, s);
    }
    for (int s = 0; s < sets; ++s)
      if (b.plain[s]) Hashes<V>(r, b, s);
    for (int s = 0; s < sets; ++s) {
      double *o = out + first + s * L;
      const int lanes = count - s * L < L ? count - s * L : L;
      if (!b.plain[s]) {
        for (int i = 0; i < lanes; ++i) {
          const double *q = p + 3 * (s * L + i);
          o[i] = scalar(f, q[0], q[1], q[2]);
        }
        continue;
      }
      const typename V::D v = Corners<V, K>(f, t, b, s);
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
// the permutation, gv the value/gradient table and nested the entries of
// the nested hash (entry m that of gv at r[m]).
template <class V>
void Run(const LatticeForm &f, const double *xyz, int n, double *out, const int *r, const double *gv,
         const double *nested, LatticeScalarFn scalar) {
  switch (f.kind) {
    case LatticeForm::kGradient:
      return Block<V, LatticeForm::kGradient>(f, xyz, n, out, r, nested, scalar);
    case LatticeForm::kRidgedGradient:
      return Block<V, LatticeForm::kRidgedGradient>(f, xyz, n, out, r, nested, scalar);
    case LatticeForm::kValue:
      return Block<V, LatticeForm::kValue>(f, xyz, n, out, r, gv, scalar);
    case LatticeForm::kRidgedValue:
      return Block<V, LatticeForm::kRidgedValue>(f, xyz, n, out, r, gv, scalar);
    case LatticeForm::kValueGradient:
      return Block<V, LatticeForm::kValueGradient>(f, xyz, n, out, r, gv, scalar);
    case LatticeForm::kRidgedValueGradient:
      return Block<V, LatticeForm::kRidgedValueGradient>(f, xyz, n, out, r, gv, scalar);
    case LatticeForm::kVariable:
      return Block<V, LatticeForm::kVariable>(f, xyz, n, out, r, gv, scalar);
    case LatticeForm::kVariableSquare:
      return Block<V, LatticeForm::kVariableSquare>(f, xyz, n, out, r, gv, scalar);
  }
}
