// The three distorted kernels and the twelve dimension classes.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <type_traits>
#include <vector>

#include "Electrician.h"
#include "F1DistortHeterofrac.h"
#include "F1DistortHeterofracPlug.h"
#include "F1DistortMonofrac.h"
#include "F1DistortMonofracPlug.h"
#include "F1DistortMultifrac.h"
#include "F1DistortMultifracPlug.h"
#include "F2DistortHeterofrac.h"
#include "F2DistortHeterofracPlug.h"
#include "F2DistortMonofrac.h"
#include "F2DistortMonofracPlug.h"
#include "F2DistortMultifrac.h"
#include "F2DistortMultifracPlug.h"
#include "F3DistortHeterofrac.h"
#include "F3DistortHeterofracPlug.h"
#include "F3DistortMonofrac.h"
#include "F3DistortMonofracPlug.h"
#include "F3DistortMultifrac.h"
#include "F3DistortMultifracPlug.h"
#include "F4DistortHeterofrac.h"
#include "F4DistortHeterofracPlug.h"
#include "F4DistortMonofrac.h"
#include "F4DistortMonofracPlug.h"
#include "F4DistortMultifrac.h"
#include "F4DistortMultifracPlug.h"
#include "ObjectStream.h"
#include "SParam.h"
#include "TestBases.h"

namespace {

// The lacunarity of a new object, about 2.21828, with a logarithm of about 0.79673. Expected
// positions, weights and octave counts below are worked out from it.
const double kLac = std::exp(1.0) - 0.5;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Selects the formula in Model and tells the checks which parameter layout and which special cases
// apply.
enum Kind { kMono, kHetero, kMulti };

// Drives a parameter with a fixed value of any type.
class FixedGenerator : public Function {
 public:
  // One value serves parameters of every dimension: the smaller types take its leading components,
  // so (1, 2, 3, 4) drives a Vec2d as (1, 2).
  Vec4d value;
  uint32_t UniqueID() override { return 0x7FF10; }
  std::string ClassName() override { return "Fixed Generator"; }
  void Eval(double &o, FunContext *) override { o = value.x; }
  void Eval(Vec2d &o, FunContext *) override { o = Vec2d(value.x, value.y); }
  void Eval(Vec3d &o, FunContext *) override { o = Vec3d(value.x, value.y, value.z); }
  void Eval(Vec4d &o, FunContext *) override { o = value; }
  using Function::Eval;
};

// A fractal with a plane as its large basis (constant mid and small bases
// on request), bases and generator outliving it.
template <class T>
struct Rig {
  RecordingNoise large, mid, small;
  FixedGenerator gen;
  FunContext ctx;
  // This must stay the last member. Members are destroyed in reverse order, so the fractal goes
  // first, while the bases and the generator it points to still exist.
  T f;
  Rig() {
    f.SetSubPlug(0, &large);
    ctx.dP = 0.001;
  }
  // The values 1, 2 and 4 differ so that a blend shows which bases took part. At feature size 1
  // with default edges, only the mid and small ones are used.
  void AllBases() {
    large.constant = mid.constant = small.constant = true;
    large.constantValue = 1;
    mid.constantValue = 2;
    small.constantValue = 4;
    f.SetSubPlug(1, &mid);
    f.SetSubPlug(2, &small);
  }
  void Set(int i, double v) { f.params[i]->Set(v, nullptr); }
  template <class V>
  void Set(int i, const V &v) {
    f.params[i]->Set(v, nullptr);
  }
  // Makes the count exactly n (n >= 1 an integer): sample spacing 1, detail n.
  void ExactCount(double n) {
    // ln(1 * 1) is exactly 0, so with the default scale the count is the detail alone, without
    // rounding. A scale other than 1 would add its own logarithm.
    ctx.dP = 1.0;
    Set(5, n);
  }
};

// ---------------------------------------------------------------- models
// The kinds' formulas with the large basis b only, octave k at
// p * lac^k (+ d * lac^k), weights lac^(-k H).
struct Model {
  // An independent reference for the kernels. It takes powers directly where they multiply step by
  // step, so results are compared with a tolerance and not bit for bit.
  explicit Model(Kind k) : kind(k) {}
  Kind kind;
  double lac = kLac;
  double roughness = 0.5;
  double seaLevel = 0.5, leakage = 0.05, gain = 0.5;
  Vec3d d;  // full displacement, or none
  std::function<double(const Vec3d &)> basis = [](const Vec3d &q) { return PlaneValue(q); };

