// Built with -mavx2 (no FMA; no contraction, as the whole build): four
// positions a lane set, the operations of NGradient::GNoise3 in its order.
#include "GradientBlockAvx2.h"

#include <immintrin.h>

namespace gradient_avx2 {
namespace {

// The fold leaves a coordinate up to this as it is (but for the mirror at 0).
constexpr double kFoldBound = 2147483647.0;

inline __m256d Fade(__m256d t) {
  return _mm256_mul_pd(_mm256_mul_pd(t, t), _mm256_sub_pd(_mm256_set1_pd(3.0), _mm256_mul_pd(_mm256_set1_pd(2.0), t)));
}
inline __m256d Lerp(__m256d a, __m256d b, __m256d w) {
  return _mm256_add_pd(a, _mm256_mul_pd(w, _mm256_sub_pd(b, a)));
}

struct Axis {
  __m256d lo, hi, w;
  __m128i i0, i1;
};

// False when a lane's coordinate is outside the plain range of the fold.
inline bool Locate(__m256d x, Axis &a) {
  const __m256d v = _mm256_add_pd(x, _mm256_set1_pd(16.0));
  // x + 16 is never -0, so clearing the sign is the fold's mirror at 0.
  const __m256d folded = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
  if (_mm256_movemask_pd(_mm256_cmp_pd(folded, _mm256_set1_pd(kFoldBound), _CMP_LE_OQ)) != 0xF) return false;
  const __m128i n = _mm256_cvttpd_epi32(folded);
  a.lo = _mm256_sub_pd(folded, _mm256_cvtepi32_pd(n));
  a.hi = _mm256_sub_pd(a.lo, _mm256_set1_pd(1.0));
  a.w = Fade(Fade(a.lo));
  const __m128i mask = _mm_set1_epi32(0x1FF);
  a.i0 = _mm_and_si128(n, mask);
  a.i1 = _mm_and_si128(_mm_add_epi32(a.i0, _mm_set1_epi32(1)), mask);
  return true;
}

// Lane i of the result: the x, y or z of position index[i] (three doubles a position).
inline __m256d Component(const double *xyz, const int *index, int c) {
  return _mm256_set_pd(xyz[3 * index[3] + c], xyz[3 * index[2] + c], xyz[3 * index[1] + c], xyz[3 * index[0] + c]);
}

// The first three doubles of four table entries, one entry a lane: each
// entry read whole (x, y, z, w) and the four turned into x, y and z rows.
inline void Entries(const double *gv, const int *h, __m256d &gx, __m256d &gy, __m256d &gz) {
  const __m256d l0 = _mm256_loadu_pd(gv + 5 * h[0]), l1 = _mm256_loadu_pd(gv + 5 * h[1]);
  const __m256d l2 = _mm256_loadu_pd(gv + 5 * h[2]), l3 = _mm256_loadu_pd(gv + 5 * h[3]);
  const __m256d t0 = _mm256_unpacklo_pd(l0, l1), t1 = _mm256_unpackhi_pd(l0, l1);
  const __m256d t2 = _mm256_unpacklo_pd(l2, l3), t3 = _mm256_unpackhi_pd(l2, l3);
  gx = _mm256_permute2f128_pd(t0, t2, 0x20);
  gy = _mm256_permute2f128_pd(t1, t3, 0x20);
  gz = _mm256_permute2f128_pd(t0, t2, 0x31);
}

template <bool Ridge>
inline bool Quad(const double *xyz, const int *index, const int *r, const double *gv, __m256d &result) {
  Axis ax[3];
  for (int a = 0; a < 3; ++a)
    if (!Locate(Component(xyz, index, a), ax[a])) return false;
  alignas(16) int cell[3][2][4];
  for (int a = 0; a < 3; ++a) {
    _mm_store_si128(reinterpret_cast<__m128i *>(cell[a][0]), ax[a].i0);
    _mm_store_si128(reinterpret_cast<__m128i *>(cell[a][1]), ax[a].i1);
  }
  // The nested hash r[r[r[i] + j] + k], lane by lane; corner c takes the
  // higher cell on axis a when bit a of c is set.
  int h[8][4];
#pragma GCC unroll 4
  for (int lane = 0; lane < 4; ++lane) {
    const int xs[2] = {r[cell[0][0][lane]], r[cell[0][1][lane]]};
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) {
      const int b = r[xs[c & 1] + cell[1][c >> 1][lane]];
      h[c][lane] = r[b + cell[2][0][lane]];
      h[c | 4][lane] = r[b + cell[2][1][lane]];
    }
  }
  __m256d v[8];
#pragma GCC unroll 8
  for (int c = 0; c < 8; ++c) {
    __m256d gx, gy, gz;
    Entries(gv, h[c], gx, gy, gz);
    const __m256d dx = c & 1 ? ax[0].hi : ax[0].lo;
    const __m256d dy = c & 2 ? ax[1].hi : ax[1].lo;
    const __m256d dz = c & 4 ? ax[2].hi : ax[2].lo;
    __m256d s = _mm256_mul_pd(dx, gx);
    s = _mm256_add_pd(s, _mm256_mul_pd(dy, gy));
    v[c] = _mm256_add_pd(s, _mm256_mul_pd(dz, gz));
  }
  // x pairs first, then y, then z.
  const __m256d y0 = Lerp(Lerp(v[0], v[1], ax[0].w), Lerp(v[2], v[3], ax[0].w), ax[1].w);
  const __m256d y1 = Lerp(Lerp(v[4], v[5], ax[0].w), Lerp(v[6], v[7], ax[0].w), ax[1].w);
  __m256d n = _mm256_mul_pd(_mm256_set1_pd(1.5), Lerp(y0, y1, ax[2].w));
  if (Ridge) {
    const __m256d b = _mm256_sub_pd(_mm256_set1_pd(1.0), _mm256_andnot_pd(_mm256_set1_pd(-0.0), n));
    n = _mm256_sub_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.0), b), b), _mm256_set1_pd(1.0));
  }
  result = n;
  return true;
}

template <bool Ridge>
void Run(const double *xyz, int n, double *out, const int *r, const double *gv, ScalarFn scalar) {
  for (int k = 0; k < n; k += 4) {
    const int lanes = n - k < 4 ? n - k : 4;
    // A short last set repeats its last position in the unused lanes.
    int index[4];
    for (int i = 0; i < 4; ++i) index[i] = k + (i < lanes ? i : lanes - 1);
    __m256d v;
    if (Quad<Ridge>(xyz, index, r, gv, v)) {
      if (lanes == 4) {
        _mm256_storeu_pd(out + k, v);
      } else {
        alignas(32) double tmp[4];
        _mm256_store_pd(tmp, v);
        for (int i = 0; i < lanes; ++i) out[k + i] = tmp[i];
      }
      continue;
    }
    for (int i = k; i < k + lanes; ++i) out[i] = scalar(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
  }
}

}  // namespace

void Block(const double *xyz, int n, double *out, const int *r, const double *gv, bool ridge, ScalarFn scalar) {
  if (ridge) Run<true>(xyz, n, out, r, gv, scalar);
  else Run<false>(xyz, n, out, r, gv, scalar);
}

}  // namespace gradient_avx2
