#pragma once
// "Sparse Convolution": the sum of a radial splat centred on every seed point
// closer than the kernel radius. The sum is not normalised: with "Disk" it is
// the number of such seeds.
#include <cmath>
#include <memory>

#include "EnumStringParser.h"
#include "NPerlin.h"
#include "Noise.h"
#include "SeedTable.h"

// The splat: a profile of the squared distance d2, 1 or 0 at the seed, chosen
// once so that a seed costs no branch on the choice.
class Kernel {
 public:
  static constexpr int kNumProfiles = 6;
  static const char *const kChoices[kNumProfiles];

  float radius = 0.0f;
  float squaredRadius = 0.0f;
  float inverseRadius = 0.0f;
  float (Kernel::*profile)(const float &) const = &Kernel::Disk;

  // Refuses (and changes nothing) a profile index outside the choices.
  bool SetKernel(double r, int index);
  float Splat(const float &d2) const { return (this->*profile)(d2); }

  float Disk(const float &) const { return 1.0f; }
  float VPock(const float &d2) const { return U(d2); }
  float Cone(const float &d2) const {
    return static_cast<float>(1.0 - std::sqrt(static_cast<double>(d2)) * static_cast<double>(inverseRadius));
  }
  float HPock(const float &d2) const {
    const float u = U(d2);
    return u * u;
  }
  float Hemisphere(const float &d2) const {
    const double u = U(d2);
    return static_cast<float>(1.0 - u * u);
  }
  float SCurve(const float &d2) const {
    return static_cast<float>((std::cos(static_cast<double>(U(d2)) * 3.141592653589793) + 1.0) * 0.5);
  }

 private:
  // The distance in radii: 0 at the seed, 1 at the radius.
  float U(const float &d2) const {
    return static_cast<float>(std::sqrt(static_cast<double>(d2)) * static_cast<double>(inverseRadius));
  }
};

class NSparseConvolution : public Noise, public SeedTable {
 public:
  static constexpr uint32_t kUniqueID = 0x6000A;
  static constexpr const char *kClassName = "Sparse Convolution";

  EnumStringParser kernelOption, tableOption;
  std::unique_ptr<Kernel> kernel;
  int kernelIndex = 5;     // 0..5, "Soft Cone" when new
  int seedTableIndex = 0;  // 0..10
  float kernelRadius = 0.5f;
  const SeedCell *table = nullptr;

  NSparseConvolution();
  ~NSparseConvolution() override;

  uint32_t UniqueID() override { return kUniqueID; }
  OTYPE ObjectType() override { return OTYPE_NOISE; }
  std::string ClassName() override { return kClassName; }

  void Update(int index, FunContext *ctx) override;
  int ParamVersion() override { return 3; }
  int OldVersionParamLoad(int version, VaskInputStream &in) override;
  int OldVersionNumParams(int version) override;

  double Eval(double x) override { return Sum<2>({x, 0.5}); }
  double Eval(const Vec2d &p) override { return Sum<2>({p.x, p.y}); }
  double Eval(const Vec3d &p) override { return Sum<3>({p.x, p.y, p.z}); }
  double Eval(const Vec4d &p) override { return Sum<4>({p.x, p.y, p.z, p.w}); }
  void VEval(double x, double &out) override { out = Sum<2>({x, 0.5}); }
  void VEval(const Vec2d &p, Vec2d &out) override {
    NPerlin::Samples(p, out, [this](const Vec2d &q) { return Sum<2>({q.x, q.y}); });
  }
  void VEval(const Vec3d &p, Vec3d &out) override {
    NPerlin::Samples(p, out, [this](const Vec3d &q) { return Sum<3>({q.x, q.y, q.z}); });
  }
  void VEval(const Vec4d &p, Vec4d &out) override {
    NPerlin::Samples(p, out, [this](const Vec4d &q) { return Sum<4>({q.x, q.y, q.z, q.w}); });
  }

  // From the splat's profile, its radius and the table's fullest cell.
  bool Bounds(int dimensions, NoiseBound &out) override;

  void SparseConvo2(const Vec2d &p, float *out) const { *out = Sum<2>({p.x, p.y}); }
  void SparseConvo3(const Vec3d &p, float *out) const { *out = Sum<3>({p.x, p.y, p.z}); }
  void SparseConvo4(const Vec4d &p, float *out) const { *out = Sum<4>({p.x, p.y, p.z, p.w}); }

  void SetTable();

 private:
  // The working values live in each evaluation, so one object may serve
  // several threads at once.
  //
  // A position that is not finite gives 0, not NaN: its fractions are NaN,
  // so no neighbour is visited and the strict radius test counts no seed of
  // the centre cell. That is what the evaluation's own steps give, and it
  // keeps one bad position from turning the whole octave sum of a fractal
  // built on this basis into NaN.
  template <int D>
  float Sum(const double (&pos)[D]) const {
    Axis axis[D];
    for (int a = 0; a < D; ++a) axis[a] = Setup(pos[a]);
    const Kernel &k = *kernel;
    const float r2 = k.squaredRadius;
    const SeedCell *const seeds = table;
    float sum = 0.0f;
    VisitCells<D>(
        axis, [r2] { return r2; },
        [&](uint32_t record, const float(&offset)[D]) {
          const SeedCell &c = seeds[record];
          for (uint32_t s = 0; s < c.count; ++s) {
            const float d2 = SquaredDist<D>(c.values + D * s, offset);
            if (d2 < r2) sum = sum + k.Splat(d2);  // a seed at exactly the radius adds nothing
          }
        });
    return sum;
  }
  void WriteOption(int index, const EnumStringParser &option, FunContext *ctx);
};