  // At the default roughness this is 1 for the monofractal and heterofractal and 0.3 for the
  // multifractal, so the latter's weights fall off much more slowly: octave 1 weighs about 0.79
  // instead of 0.45.
  double H() const { return (kind == kMulti ? 0.8 : 1.5) - roughness; }
  double W(int k) const { return k == 0 ? 1.0 : std::pow(kLac, -k * H()); }
  double B(const Vec3d &p, int k) const {
    const double s = std::pow(lac, k);
    return basis(Vec3d(p.x * s + d.x * s, p.y * s + d.y * s, p.z * s + d.z * s));
  }
  double Sum(const Vec3d &p, double n) const {
    // The ceiling is deliberate: a count of 3.4 gives octaves 0 to 3 in full and then 0.4 of
    // octave 4, while a count of 3 gives octaves 0 to 2 and no remainder.
    const int full = static_cast<int>(std::ceil(n));  // octaves 0 .. full-1 in full
    const double frac = n - std::floor(n);
    if (kind == kMono) {
      double r = 0;
      for (int k = 0; k < full; ++k) r += W(k) * B(p, k);
      if (frac != 0) r += frac * W(full) * B(p, full);
      return r;
    }
    const double v0 = B(p, 0) - seaLevel;
    // Up to one octave these two kinds only scale the first value and never look at a second
    // octave. The monofractal has no such case.
    if (n <= 1) return v0 * n;
    double r = v0;
    double weight = std::max(-1.0, std::min(1.0, gain * v0 + leakage));
    for (int k = 1; k < full; ++k) {
      const double b = B(p, k) - seaLevel;
      if (kind == kHetero) {
        // Each increment is multiplied by the sum so far plus the leakage, so the octaves cannot
        // be reordered or summed independently.
        r += b * W(k) * (r + leakage);
      } else {
        r += weight * b * W(k);
        // The new weight comes from this octave's signal and applies to the next one. Updating it
        // before the line above would let an octave weight itself.
        weight = std::max(-1.0, std::min(1.0, gain * b * W(k) + leakage));
      }
    }
    if (frac != 0) {
      const double b = B(p, full) - seaLevel;
      r += kind == kHetero ? b * frac * W(full) * (r + leakage) : b * frac * weight * W(full);
    }
    return r;
  }
};

// Runs the kernel of the kind in 3D.
template <class T>
double RunKernel(T &f, const Vec3d &p);
template <>
double RunKernel(F3DistortMonofrac &f, const Vec3d &p) {
  // The start value must not show in the result: a kernel has to assign its output, not add to it.
  double r = 99;
  f.DistortMonofrac3D(p, r);
  return r;
}
template <>
double RunKernel(F3DistortHeterofrac &f, const Vec3d &p) {
  double r = 99;
  f.DistortHeterofrac3D(p, r);
  return r;
}
template <>
double RunKernel(F3DistortMultifrac &f, const Vec3d &p) {
  double r = 99;
  f.DistortMultifrac3D(p, r);
  return r;
}

void ExpectClose(double got, double want) {
  // The tolerance is relative for large results and absolute for small ones: 1e-9 for a wanted
  // 1000, but 1e-12 for a wanted 0.01, where a relative one would be too strict.
  EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << "want " << want;
}

// Basis evaluations of one kernel run for a count n.
size_t Calls(Kind kind, double n) {
  // A count of 3.4 takes 4 + 1 = 5 samples and 3 takes 3. At 0.5 the monofractal takes 1 + 1 = 2,
  // the other kinds just one.
  const size_t full = static_cast<size_t>(std::ceil(n));
  const size_t partial = n != std::floor(n) ? 1 : 0;
  if (kind != kMono && n <= 1) return 1;
  return full + partial;
}

// ---------------------------------------------------------------- kernels
template <class T>
void CheckKernelSums(Kind kind) {
  const Vec3d p(1, -2, 0.5);
  for (double n : {0.5, 1.0, 1.5, 2.0, 3.0, 3.4, 3.5, 8.670101219734137}) {
    SCOPED_TRACE(n);
    Rig<T> r;
    // The basis pointer and the count are set by hand because the kernel is called directly;
    // resolving the sub-plug slots and deriving the count belong to Eval.
    r.f.largeBasis = &r.large;
    r.f.octaves = n;
    const double got = RunKernel(r.f, p);
    Model m{kind};
    ExpectClose(got, m.Sum(p, n));
    ASSERT_EQ(r.large.seen3.size(), Calls(kind, n));
    // Octave k is sampled at p * lac^k exactly; nothing displaced.
    Vec3d q = p;
    // The expected point is advanced by repeated multiplication, as the kernel advances its own.
    // Powers of the lacunarity would differ in the last bits and fail the exact comparison.
    for (size_t k = 0; k < r.large.seen3.size(); ++k) {
      EXPECT_EQ(r.large.seen3[k], q) << k;
      q = q * kLac;
    }
    EXPECT_EQ(r.f.distortion3D, Vec3d(0, 0, 0));
  }
}

TEST(DistortMonofrac, KernelSumsAtTheOctaveCounts) { CheckKernelSums<F3DistortMonofrac>(kMono); }
TEST(DistortHeterofrac, KernelSumsAtTheOctaveCounts) { CheckKernelSums<F3DistortHeterofrac>(kHetero); }
TEST(DistortMultifrac, KernelSumsAtTheOctaveCounts) { CheckKernelSums<F3DistortMultifrac>(kMulti); }

// The heterofractal and the multifractal give, bit for bit, their sums
// taken in the order their definitions write them, from the basis values at
// the points the kernel sampled and the object's own weights; the
// multifractal keeps its last signal and running weight, both kernels the
// fraction of the count.
template <class T>
void CheckSumsInTheirOrder(Kind kind) {
  // Three points times four counts: t / 4 picks the point and t % 4 the count. The counts are all
  // above 1, since a single octave has no order to check.
  const Vec3d points[] = {Vec3d(1, -2, 0.5), Vec3d(0.3, -1.7, 2.9), Vec3d(-3.1, 0.7, 1.3)};
  const double counts[] = {1.5, 2.0, 3.4, 8.670101219734137};
  for (int t = 0; t < 12; ++t) {
    const Vec3d &p = points[t / 4];
    const double n = counts[t % 4];
    SCOPED_TRACE(testing::Message() << "n " << n << " at " << p.x);
    Rig<T> r;
    r.f.largeBasis = &r.large;
    r.f.octaves = n;
    const double got = RunKernel(r.f, p);
    // Octaves 0 .. full-1 in full, then the fraction of octave full.
    const size_t full = static_cast<size_t>(std::ceil(n));
    const double frac = n - std::floor(n);
    ASSERT_EQ(r.large.seen3.size(), full + (frac != 0 ? 1 : 0));
    // The weights are taken from the object, so their own rounding cannot cause a difference in
    // the bits.
    const double *w = r.f.expArray;
    const double sea = r.f.seaLevel, leak = r.f.leakage;
    // The basis is recomputed at the recorded points. Recomputed positions could differ in their
    // last bits, and the comparison would then no longer isolate the order of the sum.
    auto b = [&](size_t k) { return PlaneValue(r.large.seen3[k]) - sea; };
    double want = b(0), weight = 0.0, signal = 0.0;
    if constexpr (std::is_same_v<T, F3DistortMultifrac>) {
      const double g = r.f.gain;
      weight = DistortMultifrac::LimitWeight(g * want + leak);
      for (size_t k = 1; k < full; ++k) {
        signal = b(k) * w[k];
        want = want + weight * signal;
        weight = DistortMultifrac::LimitWeight(g * signal + leak);
      }
      // The products are taken strictly left to right, because floating-point multiplication is
      // not associative. The partial octave changes neither signal nor weight, so the members
      // checked next still belong to the last full octave.
      if (frac != 0) want += b(full) * frac * weight * w[full];
      EXPECT_EQ(std::memcmp(&r.f.signal, &signal, sizeof signal), 0) << r.f.signal << " " << signal;
      EXPECT_EQ(std::memcmp(&r.f.runningWeight, &weight, sizeof weight), 0);
    } else {
      for (size_t k = 1; k < full; ++k) want = want + b(k) * w[k] * (want + leak);
      if (frac != 0) want += b(full) * frac * w[full] * (want + leak);
    }
    // The bytes are compared because == would let a wrong sign of zero pass.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << kind << ": " << got << " " << want;
    EXPECT_EQ(r.f.remainder, frac);
  }
}

TEST(DistortHeterofrac, SumsInTheirOrderBitForBit) { CheckSumsInTheirOrder<F3DistortHeterofrac>(kHetero); }
TEST(DistortMultifrac, SumsInTheirOrderBitForBit) { CheckSumsInTheirOrder<F3DistortMultifrac>(kMulti); }

TEST(DistortMonofrac, CountsWithAndWithoutAFraction) {
  // 3: weights 0..2, no remainder; 3.4: 0..3 in full and 0.4 of octave 4.
  Rig<F3DistortMonofrac> r;
  r.large.constant = true;
  r.large.constantValue = 1.0;
  r.f.largeBasis = &r.large;
  const double *w = r.f.expArray;
  r.f.octaves = 3;
  // The parentheses spell out the order of addition, which the exact comparison depends on.
  EXPECT_EQ(RunKernel(r.f, Vec3d(1, 1, 1)), (w[0] + w[1]) + w[2]);
  r.f.octaves = 3.4;
  EXPECT_DOUBLE_EQ(RunKernel(r.f, Vec3d(1, 1, 1)), w[0] + w[1] + w[2] + w[3] + 0.4 * w[4]);
  r.f.octaves = 0.5;
  // Half an octave still means the whole first octave plus half of the second: 1 + 0.5 * 0.4508 =
  // 1.2254. The other two kinds would halve the first octave instead.
  EXPECT_DOUBLE_EQ(RunKernel(r.f, Vec3d(1, 1, 1)), 1.0 + 0.5 * w[1]);
}

// Roughness 1.5 makes every weight 1; 0.5 with lacunarity 2 halves them.
TEST(DistortMonofrac, RoughnessAndLacunarityShapeTheWeights) {
  Rig<F3DistortMonofrac> r;
  r.Set(4, 1.5);
  // Setting the parameter alone leaves the weight table as it was; Update with its index reads it
  // and refills the table. The exponent is then 1.5 - 1.5 = 0.
  r.f.Update(4, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(r.f.expArray[i], 1.0) << i;
  r.Set(4, 0.5);
  r.Set(6, 2.0);
  // One update for the lacunarity picks up the changed roughness as well. With an exponent of 1
  // and lacunarity 2 the weights are powers of two, so they can be compared exactly.
  r.f.Update(6, nullptr);
  EXPECT_EQ(r.f.expArray[1], 0.5);
  EXPECT_EQ(r.f.expArray[2], 0.25);
  EXPECT_EQ(r.f.expArray[10], 1.0 / 1024);
}

TEST(DistortedKernels, DefaultWeightTables) {
  F3DistortMonofrac mono;
  F3DistortHeterofrac hetero;
  F3DistortMultifrac multi;
  EXPECT_NEAR(mono.expArray[1], 0.4507993, 1e-7);
  // The exponent is 1 here, so the first weight must equal the plain reciprocal exactly, not just
  // closely.
  EXPECT_EQ(mono.expArray[1], 1 / 2.218281828459045);
  struct Case {
    DistortFrac *f;
    double h;
  };
  for (const Case &c : {Case{&mono, 1.5 - 0.5}, Case{&hetero, 1.5 - 0.5}, Case{&multi, 0.8 - 0.5}}) {
    EXPECT_EQ(c.f->expArray[0], 1.0);
    EXPECT_EQ(c.f->logLacunarity, std::log(kLac));
    for (int i = 1; i < 64; ++i) EXPECT_DOUBLE_EQ(c.f->expArray[i], std::pow(kLac, -i * c.h)) << i;
  }
}

TEST(DistortedKernels, UpdateRefillsOnlyForRoughnessAndLacunarity) {
  struct Case {
    Kind kind;
    int index;
    bool refills;
  };
  // The lacunarity's index moves with the kind: 6, 8 and 9. Index 6 of the heterofractal and 8 of
  // the multifractal are therefore sea level and leakage, which do not enter the weights and must
  // not refill the table.
  const Case cases[] = {{kMono, 4, true},     {kMono, 6, true},    {kMono, 5, false},  {kMono, -1, false},
                        {kMono, 7, false},    {kHetero, 4, true},  {kHetero, 8, true}, {kHetero, 6, false},
                        {kHetero, -1, false}, {kHetero, 5, false}, {kMulti, 4, true},  {kMulti, 9, true},
                        {kMulti, 8, false},   {kMulti, -1, false}, {kMulti, 7, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
    std::unique_ptr<DistortFrac> f;
    int lacIndex = 0;
    double h = 1.5;
    if (c.kind == kMono) f.reset(new F3DistortMonofrac), lacIndex = 6;
    if (c.kind == kHetero) f.reset(new F3DistortHeterofrac), lacIndex = 8;
    if (c.kind == kMulti) f.reset(new F3DistortMultifrac), lacIndex = 9, h = 0.8;
    const double before = f->expArray[1];
    // Both parameters change before every update, so an index that should not refill has something
    // new to pick up if it wrongly does.
    f->params[4]->Set(1.0, nullptr);
    f->params[lacIndex]->Set(3.0, nullptr);
    f->Update(c.index, nullptr);
    if (c.refills) {
      EXPECT_EQ(f->lacunarity, 3.0);
      EXPECT_EQ(f->invLacunarity, 1.0 / 3.0);
      EXPECT_EQ(f->roughness, 1.0);
      EXPECT_EQ(f->logLacunarity, std::log(3.0));
      // With roughness 1 the exponent is 0.5 for the first two kinds, giving 1 / sqrt(3) = 0.577.
      // For the multifractal it is -0.2, and the weight grows to about 1.246.
      EXPECT_DOUBLE_EQ(f->expArray[1], std::pow(3.0, -(h - 1.0)));
    } else {
      EXPECT_EQ(f->lacunarity, kLac);
      EXPECT_EQ(f->roughness, 0.5);
      EXPECT_EQ(f->expArray[1], before);
      EXPECT_EQ(f->logLacunarity, std::log(kLac));
    }
  }
}

// Counts past the table run its 64 whole octaves; NaN gives NaN after one sample.
template <class T>
void CheckBoundedCounts() {
  struct Case {
    double n;
    size_t calls;
  };
  // The table has entries 0 to 63. A count of 62.5 takes 63 full octaves and the fraction of entry
  // 63, so 64 samples; at 63.5 all 64 are taken in full and the fraction, which would need entry
  // 64, is left out.
  const Case cases[] = {{63.0, 63}, {62.5, 64}, {64.0, 64}, {63.5, 64}, {1e300, 64}, {kInf, 64}, {5e9 + 0.5, 64}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    Rig<T> r;
    r.large.constant = true;
    r.large.constantValue = 0.6;
    r.f.largeBasis = &r.large;
    // A lacunarity of 1 leaves the position where it is, so 64 octaves cannot carry it out of
    // range.
    r.f.lacunarity = 1.0;
    r.f.octaves = c.n;
    const double v = RunKernel(r.f, Vec3d(1, 1, 1));
    EXPECT_EQ(r.large.seen3.size(), c.calls);
    EXPECT_TRUE(std::isfinite(v));
  }
  Rig<T> r;
  r.f.largeBasis = &r.large;
  r.f.octaves = kNaN;
  EXPECT_TRUE(std::isnan(RunKernel(r.f, Vec3d(1, 1, 1))));
  EXPECT_EQ(r.large.seen3.size(), 1u);
}

TEST(DistortMonofrac, CountIsBoundedAtTheTable) { CheckBoundedCounts<F3DistortMonofrac>(); }
TEST(DistortHeterofrac, CountIsBoundedAtTheTable) { CheckBoundedCounts<F3DistortHeterofrac>(); }
TEST(DistortMultifrac, CountIsBoundedAtTheTable) { CheckBoundedCounts<F3DistortMultifrac>(); }

// With the displacement active everywhere, octave k is at (p + D) lac^k and
// D is left multiplied once per octave advance.
template <class T>
void CheckFullDisplacement(Kind kind) {
  struct Case {
    double n;
    int advances;
  };
  const bool mono = kind == kMono;
  // The displacement is scaled once after each full octave: 3.5 has four of them, and the partial
  // octave adds no further step. At counts up to 1 only the monofractal still takes its step; the
  // others return before it.
  const Case cases[] = {{3.0, 3}, {3.5, 4}, {1.0, mono ? 1 : 0}, {0.5, mono ? 1 : 0}, {2.0, 2}};
  const Vec3d p(1, -2, 0.5);
  const Vec3d d(0.25, -0.5, 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    Rig<T> r;
    r.f.largeBasis = &r.large;
    r.f.distortionActive = 1;
    r.f.damping = Vec2d(-1, -2);  // every feature size is above the begin
    r.f.distortion3D = d;
    r.f.octaves = c.n;
    const double got = RunKernel(r.f, p);
    Model m{kind};
    m.d = d;
    ExpectClose(got, m.Sum(p, c.n));
    for (size_t k = 0; k < r.large.seen3.size(); ++k) {
      const double s = std::pow(kLac, static_cast<double>(k));
      // The tolerance grows with the octave's scale, because the rounding of the sampled position
      // grows with it too.
      EXPECT_NEAR(r.large.seen3[k].x, (p.x + d.x) * s, 1e-9 * s) << k;
      EXPECT_NEAR(r.large.seen3[k].z, (p.z + d.z) * s, 1e-9 * s) << k;
    }
    Vec3d scaled = d;
    for (int k = 0; k < c.advances; ++k) scaled = scaled * kLac;
    EXPECT_EQ(r.f.distortion3D, scaled);
  }
}

TEST(DistortMonofrac, FullDisplacementEveryOctave) { CheckFullDisplacement<F3DistortMonofrac>(kMono); }
TEST(DistortHeterofrac, FullDisplacementEveryOctave) { CheckFullDisplacement<F3DistortHeterofrac>(kHetero); }
TEST(DistortMultifrac, FullDisplacementEveryOctave) { CheckFullDisplacement<F3DistortMultifrac>(kMulti); }

// The monofractal walks the feature size down; the others keep the first
// octave's, so their band choice never changes within a run.
TEST(DistortedKernels, FeatureSizeStepsInTheMonofractalOnly) {
  Rig<F3DistortMonofrac> mono;
  Rig<F3DistortHeterofrac> hetero;
  Rig<F3DistortMultifrac> multi;
  for (DistortFrac *f : {static_cast<DistortFrac *>(&mono.f), static_cast<DistortFrac *>(&hetero.f),
                         static_cast<DistortFrac *>(&multi.f)}) {
    // All three fractals share the monofractal's bases, so the lists below count samples of
    // whichever kernel ran last and have to be cleared in between.
    f->largeBasis = &mono.large;  // constant 1
    f->midBasis = &mono.mid;
    f->smallBasis = &mono.small;
    DistortFrac::Sort(f->crossover1, f->crossover2);  // 30000, 20000, 10000, 0
    f->invCrossover1Width = f->invCrossover2Width = 1e-4;
    f->featureSize = 1e5;
    f->octaves = 3;
  }
  mono.AllBases();
  RunKernel(mono.f, Vec3d(1, 1, 1));
  // Feature sizes 1e5, 45080, 20322: the third octave blends in the mid basis.
  EXPECT_EQ(mono.large.seen3.size(), 3u);
  EXPECT_EQ(mono.mid.seen3.size(), 1u);
  // The size is divided once more after the third octave, which leaves about 9161, a value no
  // octave of this run was sampled at.
  ExpectClose(mono.f.featureSize, 1e5 / (kLac * kLac * kLac));
  mono.large.seen3.clear();
  mono.mid.seen3.clear();
  RunKernel(hetero.f, Vec3d(1, 1, 1));
  RunKernel(multi.f, Vec3d(1, 1, 1));
  // Three octaves from each of the two kernels. At 1e5 the size stays above both bands throughout,
  // so the mid basis is never needed.
  EXPECT_EQ(mono.large.seen3.size(), 6u);
  EXPECT_EQ(mono.mid.seen3.size(), 0u);
  EXPECT_EQ(hetero.f.featureSize, 1e5);
  EXPECT_EQ(multi.f.featureSize, 1e5);
}

TEST(DistortMonofrac, NineOctavesLeaveTheFeatureSizeAtTheNinthPower) {
  Rig<F3DistortMonofrac> r;
  r.AllBases();
  double out;
  r.f.Eval(out, &r.ctx);
  EXPECT_NEAR(r.f.octaves, 8.670101219734137, 1e-12);
  EXPECT_NEAR(r.f.featureSize, 0.00076886, 1e-8);
  // A count of 8.67 has nine full octaves and therefore nine divisions starting from 1. The
  // partial tenth octave does not divide again.
  EXPECT_NEAR(r.f.featureSize, std::pow(1 / kLac, 9), 1e-16);
}

TEST(DistortHeterofrac, SeaLevelAndLeakageCases) {
  // A basis of 0.5 everywhere at the default sea level gives 0 for any count.
  for (double n : {0.5, 1.0, 3.0, 8.67}) {
    Rig<F3DistortHeterofrac> r;
    r.large.constant = true;
    r.large.constantValue = 0.5;
    r.f.largeBasis = &r.large;
    r.f.octaves = n;
    EXPECT_EQ(RunKernel(r.f, Vec3d(1, 2, 3)), 0.0) << n;
  }
  // Without leakage, a first value at the sea level stops every increment.
  Rig<F3DistortHeterofrac> r;
  r.f.largeBasis = &r.large;
  r.f.seaLevel = PlaneValue(Vec3d(0, 0, 0));
  r.f.leakage = 0;
  r.f.octaves = 5.5;
  EXPECT_EQ(RunKernel(r.f, Vec3d(0, 0, 0)), 0.0);
  // The fraction of the count is kept even when the octave it scales contributes nothing.
  EXPECT_EQ(r.f.remainder, 0.5);
  // 0.5 octaves: half the first; 1: the first alone.
  r.f.seaLevel = 0.5;
  r.f.octaves = 0.5;
  EXPECT_EQ(RunKernel(r.f, Vec3d(2, 0, 0)), (PlaneValue(Vec3d(2, 0, 0)) - 0.5) * 0.5);
  r.f.octaves = 1.0;
  EXPECT_EQ(RunKernel(r.f, Vec3d(2, 0, 0)), PlaneValue(Vec3d(2, 0, 0)) - 0.5);
}

TEST(DistortMultifrac, RunningWeightIsLimitedBothWays) {
  struct Case {
    double basis;  // everywhere
    double weight;
  };
  // First values 3 and -3: weights 1.55 and -1.45 limited to 1 and -1.
  for (const Case &c : {Case{3.5, 1.0}, Case{-2.5, -1.0}}) {
    Rig<F3DistortMultifrac> r;
    r.large.constant = true;
    r.large.constantValue = c.basis;
    r.f.largeBasis = &r.large;
    r.f.octaves = 2.0;
    const double v = c.basis - 0.5;
    // The signal is formed first and then weighted. Another grouping of the three factors could
    // round differently and break the exact comparison.
    EXPECT_EQ(RunKernel(r.f, Vec3d(1, 1, 1)), v + c.weight * (v * r.f.expArray[1]));
    EXPECT_EQ(r.f.signal, v * r.f.expArray[1]);
  }
  // Gain 0: every octave after the first is weighted by the leakage.
  Rig<F3DistortMultifrac> r;
  r.f.largeBasis = &r.large;
  r.f.gain = 0;
  r.f.octaves = 3;
  Model m{kMulti};
  m.gain = 0;
  const Vec3d p(1, 2, 3);
  const double v0 = PlaneValue(p) - 0.5;
  // The signals of octaves 1 and 2 include their own weights. With gain 0 the running weight is 0
  // * signal + 0.05 for both, whatever the signals are.
  const double s1 = (PlaneValue(p * kLac) - 0.5) * r.f.expArray[1];
  const double s2 = (PlaneValue(p * kLac * kLac) - 0.5) * r.f.expArray[2];
  ExpectClose(RunKernel(r.f, p), v0 + 0.05 * s1 + 0.05 * s2);
  ExpectClose(m.Sum(p, 3), v0 + 0.05 * s1 + 0.05 * s2);
  EXPECT_EQ(r.f.runningWeight, 0.05);
  EXPECT_EQ(DistortMultifrac::LimitWeight(1.0), 1.0);
  EXPECT_EQ(DistortMultifrac::LimitWeight(-1.0), -1.0);
  EXPECT_EQ(DistortMultifrac::LimitWeight(-0.3), -0.3);
}

// The four dimensions of a kind run one kernel: equivalent positions, the
// same answers, with or without distortion and bands.
template <class T1, class T2, class T3, class T4>
void CheckDimensionsAgree(void (T1::*k1)(double, double &), void (T2::*k2)(Vec2d, double &),
                          void (T3::*k3)(Vec3d, double &), void (T4::*k4)(Vec4d, double &)) {
  struct Setup {
    bool distort;
    double featureSize;
    double n;
  };
  // The setups take different paths. Size 1 without distortion blends the mid and small bases, 5e5
  // lies above the bands with about half the displacement, and 25000 starts inside the first band.
  for (const Setup &s : {Setup{false, 1, 3.7}, Setup{true, 5e5, 4.25}, Setup{true, 25000, 2.5}}) {
    SCOPED_TRACE(s.featureSize);
    RecordingNoise large, mid, small;
    mid.constant = small.constant = true;
    mid.constantValue = 0.3;
    small.constantValue = -0.2;
    T1 f1;
    T2 f2;
    T3 f3;
    T4 f4;
    // The common base pointer sets up the shared state in one loop. The displacement members
    // differ by dimension and are set one by one after it, along x only so that the four positions
    // stay equivalent.
    DistortFrac *all[4] = {&f1, &f2, &f3, &f4};
    for (DistortFrac *f : all) {
      f->largeBasis = &large;
      f->midBasis = &mid;
      f->smallBasis = &small;
      DistortFrac::Sort(f->crossover1, f->crossover2);
      f->invCrossover1Width = f->invCrossover2Width = 1e-4;
      f->featureSize = s.featureSize;
      f->octaves = s.n;
      f->distortionActive = s.distort;
    }
    f1.distortion1D = 0.5;
    f2.distortion2D = Vec2d(0.5, 0);
    f3.distortion3D = Vec3d(0.5, 0, 0);
    f4.distortion4D = Vec4d(0.5, 0, 0, 0);
    double r1, r2, r3, r4;
    (f1.*k1)(1.5, r1);
    (f2.*k2)(Vec2d(1.5, 0), r2);
    (f3.*k3)(Vec3d(1.5, 0, 0), r3);
    (f4.*k4)(Vec4d(1.5, 0, 0, 0), r4);
    EXPECT_EQ(r1, r3);
    EXPECT_EQ(r2, r3);
    EXPECT_EQ(r4, r3);
    EXPECT_EQ(f1.featureSize, f3.featureSize);
    EXPECT_EQ(f4.featureSize, f3.featureSize);
    EXPECT_EQ(f1.distortion1D, f3.distortion3D.x);
    EXPECT_EQ(f4.distortion4D.x, f3.distortion3D.x);
    // The 1D, 2D and 3D runs all record into seen3, the 4D run into seen4, so equal sample counts
    // per run make the first list three times as long.
    EXPECT_EQ(large.seen3.size(), 3 * large.seen4.size());
  }
}

TEST(DistortedKernels, FourDimensionsAgree) {
  // The template arguments have to be written out. The pointers belong to the kernel's base class,
  // and they convert to the derived type only when that type is not deduced from them.
  CheckDimensionsAgree<F1DistortMonofrac, F2DistortMonofrac, F3DistortMonofrac, F4DistortMonofrac>(
      &DistortMonofrac::DistortMonofrac1D, &DistortMonofrac::DistortMonofrac2D, &DistortMonofrac::DistortMonofrac3D,
      &DistortMonofrac::DistortMonofrac4D);
  CheckDimensionsAgree<F1DistortHeterofrac, F2DistortHeterofrac, F3DistortHeterofrac, F4DistortHeterofrac>(
      &DistortHeterofrac::DistortHeterofrac1D, &DistortHeterofrac::DistortHeterofrac2D,
      &DistortHeterofrac::DistortHeterofrac3D, &DistortHeterofrac::DistortHeterofrac4D);
  CheckDimensionsAgree<F1DistortMultifrac, F2DistortMultifrac, F3DistortMultifrac, F4DistortMultifrac>(
      &DistortMultifrac::DistortMultifrac1D, &DistortMultifrac::DistortMultifrac2D,
      &DistortMultifrac::DistortMultifrac3D, &DistortMultifrac::DistortMultifrac4D);
}

// ---------------------------------------------------------------- classes
struct ClassRow {
  std::function<Plugin *()> factory;
  uint32_t id;
  const char *className;
  Kind kind;
  int dim;
};
// The class checks loop over this table, and the storage check registers its factories. The ids
// run without a gap, kind by kind and dimension by dimension.
const ClassRow kClasses[] = {
    {[] { return new F1DistortMonofracPlug; }, 0x81001, "Distorted Monofractal 1D", kMono, 1},
    {[] { return new F2DistortMonofracPlug; }, 0x81002, "Distorted Monofractal 2D", kMono, 2},
    {[] { return new F3DistortMonofracPlug; }, 0x81003, "Distorted Monofractal 3D", kMono, 3},
    {[] { return new F4DistortMonofracPlug; }, 0x81004, "Distorted Monofractal 4D", kMono, 4},
    {[] { return new F1DistortHeterofracPlug; }, 0x81005, "Distorted Heterofractal 1D", kHetero, 1},
    {[] { return new F2DistortHeterofracPlug; }, 0x81006, "Distorted Heterofractal 2D", kHetero, 2},
    {[] { return new F3DistortHeterofracPlug; }, 0x81007, "Distorted Heterofractal 3D", kHetero, 3},
    {[] { return new F4DistortHeterofracPlug; }, 0x81008, "Distorted Heterofractal 4D", kHetero, 4},
    {[] { return new F1DistortMultifracPlug; }, 0x81009, "Distorted Multifractal 1D", kMulti, 1},
    {[] { return new F2DistortMultifracPlug; }, 0x8100a, "Distorted Multifractal 2D", kMulti, 2},
    {[] { return new F3DistortMultifracPlug; }, 0x8100b, "Distorted Multifractal 3D", kMulti, 3},
    {[] { return new F4DistortMultifracPlug; }, 0x8100c, "Distorted Multifractal 4D", kMulti, 4},
};

struct ParamRow {
  const char *name;
  int type;  // 0: the dimension's, 1: double, 2: Vec2d
  double x, y;
  int generatorAllowed;
};
// The order is the parameter index used throughout. Lacunarity is at 6, 8 or 9 and the distortion
// at 7, 9 or 10 for monofractal, heterofractal and multifractal, followed by damping and the two
// crossovers. Inserting a row moves the ones after it.
std::vector<ParamRow> ParamsOf(Kind kind) {
  std::vector<ParamRow> rows = {{"evaluation point", 0, 0, 0, 1}, {"scale", 0, 1, 1, 1},
                                {"translation", 0, 0, 0, 1},      {"amplitude", 1, 1.0, 0, 1},
                                {"roughness", 1, 0.5, 0, 1},      {"detail", 1, 0.0, 0, 1}};
  if (kind != kMono) rows.push_back({"\"sea level\"", 1, 0.5, 0, 1});
  if (kind == kMulti) rows.push_back({"gain", 1, 0.5, 0, 1});
  if (kind != kMono) rows.push_back({"leakage", 1, 0.05, 0, 1});
  // This is the only parameter whose generator flag is 0. The number is e - 0.5 written out, so
  // the table checks the default without using kLac.
  rows.push_back({"frequency change per octave", 1, 2.218281828459045, 0, 0});
  rows.push_back({"domain distortion", 0, 0, 0, 1});
  rows.push_back({"viscous damping begin/end", 2, 1000000.0, 1.0, 1});
  rows.push_back({"first crossover begin/end", 2, 0, 0, 1});
  rows.push_back({"second crossover begin/end", 2, 0, 0, 1});
  return rows;
}

PTYPE DimType(int dim) {
  // The array is indexed by the dimension itself, so entry 0 is only a filler for dimensions 1 to
  // 4.
  const PTYPE types[] = {PTYPE_DOUBLE, PTYPE_DOUBLE, PTYPE_VEC2D, PTYPE_VEC3D, PTYPE_VEC4D};
  return types[dim];
}

TEST(DistortedFractals, IdentityAndParameterLists) {
  for (const ClassRow &c : kClasses) {
    SCOPED_TRACE(c.className);
    std::unique_ptr<Plugin> plug(c.factory());
    EXPECT_EQ(plug->UniqueID(), c.id);
    EXPECT_EQ(plug->Description(), c.className);
    EXPECT_EQ(plug->Type(), OTYPE_FUNCTION);
    EXPECT_EQ(plug->Hidden(), 0);
    std::unique_ptr<Plugged> o(plug->Create());
    auto *f = dynamic_cast<DistortFrac *>(o.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->UniqueID(), c.id);
    EXPECT_EQ(f->ClassName(), c.className);
    EXPECT_EQ(f->name, c.className);
    EXPECT_EQ(f->Category(), "Distortion Fractals");
    EXPECT_EQ(f->ObjectType(), OTYPE_FUNCTION);
    EXPECT_EQ(f->ParamVersion(), 1);
    const std::vector<ParamRow> rows = ParamsOf(c.kind);
    ASSERT_EQ(f->numParams, static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].name);
      Param *p = f->params[i];
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->name, rows[i].name);
      EXPECT_EQ(p->aux9, rows[i].generatorAllowed);
      EXPECT_EQ(p->aux6, 14);
      EXPECT_EQ(p->GetFunction(), nullptr);
      EXPECT_EQ(p->owner, f);
      const PTYPE want = rows[i].type == 0 ? DimType(c.dim) : rows[i].type == 1 ? PTYPE_DOUBLE : PTYPE_VEC2D;
      ASSERT_EQ(p->Type(), want);
      const double v = rows[i].x;
      switch (want) {
        case PTYPE_DOUBLE: {
          EXPECT_EQ(p->GetBaseDouble(), v);
          double mn, mx;
          p->GetRangeDouble(mn, mx);
          EXPECT_EQ(mn, -DBL_MAX);
          EXPECT_EQ(mx, DBL_MAX);
          break;
        }
        case PTYPE_VEC2D: {
          // A 2D position, scale or distortion repeats x in both components; only the rows marked
          // as Vec2d have a second value of their own.
          EXPECT_EQ(p->GetBaseVec2d(), Vec2d(v, rows[i].type == 2 ? rows[i].y : v));
          Vec2d mn, mx;
          p->GetRangeVec2d(mn, mx);
          EXPECT_EQ(mx, Vec2d(DBL_MAX, DBL_MAX));
          break;
        }
        case PTYPE_VEC3D:
          EXPECT_EQ(p->GetBaseVec3d(), Vec3d(v, v, v));
          break;
        default:
          EXPECT_EQ(p->GetBaseVec4d(), Vec4d(v, v, v, v));
          break;
      }
    }
    ASSERT_EQ(f->numSubPlugs, 3);
    std::istringstream empty("some bytes");
    VaskInputStream in(empty);
    for (int version : {0, 1, 2, -1}) EXPECT_EQ(f->OldVersionParamLoad(version, in), 0);
    // The stream must still be at its start: the call returns 0 and may not consume bytes it does
    // not understand.
    EXPECT_EQ(in.tellg(), 0);
    // The "sea level" name carries its own quotation marks.
    if (c.kind != kMono) {
      // Nine characters of text plus the two quotation marks.
      EXPECT_EQ(f->params[6]->name.size(), 11u);
      EXPECT_EQ(f->params[6]->name.front(), '"');
      EXPECT_EQ(f->params[6]->name.back(), '"');
    }
  }
}

