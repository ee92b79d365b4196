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
  // The gradient (x, y, z) and the value of the entries of t at e (in doubles).
  template <bool Gradient, bool Value>
  static void Fetch(const double *t, const int *at, D &gx, D &gy, D &gz, D &value) {
    const double *e0 = t + at[0], *e1 = t + at[1];
    if constexpr (Gradient) {
      const D a = _mm_load_pd(e0), b = _mm_load_pd(e1);
      gx = _mm_unpacklo_pd(a, b);
      gy = _mm_unpackhi_pd(a, b);
    }
    const D c = _mm_load_pd(e0 + 2), d = _mm_load_pd(e1 + 2);
    if constexpr (Gradient) gz = _mm_unpacklo_pd(c, d);
    if constexpr (Value) value = _mm_unpackhi_pd(c, d);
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

// The block tables: entry m of plain holds the gradient's x, y, z and the
// value of the value/gradient table's entry m, of nested those of its entry
// r[m] (copies, so the same bits), so that the gradient forms find a
// corner's entry as r[r[i] + j] + k, as the other forms do, one lookup fewer
// per corner. Four doubles an entry, aligned to their size, so that an
// entry is two aligned pairs. Made once, by the first block evaluation (the
// value/gradient table is built by then).
struct BlockTables {
  static constexpr int kEntries = 1024;
  alignas(32) double plain[kEntries][4];
  alignas(32) double nested[kEntries][4];
};

const BlockTables &Tables() {
  static BlockTables t;
  static const bool built = [] {
    for (int m = 0; m < BlockTables::kEntries; ++m) {
      const double *e = NValueGradient::gv[m], *n = NValueGradient::gv[NPerlin::r[m]];
      for (int c = 0; c < 3; ++c) {
        t.plain[m][c] = e[c];
        t.nested[m][c] = n[c];
      }
      t.plain[m][3] = e[4];
      t.nested[m][3] = n[4];
    }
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
      return lattice_avx2::Block(form, xyz, n, out, r, &t.plain[0][0], &t.nested[0][0], NPerlin::Fold);
    case SimdPath::kSse2:
      return lattice_sse2::Run<lattice_sse2::Sse2>(form, xyz, n, out, r, &t.plain[0][0], &t.nested[0][0],
                                                   NPerlin::Fold);
    default:
      for (int k = 0; k < n; ++k) out[k] = Scalar(form, p[k].x, p[k].y, p[k].z);
  }
}
