#include "LatticeBlock.h"

#include <emmintrin.h>

#include "LatticeBlockAvx2.h"
#include "NRidgeGradient.h"
#include "NRidgeValGrad.h"
#include "NRidgeVarValGrad.h"

// The kernels read positions as three doubles each; the block tables take
// the gradient's x, y, z and the value (the last) of each table entry.
static_assert(sizeof(Vec3d) == 3 * sizeof(double), "Vec3d holds x, y, z only");
static_assert(sizeof(NValueGradient::gv[0]) == 5 * sizeof(double), "a table entry is four gradient terms and a value");

namespace lattice_sse2 {
namespace {

#include "LatticeKernel.inl"

// Two positions a lane set.
struct Sse2 : IntLanes<2> {
  static constexpr int kLanes = 2;
  using D = __m128d;
  static D Set(double v) { return _mm_set1_pd(v); }
  static D Add(D a, D b) { return _mm_add_pd(a, b); }
  static D Sub(D a, D b) { return _mm_sub_pd(a, b); }
  static D Mul(D a, D b) { return _mm_mul_pd(a, b); }
  static D Abs(D a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static bool AllAtMost(const D (&a)[3], double bound) {
    const D b = _mm_set1_pd(bound);
    const D m = _mm_and_pd(_mm_and_pd(_mm_cmple_pd(a[0], b), _mm_cmple_pd(a[1], b)), _mm_cmple_pd(a[2], b));
    return _mm_movemask_pd(m) == 3;
  }
  static I Trunc(D a) { return _mm_cvttpd_epi32(a); }
  static D ToDouble(I a) { return _mm_cvtepi32_pd(a); }
  // A half is one lane.
  template <int H>
  static D Half(D a) {
    return H ? _mm_unpackhi_pd(a, a) : _mm_unpacklo_pd(a, a);
  }
  static D Low(D a, D b) { return _mm_unpacklo_pd(a, b); }
  static D High(D a, D b) { return _mm_unpackhi_pd(a, b); }
  static constexpr int kHalfLanes = 1;
  static int Slot(int lane) { return lane; }
  static I InSlots(I a) { return a; }
  static const double *At(const double *t, int offset) {
    return reinterpret_cast<const double *>(reinterpret_cast<const char *>(t) + offset);
  }
  static D PairOne(const double *t, const int *at, int c) { return _mm_load_pd(At(t, at[0]) + c); }
  static void PairXY(const double *t, const int *at, D &x, D &y) {
    x = PairOne(t, at, 0);
    y = PairOne(t, at, 2);
  }
  static void PairZV(const double *t, const int *at, D &z, D &v) {
    z = PairOne(t, at, 4);
    v = PairOne(t, at, 6);
  }
  // Two positions from three loads: (x0 y0), (z0 x1), (y1 z1).
  static void Load3(const double *xyz, D (&p)[3]) {
    const D a = _mm_loadu_pd(xyz), b = _mm_loadu_pd(xyz + 2), c = _mm_loadu_pd(xyz + 4);
    p[0] = _mm_shuffle_pd(a, b, 2);
    p[1] = _mm_shuffle_pd(a, c, 1);
    p[2] = _mm_shuffle_pd(b, c, 2);
  }
  static D Load(const double *at) { return _mm_loadu_pd(at); }
  static void Store(double *out, D v) { _mm_storeu_pd(out, v); }
};

}  // namespace
}  // namespace lattice_sse2

double LatticeBlock::Scalar(const LatticeForm &form, double x, double y, double z) {
  const Vec3d p(x, y, z);
  switch (form.kind) {
    case LatticeForm::kGradient:
      return NGradient::GNoise3(p);
    case LatticeForm::kRidgedGradient:
      return NRidgeGradient::Ridge(NGradient::GNoise3(p));
    case LatticeForm::kValue:
      return NValue::VNoise3(p);
    case LatticeForm::kRidgedValue:
      return NRidgeValue::Ridge(NValue::VNoise3(p));
    case LatticeForm::kValueGradient:
      return NValueGradient::VGNoise3(p);
    case LatticeForm::kRidgedValueGradient:
      return NRidgeValGrad::Ridge(NValueGradient::VGNoise3(p));
    default:
      break;
  }
  // NVarValGrad::VVGNoise3 with the form's weights.
  const double pos[3] = {x, y, z};
  const double n = NValueGradient::Lattice<3, NPerlin::Hash::Offset, NValueGradient::DoubleFade>(
      pos, NVarValGrad::VariableCorner{form.p, form.q});
  return form.kind == LatticeForm::kVariableSquare ? NRidgeValue::Square(n) : n;
}

namespace {

// The block tables. A pair table entry holds, for a corner's table entry m
// and the corner above it on z, the gradient's x of both, its y of both,
// its z of both and the value of both (kPairBytes); nested entry m those of
// the value/gradient table's entries r[m] and r[m + 1] (so that the
// gradient forms find a corner's entry as r[r[i] + j] + k, as the other
// forms do, one lookup fewer per corner; they repeat after 512 entries, as
// r does), plain entry m those of its entries m and m + 1, and from
// kWrapPairs on, entry kWrapPairs + h those of h + 511 and h, where the z
// high corner of the last cell wraps to cell 0. Copies, so the same bits.
// rows is r in bytes of a pair entry. Made once, by the first block
// evaluation (the value/gradient table is built by then).
struct BlockTables {
  static constexpr int kNested = 512, kPlain = lattice_sse2::kWrapPairs + 512;
  static constexpr int kPair = lattice_sse2::kPairBytes / sizeof(double);
  alignas(64) double nested[kNested][kPair];
  alignas(64) double plain[kPlain][kPair];
  int rows[1024];
};

// The terms of entries e (the lower corner) and f (the one above it) side by side.
void PutPair(double *to, const double *e, const double *f) {
  for (int c = 0; c < 3; ++c) {
    to[2 * c] = e[c];
    to[2 * c + 1] = f[c];
  }
  to[6] = e[4];
  to[7] = f[4];
}

const BlockTables &Tables() {
  static BlockTables t;
  static const bool built = [] {
    const double(*gv)[5] = NValueGradient::gv;
    const int *r = NPerlin::r;
    for (int m = 0; m < BlockTables::kNested; ++m) PutPair(t.nested[m], gv[r[m]], gv[r[m + 1]]);
    // Entries r[r[i] + j] + k up to 1021 below the wrapped ones (k at most 510 there).
    for (int m = 0; m < lattice_sse2::kWrapPairs - 1; ++m) PutPair(t.plain[m], gv[m], gv[m + 1]);
    for (int h = 0; h < 512; ++h)
      PutPair(t.plain[lattice_sse2::kWrapPairs + h], gv[h + lattice_sse2::kCellMask], gv[h]);
    for (int m = 0; m < 1024; ++m) t.rows[m] = r[m] * lattice_sse2::kPairBytes;
    return true;
  }();
  (void)built;
  return t;
}

}  // namespace

void LatticeBlock::Run(SimdPath::Kind path, const LatticeForm &form, const Vec3d *p, int n, double *out) {
  if (n <= 0) return;
  const double *xyz = &p[0].x;
  const int *r = NPerlin::r;
  const BlockTables &t = Tables();
  switch (path) {
    case SimdPath::kAvx2:
      return lattice_avx2::Block(form, xyz, n, out, r, t.rows, &t.plain[0][0], &t.nested[0][0], NPerlin::Fold);
    case SimdPath::kSse2:
      return lattice_sse2::Run<lattice_sse2::Sse2>(form, xyz, n, out, r, t.rows, &t.plain[0][0], &t.nested[0][0],
                                                   NPerlin::Fold);
    default:
      for (int k = 0; k < n; ++k) out[k] = Scalar(form, p[k].x, p[k].y, p[k].z);
  }
}