TEST(DistortedFractals, NewObjectAnswersZeroEverywhere) {
  for (const ClassRow &c : kClasses) {
    SCOPED_TRACE(c.className);
    std::unique_ptr<Plugin> plug(c.factory());
    std::unique_ptr<Plugged> o(plug->Create());
    auto *f = dynamic_cast<Function *>(o.get());
    ASSERT_NE(f, nullptr);
    FunContext ctx;
    ctx.dP = 0.001;
    // Each output starts with a value other than zero, so an overload that returned without
    // writing its result would be noticed.
    int i = 5;
    double d = 5;
    Vec2d v2(5, 5);
    Vec3d v3(5, 5, 5);
    Vec4d v4(5, 5, 5, 5);
    Quaternion q(5, 5, 5, 5);
    Color col(5, 5, 5);
    ColorA ca(5, 5, 5, 5);
    std::string s = "x", zero;
    f->Eval(i, &ctx);
    f->Eval(d, &ctx);
    f->Eval(v2, &ctx);
    f->Eval(v3, &ctx);
    f->Eval(v4, &ctx);
    f->Eval(q, &ctx);
    f->Eval(col, &ctx);
    f->Eval(ca, &ctx);
    f->Eval(s, &ctx);
    // The expected text comes from the converter, which keeps the check independent of how a zero
    // is formatted.
    Converter::convert(0.0, zero);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(v2, Vec2d(0, 0));
    EXPECT_EQ(v3, Vec3d(0, 0, 0));
    EXPECT_EQ(v4, Vec4d(0, 0, 0, 0));
    EXPECT_EQ(q, Quaternion(0, 0, 0, 0));
    EXPECT_EQ(col, Color(0, 0, 0));
    EXPECT_EQ(ca.r, 0.0);
    EXPECT_EQ(ca.a, 0.0);
    EXPECT_EQ(s, zero);
  }
}

