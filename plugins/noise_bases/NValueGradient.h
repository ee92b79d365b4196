#pragma once
// "Value/Gradient Perlin": a gradient term and half a value at every lattice
// corner. Owns the shared value/gradient table and the one interpolating
// kernel that every lattice basis built on the table evaluates through.
#include "LatticeBlock.h"
#include "LatticeBound.h"
#include "NPerlin.h"

class NValueGradient : public NPerlin {
 public:
  static constexpr uint32_t kUniqueID = 0x60003;
  static constexpr const char *kClassName = "Value/Gradient Perlin";

  // Per entry: gradient x, y, z, w, then the value. Entries 512..1023 carry
  // only the gradient x of the entry 512 lower; the rest of them stays 0.
  static double gv[1026][5];
  static int gvTablesInited;
  static void InitTables();

  NValueGradient();
  ~NValueGradient() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  double Eval(double x) override { return VGNoise2(Vec2d(x, 0.5)); }
  double Eval(const Vec2d &p) override { return VGNoise2(p); }
  double Eval(const Vec3d &p) override { return VGNoise3(p); }
  double Eval(const Vec4d &p) override { return VGNoise4(p); }
  void VEval(double x, double &out) override { out = VGNoise2(Vec2d(x, 0.5)); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    Samples(p, out, [](const Vec2d &q) { return VGNoise2(q); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    Samples(p, out, [](const Vec3d &q) { return VGNoise3(q); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    Samples(p, out, [](const Vec4d &q) { return VGNoise4(q); });
  }
  void EvalBlock(const Vec3d *p, int n, double *out) override {
    LatticeBlock::Run(SimdPath::Active(), {LatticeForm::kValueGradient}, p, n, out);
  }
  // The bases built on this one with kernels of their own say their own
  // bounds: one that does not is not given this kernel's.
  bool Bounds(int d, NoiseBound &out) override {
    if (UniqueID() != kUniqueID) return Noise::Bounds(d, out);
    out = LatticeBound::Faded(LatticeBound::Dimensions(d), 1.0, 0.5);
    return true;
  }
  bool BoundsNear(int d, const double *c, double radius, NoiseBound &out) override {
    if (UniqueID() != kUniqueID) return Noise::BoundsNear(d, c, radius, out);
    out = ValueGradientNear(d, c, radius);
    return true;
  }
  // The kernel's bound near c; its global one where the box is too large.
  static NoiseBound ValueGradientNear(int d, const double *c, double radius);

  // Axis weights.
  struct DoubleFade {
    static double S(double t) { return t * t * (3.0 - 2.0 * t); }
    double operator()(double f) const { return S(S(f)); }
  };
  struct Plain {
    double operator()(double f) const { return f; }
  };

  // Dot product of the first n gradient components with d, summed in axis order.
  template <int N>
  static inline double Dot(const double *d, const double *e) {
    double s = d[0] * e[0];
    Unroll<N - 1>([&](auto k) {
      constexpr int a = decltype(k)::value + 1;
      s = s + d[a] * e[a];
    });
    return s;
  }

  // Corner contributions, from the vector d (corner to position) and the entry e.
  struct ValueGradientCorner {
    template <int N>
    double At(const double *d, const double *e) const {
      return Dot<N>(d, e) + 0.5 * e[4];
    }
  };
  struct GradientCorner {
    template <int N>
    double At(const double *d, const double *e) const {
      return Dot<N>(d, e);
    }
  };
  struct ValueCorner {
    template <int N>
    double At(const double *, const double *e) const {
      return e[4];
    }
  };

  // The interpolating lattice kernel: fold, locate, hash every corner, take its
  // contribution and blend axis by axis, x first.
  template <int N, Hash H, class Weight, class Corner>
  static inline double Lattice(const double (&pos)[N], const Corner &corner) {
    return Lattice<N, H>(pos, corner, Weight());
  }
  // The same with a weight that carries state of its own. Flattened: with
  // every helper inlined, corners, hashes and weights stay in registers.
  template <int N, Hash H, class Weight, class Corner>
  __attribute__((flatten)) static inline double Lattice(const double (&pos)[N], const Corner &corner,
                                                        const Weight &weight) {
    Axes<N> ax;
    Cell cell[N];
    Unroll<N>([&](auto a) {
      cell[a] = Locate(pos[a]);
      ax.w[a] = weight(cell[a].f);
      ax.lo[a] = cell[a].f;
      ax.hi[a] = cell[a].f - 1.0;
    });
    CornerIndices<N, H>(cell, ax.h);
    return Blend<N, 0>(ax, corner);
  }

  // Per axis: the weight and the offsets from the lower and the higher corner.
  template <int N>
  struct Axes {
    double w[N], lo[N], hi[N];
    int h[1 << N];
  };

  // Blends corners over axes 0 .. A-1, the corner bits from A up fixed by C:
  // x pairs first, then y, as the stored planets were made.
  template <int A, int C, int N, class Corner>
  static inline double Blend(const Axes<N> &ax, const Corner &corner) {
    if constexpr (A == 0) {
      double d[N];
      Unroll<N>([&](auto a) { d[a] = (C >> a) & 1 ? ax.hi[a] : ax.lo[a]; });
      return corner.template At<N>(d, gv[ax.h[C]]);
    } else {
      const double v0 = Blend<A - 1, C>(ax, corner);
      const double v1 = Blend<A - 1, C | 1 << (A - 1)>(ax, corner);
      return v0 + ax.w[A - 1] * (v1 - v0);
    }
  }

  static double AtVG2(double x, double y, double *e) {
    const double d[2] = {x, y};
    return ValueGradientCorner().At<2>(d, e);
  }
  static double AtVG3(double x, double y, double z, double *e) {
    const double d[3] = {x, y, z};
    return ValueGradientCorner().At<3>(d, e);
  }
  static double AtVG4(double x, double y, double z, double w, double *e) {
    const double d[4] = {x, y, z, w};
    return ValueGradientCorner().At<4>(d, e);
  }

  static double VGNoise(const Vec2d &p) { return VGNoise2(p); }
  static double VGNoise(const Vec3d &p) { return VGNoise3(p); }
  static double VGNoise(const Vec4d &p) { return VGNoise4(p); }
  static double VGNoise2(Vec2d p) { return Lattice<2, Hash::Nested, DoubleFade>({p.x, p.y}, ValueGradientCorner()); }
  static double VGNoise3(Vec3d p) {
    return Lattice<3, Hash::Offset, DoubleFade>({p.x, p.y, p.z}, ValueGradientCorner());
  }
  static double VGNoise4(Vec4d p) {
    return Lattice<4, Hash::Nested, DoubleFade>({p.x, p.y, p.z, p.w}, ValueGradientCorner());
  }
};
