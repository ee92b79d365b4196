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
  template <int H>
  static D Half(D a) {
    return H ? _mm256_unpackhi_pd(a, a) : _mm256_unpacklo_pd(a, a);
  }
  static D Low(D a, D b) { return _mm256_unpacklo_pd(a, b); }
  static D High(D a, D b) { return _mm256_unpackhi_pd(a, b); }
  // The pair table offsets of a lane set by halves: lanes 0 and 2, then 1 and 3.
  static constexpr int kHalfLanes = 2;
  static int Slot(int lane) { return 2 * (lane & 1) + (lane >> 1); }
  static I InSlots(I a) { return _mm_shuffle_epi32(a, _MM_SHUFFLE(3, 1, 2, 0)); }
  static const double *At(const double *t, int offset) {
    return reinterpret_cast<const double *>(reinterpret_cast<const char *>(t) + offset);
  }
  static D PairOne(const double *t, const int *at, int c) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(At(t, at[0]) + c)), _mm_load_pd(At(t, at[1]) + c),
                                1);
  }
  // Each lane's entry read four doubles at a time, its halves then joined with the other lane's.
  static void PairsAt(const double *t, const int *at, int c, D &first, D &second) {
    const D a = _mm256_load_pd(At(t, at[0]) + c), b = _mm256_load_pd(At(t, at[1]) + c);
    first = _mm256_permute2f128_pd(a, b, 0x20);
    second = _mm256_permute2f128_pd(a, b, 0x31);
  }
  static void PairXY(const double *t, const int *at, D &x, D &y) { PairsAt(t, at, 0, x, y); }
  static void PairZV(const double *t, const int *at, D &z, D &v) { PairsAt(t, at, 4, z, v); }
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

void Block(const LatticeForm &f, const double *xyz, int n, double *out, const int *r, const int *rows,
           const double *plain, const double *nested, LatticeFoldFn fold) {
  Run<Avx2>(f, xyz, n, out, r, rows, plain, nested, fold);
}

}  // namespace lattice_avx2