// ---------------------------------------------------------------- 3D
template <class T>
void CheckThreeDimensionalPlacement(Kind kind) {
  Rig<T> r;
  r.Set(0, Vec3d(1, 1, 1));
  r.Set(1, Vec3d(2, 0.5, 4));
  r.Set(2, Vec3d(10, 0, -1));
  double out;
  r.f.Eval(out, &r.ctx);
  ASSERT_FALSE(r.large.seen3.empty());
  // Each component is point * scale + translation: 1 * 2 + 10 = 12, 1 * 0.5 + 0 = 0.5 and 1 * 4 -
  // 1 = 3.
  EXPECT_EQ(r.large.seen3[0], Vec3d(12, 0.5, 3));
  EXPECT_EQ(r.f.octaves, -std::log(0.5 * 0.001) / std::log(kLac));
  // The feature size is the reciprocal of the smallest scale, 1 / 0.5 = 2. The monofractal is left
  // out because its kernel has already divided the size once per full octave.
  if (kind != kMono) {
    EXPECT_EQ(r.f.featureSize, 2.0);
  }
  Model m{kind};
  ExpectClose(out, m.Sum(Vec3d(12, 0.5, 3), r.f.octaves));
  // The parameters keep what was entered.
  EXPECT_EQ(r.f.params[0]->GetBaseVec3d(), Vec3d(1, 1, 1));
}

