#include "LatticeBlock.h"

#include <emmintrin.h>

#include <vector>

#include "LatticeBlockAvx2.h"
#include "NRidgeGradient.h"
#include "NRidgeValGrad.h"
#include "NRidgeVarValGrad.h"

// The kernels read positions as three doubles each and table entries as five.
static_assert(sizeof(Vec3d) == 3 * sizeof(double), "Vec3d holds x, y, z only");
static_assert(sizeof(NValueGradient::gv[0]) == 5 * sizeof(double), "a table entry is five doubles");

namespace lattice_sse2 {
namespace {

// Two positions a lane set.
struct Sse2 {
  static constexpr int kLanes = 2;
  using D = __m128d;
  using I = __m128i;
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
  static I SetI(int v) { return _mm_set1_epi32(v); }
  static I AddI(I a, I b) { return _mm_add_epi32(a, b); }
  static I AndI(I a, I b) { return _mm_and_si128(a, b); }
  static void StoreI(int *to, I i) { _mm_store_si128(reinterpret_cast<__m128i *>(to), i); }
  static I LoadI(const int *from) { return _mm_load_si128(reinterpret_cast<const __m128i *>(from)); }
  static I MulI5(I a) { return _mm_add_epi32(_mm_slli_epi32(a, 2), a); }
  // The gradient (x, y, z) and the value of the table entries at e (in doubles).
  template <bool Gradient, bool Value>
  static void Fetch(const double *gv, const double *v, const int *at, D &gx, D &gy, D &gz, D &value) {
    if constexpr (Gradient) {
      const double *e0 = gv + at[0], *e1 = gv + at[1];
      const D a = _mm_loadu_pd(e0), b = _mm_loadu_pd(e1);
      gx = _mm_unpacklo_pd(a, b);
      gy = _mm_unpackhi_pd(a, b);
      gz = _mm_loadh_pd(_mm_load_sd(e0 + 2), e1 + 2);
    }
    if constexpr (Value) value = _mm_loadh_pd(_mm_load_sd(v + at[0]), v + at[1]);
  }
  // Two positions from three loads: (x0 y0), (z0 x1), (y1 z1).
  static void Load3(const double *xyz, D (&p)[3]) {
    const D a = _mm_loadu_pd(xyz), b = _mm_loadu_pd(xyz + 2), c = _mm_loadu_pd(xyz + 4);
    p[0] = _mm_shuffle_pd(a, b, 2);
    p[1] = _mm_shuffle_pd(a, c, 1);
    p[2] = _mm_shuffle_pd(b, c, 2);
  }
  static void Store(double *out, D v) { _mm_storeu_pd(out, v); }
};

#include "LatticeKernel.inl"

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

// The entries of the nested hash in its order, entry m that of gv at r[m]
// (copies, so the same bits): the gradient forms then find a corner's entry
// as r[r[i] + j] + k, as the other forms do, one lookup fewer per corner.
// Made once, by the first block evaluation (the tables are built by then).
const double *NestedEntries() {
  static const std::vector<double> entries = [] {
    constexpr int kEntries = 1024, kSize = 5;
    std::vector<double> t(kEntries * kSize);
    for (int m = 0; m < kEntries; ++m)
      for (int c = 0; c < kSize; ++c) t[m * kSize + c] = NValueGradient::gv[NPerlin::r[m]][c];
    return t;
  }();
  return entries.data();
}

}  // namespace

void LatticeBlock::Run(SimdPath::Kind path, const LatticeForm &form, const Vec3d *p, int n, double *out) {
  if (n <= 0) return;
  const double *xyz = &p[0].x;
  const int *r = NPerlin::r;
  const double *gv = &NValueGradient::gv[0][0];
  switch (path) {
    case SimdPath::kAvx2:
      return lattice_avx2::Block(form, xyz, n, out, r, gv, NestedEntries(), Scalar);
    case SimdPath::kSse2:
      return lattice_sse2::Run<lattice_sse2::Sse2>(form, xyz, n, out, r, gv, NestedEntries(), Scalar);
    default:
      for (int k = 0; k < n; ++k) out[k] = Scalar(form, p[k].x, p[k].y, p[k].z);
  }
}
