// Built with -mavx2 (no FMA; no contraction, as the whole build): four
// positions a lane set.
#include "LatticeBlockAvx2.h"

#include <immintrin.h>

namespace lattice_avx2 {
namespace {

#include "LatticeKernel.inl"

struct Avx2 : IntLanes<4> {
  static constexpr int kLanes = 4;
  using D = __m256d;
  static D Set(double v) { return _mm256_set1_pd(v); }
  static D Add(D a, D b) { return _mm256_add_pd(a, b); }
  static D Sub(D a, D b) { return _mm256_sub_pd(a, b); }
  static D Mul(D a, D b) { return _mm256_mul_pd(a, b); }
  static D Abs(D a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static bool AllAtMost(const D (&a)[3], double bound) {
    const D b = _mm256_set1_pd(bound);
    const D m = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(a[0], b, _CMP_LE_OQ), _mm256_cmp_pd(a[1], b, _CMP_LE_OQ)),
                              _mm256_cmp_pd(a[2], b, _CMP_LE_OQ));
    return _mm256_movemask_pd(m) == 0xF;
  }
  static I Trunc(D a) { return _mm256_cvttpd_epi32(a); }
  static D ToDouble(I a) { return _mm256_cvtepi32_pd(a); }
  // The gradient (x, y, z) and the value of the entries of t at e (in
  // doubles): each lane's entry read whole, the four then turned into rows.
  template <bool Gradient, bool Value>
  static void Fetch(const double *t, const int *at, D &gx, D &gy, D &gz, D &value) {
    const D l0 = _mm256_load_pd(t + at[0]), l1 = _mm256_load_pd(t + at[1]);
    const D l2 = _mm256_load_pd(t + at[2]), l3 = _mm256_load_pd(t + at[3]);
    const D t0 = _mm256_unpacklo_pd(l0, l1), t1 = _mm256_unpackhi_pd(l0, l1);  // x0 x1 z0 z1, y0 y1 v0 v1
    const D t2 = _mm256_unpacklo_pd(l2, l3), t3 = _mm256_unpackhi_pd(l2, l3);
    if constexpr (Gradient) {
      gx = _mm256_permute2f128_pd(t0, t2, 0x20);
      gy = _mm256_permute2f128_pd(t1, t3, 0x20);
      gz = _mm256_permute2f128_pd(t0, t2, 0x31);
    }
    if constexpr (Value) value = _mm256_permute2f128_pd(t1, t3, 0x31);
  }
  // Four positions (x, y, z each) from three loads: (x0 y0 z0 x1), (y1 z1 x2 y2), (z2 x3 y3 z3).
  static void Load3(const double *xyz, D (&p)[3]) {
    const D a = _mm256_loadu_pd(xyz), b = _mm256_loadu_pd(xyz + 4), c = _mm256_loadu_pd(xyz + 8);
    const D ab = _mm256_blend_pd(a, b, 0xC);          // x0 y0 x2 y2
    const D bc = _mm256_blend_pd(b, c, 0xC);          // y1 z1 y3 z3
    const D ac = _mm256_permute2f128_pd(a, c, 0x21);  // z0 x1 z2 x3
    p[0] = _mm256_shuffle_pd(ab, ac, 0xA);
    p[1] = _mm256_shuffle_pd(ab, bc, 0x5);
    p[2] = _mm256_shuffle_pd(ac, bc, 0xA);
  }
  static D Load(const double *at) { return _mm256_loadu_pd(at); }
  static void Store(double *out, D v) { _mm256_storeu_pd(out, v); }
};

}  // namespace

void Block(const LatticeForm &f, const double *xyz, int n, double *out, const int *r, const double *plain,
           const double *nested, LatticeFoldFn fold) {
  Run<Avx2>(f, xyz, n, out, r, plain, nested, fold);
}

}  // namespace lattice_avx2