TEST(F3DistortedFractals, PlacementAndFeatureSize) {
  CheckThreeDimensionalPlacement<F3DistortMonofrac>(kMono);
  CheckThreeDimensionalPlacement<F3DistortHeterofrac>(kHetero);
  CheckThreeDimensionalPlacement<F3DistortMultifrac>(kMulti);
}

template <class T>
void CheckThreeDimensionalDefaults(Kind kind) {
  SCOPED_TRACE(kind);
  Rig<T> r;
  r.AllBases();
  double a, b;
  r.ctx.point = Vec3d(100, 200, 300);
  r.f.Eval(a, &r.ctx);
  EXPECT_NEAR(r.f.octaves, 8.6701, 1e-4);
  EXPECT_NEAR(r.f.octaves, 8.670101219734137, 1e-12);
  // Feature size 1 lies in the second band: the mid and small bases at p = 0.
  EXPECT_TRUE(r.large.seen3.empty());
  ASSERT_FALSE(r.mid.seen3.empty());
  EXPECT_EQ(r.mid.seen3[0], Vec3d(0, 0, 0));
  // The context's position plays no part.
  r.ctx.point = Vec3d(-5, 0.25, 9);
  r.f.Eval(b, &r.ctx);
  EXPECT_EQ(a, b);
  // The edges are sorted in the members only.
  EXPECT_EQ(r.f.crossover1, Vec2d(30000, 20000));
  EXPECT_EQ(r.f.crossover2, Vec2d(10000, 0));
  EXPECT_DOUBLE_EQ(r.f.invCrossover1Width, 0.0001);
  EXPECT_DOUBLE_EQ(r.f.invCrossover2Width, 0.0001);
  // The damping pair follows the distortion directly and the crossovers come after it, hence the
  // offsets 2 and 3 below.
  const int dist = kind == kMono ? 7 : kind == kHetero ? 9 : 10;
  EXPECT_EQ(r.f.params[dist + 2]->GetBaseVec2d(), Vec2d(0, 0));
  EXPECT_EQ(r.f.params[dist + 3]->GetBaseVec2d(), Vec2d(0, 0));
  EXPECT_EQ(r.f.distortionActive, 0);
  EXPECT_EQ(r.f.invDampingWidth, 1.0 / 999999.0);
}

TEST(F3DistortedFractals, DefaultsAndSortedEdges) {
  CheckThreeDimensionalDefaults<F3DistortMonofrac>(kMono);
  CheckThreeDimensionalDefaults<F3DistortHeterofrac>(kHetero);
  CheckThreeDimensionalDefaults<F3DistortMultifrac>(kMulti);
}

template <class T>
void CheckThreeDimensionalZeros(int dist) {
  // Scale 1, detail 0, spacing 1: no octaves, no kernel run.
  {
    Rig<T> r;
    r.ctx.dP = 1.0;
    Vec4d v(5, 5, 5, 5);
    r.f.Eval(v, &r.ctx);
    EXPECT_EQ(v, Vec4d(0, 0, 0, 0));
    EXPECT_TRUE(r.large.seen3.empty());
    // With detail 1 the kernel runs with a count of 1.
    r.Set(5, 1.0);
    double d;
    r.f.Eval(d, &r.ctx);
    // A count of 1 is the least whole count that runs the kernel; the count of 0 above returned
    // before any basis was sampled.
    EXPECT_EQ(r.f.octaves, 1.0);
    EXPECT_FALSE(r.large.seen3.empty());
  }
  // Mid and small bases without a large one: 0 in every component.
  {
    Rig<T> r;
    r.AllBases();
    r.f.SetSubPlug(0, nullptr);
    Vec3d v(5, 5, 5);
    r.f.Eval(v, &r.ctx);
    EXPECT_EQ(v, Vec3d(0, 0, 0));
    EXPECT_TRUE(r.mid.seen3.empty());
    EXPECT_TRUE(r.small.seen3.empty());
  }
  // Something other than a noise basis in the large slot counts as none.
  {
    Rig<T> r;
    r.f.SetSubPlug(0, &r.gen);
    double d = 5;
    r.f.Eval(d, &r.ctx);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(r.f.largeBasis, nullptr);
  }
  // A damaged parameter set (an empty slot) answers 0 instead of failing.
  {
    Rig<T> r;
    // The slot is cleared right after the delete, so that neither the evaluation nor the fractal's
    // destructor reaches the freed parameter.
    delete r.f.params[dist];
    r.f.params[dist] = nullptr;
    double d = 5;
    r.f.Eval(d, &r.ctx);
    EXPECT_EQ(d, 0.0);
  }
}

TEST(F3DistortedFractals, NoOctavesOrNoLargeBasisGiveZero) {
  CheckThreeDimensionalZeros<F3DistortMonofrac>(7);
  CheckThreeDimensionalZeros<F3DistortHeterofrac>(9);
  CheckThreeDimensionalZeros<F3DistortMultifrac>(10);
}

template <class T>
void CheckThreeDimensionalDistortion(int dist) {
  // Damping that leaves feature size 1 the full displacement.
  Rig<T> plain, zero, driven, edge;
  plain.Set(dist, Vec3d(5, 5, 5));
  plain.Set(dist + 1, Vec2d(0.5, 0));
  zero.Set(dist + 1, Vec2d(0.5, 0));
  double a, b, c, e;
  plain.f.Eval(a, &plain.ctx);
  zero.f.Eval(b, &zero.ctx);
  EXPECT_EQ(a, b);
  // The entered value is read into the member, but the inactive flag keeps it out of the position.
  EXPECT_EQ(plain.f.distortion3D, Vec3d(5, 5, 5));
  EXPECT_EQ(plain.f.distortionActive, 0);
  EXPECT_EQ(plain.f.invDampingWidth, 1.0 / 999999.0);  // kept while nothing drives it
  EXPECT_EQ(plain.large.seen3[0], Vec3d(0, 0, 0));
  driven.gen.value = Vec4d(5, 5, 5, 5);
  driven.f.params[dist]->SetFunction(&driven.gen);
  driven.Set(dist + 1, Vec2d(0.5, 0));
  driven.f.Eval(c, &driven.ctx);
  EXPECT_NE(c, b);
  EXPECT_EQ(driven.f.distortionActive, 1);
  // The reciprocal of 0.5 - 0. It is derived only once the distortion is driven, unlike in the
  // first case.
  EXPECT_EQ(driven.f.invDampingWidth, 2.0);
  EXPECT_EQ(driven.large.seen3[0], Vec3d(5, 5, 5));
  // A zero-width band at 1: feature size 1 is not above it, nothing moves,
  // and the width's reciprocal is 1.
  edge.gen.value = Vec4d(5, 5, 5, 5);
  edge.f.params[dist]->SetFunction(&edge.gen);
  edge.Set(dist + 1, Vec2d(1, 1));
  edge.f.Eval(e, &edge.ctx);
  EXPECT_EQ(edge.f.invDampingWidth, 1.0);
  EXPECT_EQ(edge.large.seen3[0], Vec3d(0, 0, 0));
  EXPECT_FALSE(std::isnan(e));
}

