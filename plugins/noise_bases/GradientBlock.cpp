#include "GradientBlock.h"

#include <emmintrin.h>

#include "GradientBlockAvx2.h"
#include "NRidgeGradient.h"

// The kernels read positions as three doubles each and table entries as five.
static_assert(sizeof(Vec3d) == 3 * sizeof(double), "Vec3d holds x, y, z only");
static_assert(sizeof(NValueGradient::gv[0]) == 5 * sizeof(double), "a table entry is five doubles");

namespace {

double Plain(double x, double y, double z) { return NGradient::GNoise3(Vec3d(x, y, z)); }
double Ridged(double x, double y, double z) { return NRidgeGradient::Ridge(NGradient::GNoise3(Vec3d(x, y, z))); }

// The fold leaves a coordinate up to this as it is (but for the mirror at 0);
// beyond it, and when not finite, the lanes' positions go the scalar way.
constexpr double kFoldBound = 2147483647.0;

inline __m128d Fade(__m128d t) {
  return _mm_mul_pd(_mm_mul_pd(t, t), _mm_sub_pd(_mm_set1_pd(3.0), _mm_mul_pd(_mm_set1_pd(2.0), t)));
}
inline __m128d Lerp(__m128d a, __m128d b, __m128d w) { return _mm_add_pd(a, _mm_mul_pd(w, _mm_sub_pd(b, a))); }

// One axis of two lanes: offsets from the lower and the higher corner, the
// weight, and the two cell indices of each lane.
struct Axis {
  __m128d lo, hi, w;
  alignas(16) int i0[4], i1[4];
};

// False when a lane's coordinate is outside the plain range of the fold.
inline bool Locate(__m128d x, Axis &a) {
  const __m128d v = _mm_add_pd(x, _mm_set1_pd(16.0));
  // x + 16 is never -0, so clearing the sign is the fold's mirror at 0.
  const __m128d folded = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
  if (_mm_movemask_pd(_mm_cmple_pd(folded, _mm_set1_pd(kFoldBound))) != 3) return false;
  const __m128i n = _mm_cvttpd_epi32(folded);
  a.lo = _mm_sub_pd(folded, _mm_cvtepi32_pd(n));
  a.hi = _mm_sub_pd(a.lo, _mm_set1_pd(1.0));
  a.w = Fade(Fade(a.lo));
  const __m128i mask = _mm_set1_epi32(0x1FF);
  const __m128i i0 = _mm_and_si128(n, mask);
  _mm_store_si128(reinterpret_cast<__m128i *>(a.i0), i0);
  _mm_store_si128(reinterpret_cast<__m128i *>(a.i1), _mm_and_si128(_mm_add_epi32(i0, _mm_set1_epi32(1)), mask));
  return true;
}

// Table entries of the eight corners of one lane; corner c takes the higher
// cell on axis a when bit a of c is set (the nested hash r[r[r[i] + j] + k]).
inline void Corners(const Axis (&ax)[3], int lane, int (&h)[8]) {
  const int *const r = NPerlin::r;
  const int xs[2] = {r[ax[0].i0[lane]], r[ax[0].i1[lane]]};
  const int ys[2] = {ax[1].i0[lane], ax[1].i1[lane]};
#pragma GCC unroll 4
  for (int c = 0; c < 4; ++c) {
    const int b = r[xs[c & 1] + ys[c >> 1]];
    h[c] = r[b + ax[2].i0[lane]];
    h[c | 4] = r[b + ax[2].i1[lane]];
  }
}

// Two positions (the same one twice for a single lane) into two results.
template <bool Ridge>
inline bool Pair(const Vec3d &p0, const Vec3d &p1, __m128d &result) {
  Axis ax[3];
  if (!Locate(_mm_set_pd(p1.x, p0.x), ax[0]) || !Locate(_mm_set_pd(p1.y, p0.y), ax[1]) ||
      !Locate(_mm_set_pd(p1.z, p0.z), ax[2]))
    return false;
  int h0[8], h1[8];
  Corners(ax, 0, h0);
  Corners(ax, 1, h1);
  const double(*const gv)[5] = NValueGradient::gv;
  __m128d v[8];
#pragma GCC unroll 8
  for (int c = 0; c < 8; ++c) {
    // Each lane's entry read as (x, y) and z, the two lanes then paired up.
    const double *e0 = gv[h0[c]], *e1 = gv[h1[c]];
    const __m128d a = _mm_loadu_pd(e0), b = _mm_loadu_pd(e1);
    const __m128d gx = _mm_unpacklo_pd(a, b), gy = _mm_unpackhi_pd(a, b);
    const __m128d gz = _mm_loadh_pd(_mm_load_sd(e0 + 2), e1 + 2);
    const __m128d dx = c & 1 ? ax[0].hi : ax[0].lo;
    const __m128d dy = c & 2 ? ax[1].hi : ax[1].lo;
    const __m128d dz = c & 4 ? ax[2].hi : ax[2].lo;
    __m128d s = _mm_mul_pd(dx, gx);
    s = _mm_add_pd(s, _mm_mul_pd(dy, gy));
    v[c] = _mm_add_pd(s, _mm_mul_pd(dz, gz));
  }
  // x pairs first, then y, then z.
  const __m128d y0 = Lerp(Lerp(v[0], v[1], ax[0].w), Lerp(v[2], v[3], ax[0].w), ax[1].w);
  const __m128d y1 = Lerp(Lerp(v[4], v[5], ax[0].w), Lerp(v[6], v[7], ax[0].w), ax[1].w);
  __m128d n = _mm_mul_pd(_mm_set1_pd(1.5), Lerp(y0, y1, ax[2].w));
  if (Ridge) {
    const __m128d b = _mm_sub_pd(_mm_set1_pd(1.0), _mm_andnot_pd(_mm_set1_pd(-0.0), n));
    n = _mm_sub_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(2.0), b), b), _mm_set1_pd(1.0));
  }
  result = n;
  return true;
}

template <bool Ridge>
void Sse2Block(const Vec3d *p, int n, double *out) {
  for (int k = 0; k < n; k += 2) {
    const bool two = k + 1 < n;
    __m128d r;
    if (Pair<Ridge>(p[k], p[two ? k + 1 : k], r)) {
      if (two) _mm_storeu_pd(out + k, r);
      else _mm_store_sd(out + k, r);
      continue;
    }
    for (int i = k; i < (two ? k + 2 : k + 1); ++i)
      out[i] = Ridge ? Ridged(p[i].x, p[i].y, p[i].z) : Plain(p[i].x, p[i].y, p[i].z);
  }
}

}  // namespace

void GradientBlock::Run(SimdPath::Kind path, const Vec3d *p, int n, double *out, bool ridge) {
  if (n <= 0) return;
  switch (path) {
    case SimdPath::kAvx2:
      gradient_avx2::Block(&p[0].x, n, out, NPerlin::r, &NValueGradient::gv[0][0], ridge, ridge ? Ridged : Plain);
      return;
    case SimdPath::kSse2:
      if (ridge) Sse2Block<true>(p, n, out);
      else Sse2Block<false>(p, n, out);
      return;
    default:
      for (int k = 0; k < n; ++k) out[k] = ridge ? Ridged(p[k].x, p[k].y, p[k].z) : Plain(p[k].x, p[k].y, p[k].z);
  }
}