TEST(F3DistortedFractals, OnlyADrivenDistortionDisplaces) {
  CheckThreeDimensionalDistortion<F3DistortMonofrac>(7);
  CheckThreeDimensionalDistortion<F3DistortHeterofrac>(9);
  CheckThreeDimensionalDistortion<F3DistortMultifrac>(10);
}

template <class T>
void CheckThreeDimensionalOutputs(Kind kind) {
  SCOPED_TRACE(kind);
  const Vec3d p(1, -2, 0.5);
  Rig<T> r;
  // With the evaluation point at 0 and scale 1, the translation alone places the sample, so p is
  // reached without rounding.
  r.Set(2, p);
  r.ctx.dP = 0.01;
  double d;
  Vec2d v2;
  Vec3d v3;
  Vec4d v4;
  Quaternion q;
  Color col;
  ColorA ca;
  std::string s, text;
  r.f.Eval(d, &r.ctx);
  r.f.Eval(v2, &r.ctx);
  r.f.Eval(v3, &r.ctx);
  r.f.Eval(v4, &r.ctx);
  r.f.Eval(q, &r.ctx);
  r.f.Eval(col, &r.ctx);
  r.f.Eval(ca, &r.ctx);
  r.f.Eval(s, &r.ctx);
  // Only the large basis, nothing driven: each component is the double
  // answer at its sample point.
  const Vec3d points[4] = {p, Vec3d(p.x + 3.3333, p.y, p.z), Vec3d(p.x + 3.3333, p.y + 5.5555, p.z),
                           Vec3d(p.x + 3.3333, p.y + 5.5555, p.z + 6.6667)};
  double at[4];
  for (int k = 0; k < 4; ++k) {
    // Each point gets a fresh object. A kernel leaves its stepped feature size behind, and
    // comparing with a new object shows that this does not matter while only the large basis is
    // present.
    Rig<T> one;
    one.Set(2, points[k]);
    one.ctx.dP = 0.01;
    one.f.Eval(at[k], &one.ctx);
    Model m{kind};
    ExpectClose(at[k], m.Sum(points[k], one.f.octaves));
  }
  EXPECT_EQ(d, at[0]);
  EXPECT_EQ(v2, Vec2d(at[0], at[1]));
  EXPECT_EQ(v3, Vec3d(at[0], at[1], at[2]));
  EXPECT_EQ(v4, Vec4d(at[0], at[1], at[2], at[3]));
  // The remaining types repeat the same component values: quaternion and ColorA take the four of
  // Vec4d, Color the three of Vec3d.
  EXPECT_EQ(q, Quaternion(v4.x, v4.y, v4.z, v4.w));
  EXPECT_EQ(col, Color(v3.x, v3.y, v3.z));
  EXPECT_EQ(ca.r, v4.x);
  EXPECT_EQ(ca.g, v4.y);
  EXPECT_EQ(ca.b, v4.z);
  EXPECT_EQ(ca.a, v4.w);
  Converter::convert(d, text);
  EXPECT_EQ(s, text);
}

TEST(F3DistortedFractals, NineOutputsFromShiftedSamplePoints) {
  CheckThreeDimensionalOutputs<F3DistortMonofrac>(kMono);
  CheckThreeDimensionalOutputs<F3DistortHeterofrac>(kHetero);
  CheckThreeDimensionalOutputs<F3DistortMultifrac>(kMulti);
}

template <class T>
void CheckIntTruncation(Kind kind) {
  for (double a : {2.9, -2.9, 2.7, -2.7}) {
    Rig<T> r;
    r.large.constant = true;
    // The heterofractal and multifractal subtract the sea level of 0.5 first, so they need 1.5 to
    // arrive at the same 1.
    r.large.constantValue = kind == kMono ? 1.0 : 1.5;  // a first octave of 1
    r.ExactCount(1.0);
    // With one octave of value 1 the amplitude is the answer itself, so -2.9 must become -2.
    // Rounding down would give -3.
    r.Set(3, a);
    double d;
    int i;
    r.f.Eval(d, &r.ctx);
    r.f.Eval(i, &r.ctx);
    EXPECT_EQ(d, a);
    EXPECT_EQ(i, static_cast<int>(std::trunc(a)));
  }
  // Huge and NaN answers give a defined int.
  Rig<T> r;
  r.ExactCount(1.0);
  r.Set(3, 1e300);
  r.Set(2, Vec3d(1e10, 0, 0));
  int i = 0;
  r.f.Eval(i, &r.ctx);
  // Converting an out-of-range double to int directly is undefined in C++, so the result has to be
  // limited to the int range first.
  EXPECT_EQ(i, INT_MAX);
  r.Set(3, kNaN);
  r.f.Eval(i, &r.ctx);
  // A NaN has no nearest limit and becomes 0.
  EXPECT_EQ(i, 0);
}

TEST(F3DistortedFractals, IntOutputTruncatesTowardZero) {
  CheckIntTruncation<F3DistortMonofrac>(kMono);
  CheckIntTruncation<F3DistortHeterofrac>(kHetero);
  CheckIntTruncation<F3DistortMultifrac>(kMulti);
}

template <class T>
void CheckScaleExtremes() {
  // A negative smallest component: negative feature size, NaN count, the kernel runs.
  {
    Rig<T> r;
    r.Set(1, Vec3d(1, -1, 1));
    double d;
    r.f.Eval(d, &r.ctx);
    EXPECT_EQ(r.f.featureSize, -1.0);
    EXPECT_TRUE(std::isnan(r.f.octaves));
    EXPECT_TRUE(std::isnan(d));
    // The run ends after one sample, before the monofractal steps its feature size, so -1 is still
    // there for every kind.
    EXPECT_EQ(r.large.seen3.size(), 1u);
  }
  // A zero scale or spacing, a lacunarity of 1: infinite counts stop at the table.
  struct Case {
    Vec3d scale;
    double dP, lacunarity, detail;
  };
  // The first two rows take the logarithm of 0, which makes the count infinite. Lacunarity 1
  // divides by ln 1 = 0 with the same effect. The last two add the excess through the detail, once
  // finite but huge and once infinite.
  const Case cases[] = {{{0, 1, 1}, 0.01, kLac, 0},
                        {{1, 1, 1}, 0.0, kLac, 0},
                        {{1, 1, 1}, 0.01, 1.0, 0},
                        {{1, 1, 1}, 0.01, kLac, 1e308},
                        {{1, 1, 1}, 0.01, kLac, kInf}};
  for (const Case &c : cases) {
    Rig<T> r;
    r.Set(1, c.scale);
    r.Set(5, c.detail);
    const int lac = T::kLacunarityIndex;
    r.Set(lac, c.lacunarity);
    // Without the update the logarithm would still be that of the default lacunarity, and the row
    // with lacunarity 1 would get an ordinary count.
    r.f.Update(lac, nullptr);
    r.ctx.dP = c.dP;
    Vec4d v;
    r.f.Eval(v, &r.ctx);
    // Four component runs with at most the table's 64 octaves in each.
    EXPECT_LE(r.large.seen3.size(), 4u * 64u);
    EXPECT_GT(r.large.seen3.size(), 0u);
  }
}

TEST(F3DistortedFractals, ScaleAndCountExtremesStayBounded) {
  CheckScaleExtremes<F3DistortMonofrac>();
  CheckScaleExtremes<F3DistortHeterofrac>();
  CheckScaleExtremes<F3DistortMultifrac>();
}

// A driven lacunarity steps the position; count, weights and feature-size
// step keep what the last update left.
template <class T>
void CheckDrivenLacunarity() {
  Rig<T> r;
  r.gen.value = Vec4d(3, 3, 3, 3);
  r.f.params[T::kLacunarityIndex]->SetFunction(&r.gen);
  r.Set(2, Vec3d(1, 2, 3));
  r.ctx.dP = 0.1;
  const double w1 = r.f.expArray[1];
  double d;
  r.f.Eval(d, &r.ctx);
  EXPECT_EQ(r.f.lacunarity, 3.0);
  EXPECT_EQ(r.f.logLacunarity, std::log(kLac));
  EXPECT_EQ(r.f.invLacunarity, 1.0 / kLac);
  // The count is 2.303 / 0.7967 = 2.89 from the kept logarithm; that of the driven value 3 would
  // give 2.10. This leaves at least the two samples needed below.
  EXPECT_EQ(r.f.octaves, -std::log(0.1) / std::log(kLac));
  EXPECT_EQ(r.f.expArray[1], w1);
  ASSERT_GE(r.large.seen3.size(), 2u);
  // The second octave is at the start times the driven value, (1, 2, 3) * 3, which shows that the
  // position uses the value read by the evaluation.
  EXPECT_EQ(r.large.seen3[1], Vec3d(3, 6, 9));
}

TEST(F3DistortedFractals, DrivenLacunarityKeepsTheLogarithm) {
  CheckDrivenLacunarity<F3DistortMonofrac>();
  CheckDrivenLacunarity<F3DistortHeterofrac>();
  CheckDrivenLacunarity<F3DistortMultifrac>();
}

// A vector output's later runs start where the run before stopped.
TEST(F3DistortedFractals, LaterComponentsStartFromTheLastRun) {
  // Feature size 1e6 with bands at 300000/200000 and 100000/50000: the
  // monofractal ends its first run below both bands, the heterofractal
  // stays at 1e6.
  auto setup = [](auto &r) {
    r.AllBases();
    r.Set(1, Vec3d(1e-6, 1e-6, 1e-6));
    const int dist = std::remove_reference_t<decltype(r.f)>::kDistortionIndex;
    r.Set(dist + 2, Vec2d(300000, 200000));
    r.Set(dist + 3, Vec2d(100000, 50000));
    // 1e4 * 1e-6 = 0.01 gives a count of 5.78 and so six full octaves. Six divisions take the
    // monofractal from 1e6 to about 8400, well below the last edge at 50000.
    r.ctx.dP = 1e4;
  };
  Rig<F3DistortMonofrac> mono;
  setup(mono);
  Vec2d v;
  mono.f.Eval(v, &mono.ctx);
  // The second component's run starts at the first position shifted by 3.3333 in x; finding this
  // point in a basis's list tells which basis that run began with.
  const Vec3d second(3.3333, 0, 0);
  // The large basis is sampled at the origin only, so it took part in the first run and in no
  // octave of the second.
  for (const Vec3d &q : mono.large.seen3) EXPECT_EQ(q, Vec3d(0, 0, 0));
  ASSERT_FALSE(mono.small.seen3.empty());
  bool smallAtSecondStart = false;
  for (const Vec3d &q : mono.small.seen3) smallAtSecondStart |= q == second;
  EXPECT_TRUE(smallAtSecondStart);
  Rig<F3DistortHeterofrac> hetero;
  setup(hetero);
  hetero.f.Eval(v, &hetero.ctx);
  EXPECT_EQ(hetero.f.featureSize, 1e6);
  bool largeAtSecondStart = false;
  for (const Vec3d &q : hetero.large.seen3) largeAtSecondStart |= q == second;
  EXPECT_TRUE(largeAtSecondStart);
  EXPECT_TRUE(hetero.small.seen3.empty());

  // The displacement: three advances per run, never set back in between.
  Rig<F3DistortHeterofrac> h;
  const Vec3d d(0.25, 0.5, -0.5);
  h.gen.value = Vec4d(d.x, d.y, d.z, 0);
  h.f.params[9]->SetFunction(&h.gen);
  h.Set(10, Vec2d(-1, -2));
  h.ExactCount(3.0);
  h.f.Eval(v, &h.ctx);
  // Two runs of three octaves leave six multiplications behind. Repeating them one by one matches
  // the rounding of the kernels.
  Vec3d six = d;
  for (int k = 0; k < 6; ++k) six = six * kLac;
  EXPECT_EQ(h.f.distortion3D, six);
  // Three samples per run, so index 3 is the first sample of the second component.
  ASSERT_EQ(h.large.seen3.size(), 6u);
  const Vec3d three = d * kLac * kLac * kLac;
  EXPECT_NEAR(h.large.seen3[3].x, 3.3333 + three.x, 1e-12);
  EXPECT_NEAR(h.large.seen3[3].y, three.y, 1e-12);
  // The next evaluation starts afresh.
  double one;
  h.f.Eval(one, &h.ctx);
  // Three multiplications and not nine: the evaluation reads the displacement from its parameter
  // again before the first run.
  Vec3d again = d;
  for (int k = 0; k < 3; ++k) again = again * kLac;
  EXPECT_EQ(h.f.distortion3D, again);
}

TEST(F3DistortedFractals, MonofractalFeatureSizeCarriesIntoTheNextComponent) {
  Rig<F3DistortMonofrac> r;
  r.AllBases();
  Vec2d v;
  r.f.Eval(v, &r.ctx);
  // Two components of nine full octaves each, with no reset of the size in between, make the
  // eighteenth power.
  EXPECT_NEAR(r.f.featureSize, std::pow(1 / kLac, 18), 1e-22);
  double d;
  r.f.Eval(d, &r.ctx);
  // The first component of a vector equals the double answer because its run starts from the
  // freshly derived feature size; only later components inherit a stepped one.
  EXPECT_EQ(v.x, d);
  EXPECT_NEAR(r.f.featureSize, std::pow(1 / kLac, 9), 1e-16);
}

// ---------------------------------------------------------------- 1D
template <class T>
void CheckLineSamplePoints() {
  Rig<T> r;
  r.large.constant = true;
  r.large.constantValue = 1.0;
  r.ExactCount(1.0);  // one basis sample per run
  Vec4d v;
  r.f.Eval(v, &r.ctx);
  ASSERT_EQ(r.large.seen3.size(), 4u);
  EXPECT_EQ(r.large.seen3[0].x, 0.0);
  EXPECT_EQ(r.large.seen3[1].x, 3.3333);
  EXPECT_EQ(r.large.seen3[2].x, 3.3333 + 5.5555);
  // A line has one coordinate, so it takes all three shifts. They are added one after the other,
  // and the literal shows the rounding this order leaves.
  EXPECT_EQ(r.large.seen3[3].x, 15.555499999999999);
  EXPECT_EQ(r.large.seen3[3].x, (3.3333 + 5.5555) + 6.6667);
}

TEST(F1DistortedFractals, SamplePointsAlongTheLine) {
  CheckLineSamplePoints<F1DistortMonofrac>();
  CheckLineSamplePoints<F1DistortHeterofrac>();
  CheckLineSamplePoints<F1DistortMultifrac>();
}

TEST(F1DistortedFractals, PlacementFeatureSizeAndCount) {
  struct Case {
    double point, scale, translation;
    double at, featureSize, octaves;
  };
  // In the first row the sample is at 2 * 0.5 + 10 = 11, the feature size is 1 / 0.5 = 2 and the
  // count is 7.601 / 0.7967 = 9.54. A scale of 2 instead halves the size and lowers the count to
  // 7.80.
  const Case cases[] = {
      {2, 0.5, 10, 11.0, 2.0, 9.54008806}, {0, 2, 0, 0.0, 0.5, 7.80011438}, {0, 1, 0, 0.0, 1.0, 8.67010122}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scale);
    Rig<F1DistortHeterofrac> r;
    r.Set(0, c.point);
    r.Set(1, c.scale);
    r.Set(2, c.translation);
    double d;
    r.f.Eval(d, &r.ctx);
    EXPECT_EQ(r.large.seen3[0].x, c.at);
    EXPECT_EQ(r.f.featureSize, c.featureSize);
    EXPECT_NEAR(r.f.octaves, c.octaves, 1e-8);
    Model m{kHetero};
    ExpectClose(d, m.Sum(Vec3d(c.at, 0, 0), r.f.octaves));
  }
}

TEST(F1DistortedFractals, DrivenEvaluationPointVaries) {
  Rig<F1DistortMultifrac> r;
  r.gen.value = Vec4d(0.75, 0, 0, 0);
  r.f.params[0]->SetFunction(&r.gen);
  double a;
  r.f.Eval(a, &r.ctx);
  EXPECT_EQ(r.large.seen3[0].x, 0.75);
  Model m{kMulti};
  ExpectClose(a, m.Sum(Vec3d(0.75, 0, 0), r.f.octaves));
}

// ---------------------------------------------------------------- 2D
template <class T>
void CheckPlaneSamplePoints() {
  Rig<T> r;
  r.ExactCount(1.0);
  Vec4d v;
  r.f.Eval(v, &r.ctx);
  ASSERT_EQ(r.large.seen3.size(), 4u);
  EXPECT_EQ(r.large.seen3[0], Vec3d(0, 0, 0));
  EXPECT_EQ(r.large.seen3[1], Vec3d(3.3333, 0, 0));
  EXPECT_EQ(r.large.seen3[2], Vec3d(3.3333, 5.5555, 0));
  // A plane has no third coordinate, so the last shift goes back to x, where 3.3333 + 6.6667 makes
  // 10, and y keeps its own.
  EXPECT_EQ(r.large.seen3[3], Vec3d(3.3333 + 6.6667, 5.5555, 0));
  EXPECT_EQ(r.large.seen3[3].x, 10.0);
  Vec3d v3;
  Vec2d v2;
  r.f.Eval(v3, &r.ctx);
  r.f.Eval(v2, &r.ctx);
  EXPECT_EQ(v3, Vec3d(v.x, v.y, v.z));
  EXPECT_EQ(v2, Vec2d(v.x, v.y));
}

TEST(F2DistortedFractals, SamplePointsInThePlane) {
  CheckPlaneSamplePoints<F2DistortMonofrac>();
  CheckPlaneSamplePoints<F2DistortHeterofrac>();
  CheckPlaneSamplePoints<F2DistortMultifrac>();
}

TEST(F2DistortedFractals, SmallerScaleComponentSetsSizeAndCount) {
  struct Case {
    Vec2d scale;
    double m;  // NaN: not a number
  };
  // The two NaN rows differ because a comparison with NaN is false and the second component is
  // then taken: 0.5 in one row, NaN in the other. Swapping the operands would exchange the
  // results.
  const Case cases[] = {{{2, 0.5}, 0.5}, {{0.5, 2}, 0.5}, {{1, 1}, 1}, {{kNaN, 0.5}, 0.5}, {{0.5, kNaN}, kNaN}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale.x << " " << c.scale.y);
    Rig<F2DistortMultifrac> r;
    r.Set(1, c.scale);
    double d;
    r.f.Eval(d, &r.ctx);
    if (std::isnan(c.m)) {
      EXPECT_TRUE(std::isnan(r.f.featureSize));
      EXPECT_TRUE(std::isnan(r.f.octaves));
    } else {
      EXPECT_EQ(r.f.featureSize, 1.0 / c.m);
      EXPECT_EQ(r.f.octaves, -std::log(c.m * 0.001) / std::log(kLac));
    }
  }
  Rig<F2DistortMonofrac> r;
  r.ExactCount(1.0);
  r.Set(1, Vec2d(1, 1));
  // This takes back the detail set by ExactCount and keeps its spacing of 1, so the count is
  // exactly 0 and the kernel must not run.
  r.Set(5, 0.0);
  double d = 3;
  r.f.Eval(d, &r.ctx);
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(r.large.seen3.empty());
}

// ---------------------------------------------------------------- 4D
template <class T>
void CheckFourDimensionalSamplePoints() {
  Rig<T> r;
  r.ExactCount(1.0);
  r.Set(0, Vec4d(1, 2, 3, 4));
  Vec4d v;
  r.f.Eval(v, &r.ctx);
  ASSERT_EQ(r.large.seen4.size(), 4u);
  EXPECT_EQ(r.large.seen4[0], Vec4d(1, 2, 3, 4));
  EXPECT_EQ(r.large.seen4[1], Vec4d(1 + 3.3333, 2, 3, 4));
  EXPECT_EQ(r.large.seen4[2], Vec4d(1 + 3.3333, 2 + 5.5555, 3, 4));
  // The fourth coordinate is never shifted: four components need only three shifts, which go to x,
  // y and z.
  EXPECT_EQ(r.large.seen4[3], Vec4d(1 + 3.3333, 2 + 5.5555, 3 + 6.6667, 4));
  // At one octave and amplitude 1 a component is the basis value itself for the monofractal, and
  // that value less the sea level of 0.5 for the other two.
  for (int k = 0; k < 4; ++k)
    EXPECT_DOUBLE_EQ((&v.x)[k], PlaneValue(r.large.seen4[k]) - (std::is_base_of<DistortMonofrac, T>::value ? 0 : 0.5));
  Quaternion q;
  ColorA ca;
  r.f.Eval(q, &r.ctx);
  r.f.Eval(ca, &r.ctx);
  EXPECT_EQ(q, Quaternion(v.x, v.y, v.z, v.w));
  EXPECT_EQ(ca.a, v.w);
}

TEST(F4DistortedFractals, SamplePointsKeepTheFourthComponent) {
  CheckFourDimensionalSamplePoints<F4DistortMonofrac>();
  CheckFourDimensionalSamplePoints<F4DistortHeterofrac>();
  CheckFourDimensionalSamplePoints<F4DistortMultifrac>();
}

template <class T>
void CheckFourDimensionalScale(double featureSize, double octaves) {
  Rig<T> r;
  // Only w is below 1 here. The heterofractal and multifractal take it as the smallest component
  // and arrive at size 2 and 9.54 octaves; the monofractal's count uses 1 and stays at 8.67.
  r.Set(1, Vec4d(1, 1, 1, 0.5));
  r.Set(0, Vec4d(0, 0, 0, 2));
  double d;
  r.f.Eval(d, &r.ctx);
  ASSERT_FALSE(r.large.seen4.empty());
  EXPECT_EQ(r.large.seen4[0].w, 1.0);  // w scales the position in every class
  EXPECT_NEAR(r.f.octaves, octaves, 1e-12);
  if (!std::is_base_of<DistortMonofrac, T>::value) {
    EXPECT_EQ(r.f.featureSize, featureSize);
  }
  // Placement with every component.
  Rig<T> p;
  p.Set(0, Vec4d(1, 1, 1, 1));
  // The smallest component is now y, which every kind considers, so all three must agree on the
  // count.
  p.Set(1, Vec4d(2, 0.5, 4, 3));
  p.Set(2, Vec4d(10, 0, -1, 2));
  p.f.Eval(d, &p.ctx);
  ASSERT_FALSE(p.large.seen4.empty());
  EXPECT_EQ(p.large.seen4[0], Vec4d(12, 0.5, 3, 5));
  EXPECT_EQ(p.f.octaves, -std::log(0.5 * 0.001) / std::log(kLac));
  if (!std::is_base_of<DistortMonofrac, T>::value) {
    EXPECT_EQ(p.f.featureSize, 2.0);
  }
}

TEST(F4DistortedFractals, MonofractalIgnoresTheFourthScaleComponent) {
  CheckFourDimensionalScale<F4DistortMonofrac>(1.0, 8.670101219734137);
  CheckFourDimensionalScale<F4DistortHeterofrac>(2.0, 9.54008806392842);
  CheckFourDimensionalScale<F4DistortMultifrac>(2.0, 9.54008806392842);
  // The monofractal's first run leaves the ninth power of 1/lacunarity.
  Rig<F4DistortMonofrac> r;
  r.AllBases();
  r.Set(1, Vec4d(1, 1, 1, 0.5));
  double d;
  r.f.Eval(d, &r.ctx);
  // Nine divisions starting from 1. Had w counted, the size would have started at 2 and the count
  // of 9.54 would have made ten steps.
  EXPECT_NEAR(r.f.featureSize, std::pow(1 / kLac, 9), 1e-16);
}

TEST(F4DistortedFractals, DrivenDistortionAndDampingWidth) {
  Rig<F4DistortMultifrac> r;
  r.gen.value = Vec4d(1, 2, 3, 4);
  r.f.params[10]->SetFunction(&r.gen);
  r.Set(11, Vec2d(10, 0));
  r.ExactCount(1.0);
  double d;
  r.f.Eval(d, &r.ctx);
  EXPECT_EQ(r.f.invDampingWidth, 0.1);
  // Feature size 1 in the band 10..0: a tenth of the displacement.
  ASSERT_EQ(r.large.seen4.size(), 1u);
  // The factor is (1 - 0) * 0.1. The third component is written with the rounding that 3 * 0.1 has
  // in double precision.
  EXPECT_EQ(r.large.seen4[0], Vec4d(0.1, 0.2, 0.30000000000000004, 0.4));
}

// ---------------------------------------------------------------- storage
TEST(DistortedFractals, RoundTripThroughObjectStream) {
  Electrician reg;
  for (const ClassRow &c : kClasses) reg.Register(c.factory());
  // The bases in the slots are stored as objects as well, so their class has to be registered for
  // the load to create them.
  reg.Register(new RecordingNoisePlug);
  RecordingNoise large, small;
  F3DistortMonofrac mono;
  F1DistortHeterofrac hetero;
  F4DistortMultifrac multi;
  mono.SetSubPlug(0, &large);
  // Slot 1 stays empty on purpose, to see that a gap between filled slots survives the round trip.
  mono.SetSubPlug(2, &small);
  // The same index means different things in each fractal: 6 is the lacunarity of the first and
  // the sea level of the second, 9 the first crossover and the distortion. Each value differs from
  // its default, so a parameter skipped by the load would show.
  mono.params[0]->Set(Vec3d(1, 2, 3), nullptr);
  mono.params[6]->Set(3.0, nullptr);
  mono.params[9]->Set(Vec2d(70000, 5), nullptr);
  hetero.SetSubPlug(0, &large);
  hetero.params[6]->Set(0.25, nullptr);
  hetero.params[7]->Set(0.125, nullptr);
  hetero.params[9]->Set(0.5, nullptr);
  multi.SetSubPlug(0, &large);
  multi.params[1]->Set(Vec4d(2, 3, 4, 5), nullptr);
  multi.params[4]->Set(0.9, nullptr);
  multi.params[7]->Set(0.75, nullptr);
  std::ostringstream os;
  VaskOutputStream out(os);
  ASSERT_TRUE(ObjectStream::Save(out, {&mono, &hetero, &multi}));
  std::istringstream is(os.str());
  VaskInputStream in(is);
  FunContext ctx;
  ctx.dP = 0.01;
  ObjectStream::Result r = ObjectStream::Load(in, reg, &ctx);
  ASSERT_TRUE(r.ok);
  std::unique_ptr<F3DistortMonofrac> m2;
  std::unique_ptr<F1DistortHeterofrac> h2;
  std::unique_ptr<F4DistortMultifrac> u2;
  std::vector<std::unique_ptr<Plugged>> others;
  // The loaded objects arrive as plain pointers that the test has to own. They are told apart by
  // type, and others takes the rest, such as the loaded bases.
  for (Plugged *p : r.objects) {
    if (auto *a = dynamic_cast<F3DistortMonofrac *>(p))
      m2.reset(a);
    else if (auto *b = dynamic_cast<F1DistortHeterofrac *>(p))
      h2.reset(b);
    else if (auto *c = dynamic_cast<F4DistortMultifrac *>(p))
      u2.reset(c);
    else
      others.emplace_back(p);
  }
  ASSERT_TRUE(m2 && h2 && u2);
  const std::pair<DistortFrac *, DistortFrac *> pairs[] = {{&mono, m2.get()}, {&hetero, h2.get()}, {&multi, u2.get()}};
  for (const auto &pr : pairs) {
    SCOPED_TRACE(pr.first->ClassName());
    ASSERT_EQ(pr.second->numParams, pr.first->numParams);
    for (int i = 0; i < pr.first->numParams; ++i) {
      EXPECT_TRUE(pr.second->params[i]->IsIdentical(pr.first->params[i])) << i;
      EXPECT_EQ(pr.second->params[i]->name, pr.first->params[i]->name) << i;
      EXPECT_EQ(pr.second->params[i]->aux9, pr.first->params[i]->aux9) << i;
    }
    EXPECT_EQ(pr.second->name, pr.first->name);
  }
  // The loaded bases are new objects, so they can be checked by type but not by address.
  EXPECT_NE(dynamic_cast<RecordingNoise *>(m2->GetSubPlug(0)), nullptr);
  EXPECT_EQ(m2->GetSubPlug(1), nullptr);
  EXPECT_NE(dynamic_cast<RecordingNoise *>(m2->GetSubPlug(2)), nullptr);
  // The load's update pass built the tables from the loaded values.
  EXPECT_EQ(m2->logLacunarity, std::log(3.0));
  // A roughness of 0.9 is above 0.8, so the exponent turns positive and the weights grow: the
  // first is about 1.083.
  EXPECT_DOUBLE_EQ(u2->expArray[1], std::pow(kLac, -(0.8 - 0.9)));
  // The saved fractals were changed without an update, so their tables still belong to the default
  // values and would not match the loaded ones. The heterofractal needs no update, since neither
  // its roughness nor its lacunarity was changed.
  mono.Update(6, &ctx);
  multi.Update(4, &ctx);
  double a, b;
  mono.Eval(a, &ctx);
  m2->Eval(b, &ctx);
  EXPECT_EQ(a, b);
  Vec4d va, vb;
  multi.Eval(va, &ctx);
  u2->Eval(vb, &ctx);
  EXPECT_EQ(va, vb);
  hetero.Eval(a, &ctx);
  h2->Eval(b, &ctx);
  EXPECT_EQ(a, b);
}

}  // namespace
