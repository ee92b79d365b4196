// The octave kernels of 3D points ask the basis for all of a sample's octaves
// in one block call, a block of samples for one octave of all its samples in
// one call, and with the real gradient bases (whose block form is
// vectorised) every result keeps the bits of the basis evaluated in turn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FractalTestSupport.h"

namespace {

// TestNoise that also records the block calls.
class BlockCountingNoise : public TestNoise {
 public:
  std::vector<int> blocks;
  void EvalBlock(const Vec3d *p, int n, double *out) override {
    blocks.push_back(n);
    Noise::EvalBlock(p, n, out);
  }
};

// Another basis's values through Eval only: the interface's block operation
// (Eval in turn) instead of the basis's own.
class EvalOnly : public Noise {
 public:
  explicit EvalOnly(Noise *b) : b_(b) {}
  uint32_t UniqueID() override { return 0x7e57010; }
  std::string ClassName() override { return "EvalOnly"; }
  double Eval(double x) override { return b_->Eval(x); }
  double Eval(const Vec2d &p) override { return b_->Eval(p); }
  double Eval(const Vec3d &p) override { return b_->Eval(p); }
  double Eval(const Vec4d &p) override { return b_->Eval(p); }
  void VEval(double x, double &o) override { b_->VEval(x, o); }
  void VEval(const Vec2d &p, Vec2d &o) override { b_->VEval(p, o); }
  void VEval(const Vec3d &p, Vec3d &o) override { b_->VEval(p, o); }
  void VEval(const Vec4d &p, Vec4d &o) override { b_->VEval(p, o); }
  double DCValue() override { return b_->DCValue(); }
  double OctaveCorrect() override { return b_->OctaveCorrect(); }

 private:
  Noise *b_;
};

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

template <class F>
class OctaveValues : public ::testing::Test {};
using BlockFractals = ::testing::Types<FMonofractal, FHeterofractal, FMountainFrac, FMultifractal, FNewMultiFrac>;
TYPED_TEST_SUITE(OctaveValues, BlockFractals);

// Whole and partial counts, and counts of at most one octave.
TYPED_TEST(OctaveValues, ThreeDimensionalKernelsAskTheBasisOnceForEveryOctave) {
  TypeParam f;
  BlockCountingNoise n;
  f.SetSubPlug(0, &n);
  SetAndUpdate(f, TypeParam::kLacunarity, 2.0);
  for (double detail : {8.0, 7.5, 1.0, 0.4, -3.0}) {
    SCOPED_TRACE(detail);
    SetAndUpdate(f, domainfrac::kDetail, detail);
    FunContext c = ContextWithSpacing(1.0);
    n.Reset();
    n.blocks.clear();
    double v = 0;
    f.Eval(v, &c);
    ASSERT_EQ(n.blocks.size(), 1u);
    EXPECT_EQ(n.blocks[0], n.evals);
    EXPECT_GE(n.evals, 1);
    EXPECT_NEAR(v, ReferenceKernel(f, Vec4d(0, 0, 0, 0), 3, f.octaves, n.dc), 1e-12);
    // A block of samples that carry their own spacings, so that each reads
    // another number of octaves (one inactive): one block call per octave,
    // for every sample that reads it, and no Eval outside them.
    constexpr int kSamples = 6;
    FunContext block[kSamples];
    std::vector<int> reads;
    for (int k = 0; k < kSamples; ++k) {
      block[k] = ContextWithSpacing(std::pow(2.0, -0.7 * k));
      block[k].ownSpacing = 1;
      block[k].active = k != 2;
      n.Reset();
      n.blocks.clear();
      f.Eval(v, &block[k]);
      if (block[k].active) reads.push_back(n.evals);
    }
    n.Reset();
    n.blocks.clear();
    double out[kSamples];
    f.SIMDEval(out, block, 3, 2);
    const int most = *std::max_element(reads.begin(), reads.end());
    ASSERT_EQ(n.blocks.size(), static_cast<size_t>(most));
    int sum = 0;
    for (int i = 0; i < most; ++i) {
      const auto readers = std::count_if(reads.begin(), reads.end(), [i](int r) { return r > i; });
      EXPECT_EQ(n.blocks[i], readers) << "octave " << i;
      sum += n.blocks[i];
    }
    EXPECT_EQ(sum, n.evals);
    EXPECT_EQ(out[2], 0.0);
    // Fewer active samples than the kernel takes across samples (a march of
    // one ray, as a shadow's): one block call per sample, of all its octaves.
    for (int k = domainfrac::kFewestAcrossSamples - 1; k < kSamples; ++k) block[k].active = 0;
    n.Reset();
    n.blocks.clear();
    f.SIMDEval(out, block, 3, 2);
    std::vector<int> few;
    for (int k = 0; k < kSamples; ++k)
      if (block[k].active) few.push_back(reads[few.size()]);
    EXPECT_EQ(n.blocks, few);
  }
  // Other dimensions keep asking octave by octave.
  SetAndUpdate(f, TypeParam::kDomain, 2);
  n.blocks.clear();
  FunContext c = ContextWithSpacing(1.0);
  double v = 0;
  f.Eval(v, &c);
  EXPECT_TRUE(n.blocks.empty());
}

// The fractal with the gradient basis and with the ridged gradient basis,
// each against the same basis asked through Eval alone: point results of
// every type and block results, bit for bit.
TYPED_TEST(OctaveValues, RealGradientBasesGiveTheBitsOfEvalInTurn) {
  for (uint32_t id : {0x60002u, 0x6000Cu}) {
    SCOPED_TRACE(id);
    std::unique_ptr<Noise> basis(RealBasis(id));
    ASSERT_NE(basis, nullptr) << "no basis " << id << " from the noise_bases module";
    EvalOnly slow(basis.get());
    TypeParam fast, ref;
    fast.SetSubPlug(0, basis.get());
    ref.SetSubPlug(0, &slow);
    PointFunction driver;
    for (TypeParam *f : {&fast, &ref}) {
      f->params[domainfrac::kPosition]->SetFunction(&driver);
      f->params[domainfrac::kLargest]->Set(Vec3d(3.0, 2.5, 4.0), Dc());
      f->params[domainfrac::kOffset]->Set(Vec3d(11.3, -7.9, 4.1), Dc());
    }
    std::mt19937_64 gen(103);
    std::uniform_real_distribution<double> coord(-3e4, 3e4), spacing(1e-3, 2.0);
    for (double detail : {-1.5, 0.0, 3.3, 8.0, 12.7}) {
      SCOPED_TRACE(detail);
      for (TypeParam *f : {&fast, &ref}) SetAndUpdate(*f, domainfrac::kDetail, detail);
      for (int k = 0; k < 40; ++k) {
        FunContext c = ContextWithSpacing(spacing(gen));
        c.point = Vec3d(coord(gen), coord(gen), coord(gen));
        if (k == 0) c.point = Vec3d(-4e9, 1e12, -0.0);  // past the fold's plain range
        double a = 0, b = 0;
        fast.Eval(a, &c);
        ref.Eval(b, &c);
        ASSERT_EQ(Bits(a), Bits(b)) << k;
        Vec3d av, bv;
        fast.Eval(av, &c);
        ref.Eval(bv, &c);
        ASSERT_EQ(Bits(av.x), Bits(bv.x)) << k;
        ASSERT_EQ(Bits(av.y), Bits(bv.y)) << k;
        ASSERT_EQ(Bits(av.z), Bits(bv.z)) << k;
      }
      // An 8 x 8 block around a random point, spacing from the grid.
      constexpr int kSide = 8;
      FunContext block[kSide * kSide];
      const Vec3d origin(coord(gen), coord(gen), coord(gen));
      for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) block[j * kSide + i].point = origin + Vec3d(0.37 * i, 0.21 * j, 0.05 * i * j);
      double a[kSide * kSide], b[kSide * kSide];
      fast.SIMDEval(a, block, kSide, kSide);
      ref.SIMDEval(b, block, kSide, kSide);
      for (int k = 0; k < kSide * kSide; ++k) ASSERT_EQ(Bits(a[k]), Bits(b[k])) << "block sample " << k;
    }
    for (TypeParam *f : {&fast, &ref}) {
      f->params[domainfrac::kPosition]->SetFunction(nullptr);
      f->SetSubPlug(0, nullptr);
    }
  }
}

// A value that differs from sample to sample, for the fractals' own inputs.
class SampleValue : public Function {
 public:
  uint32_t UniqueID() override { return 0x7e57011; }
  std::string ClassName() override { return "SampleValue"; }
  void Eval(double &o, FunContext *c) override { o = 0.3 + 0.25 * std::sin(c->point.y); }
};

// A block of samples that carry their own spacings, each then as a point:
// counts a quarter octave apart, so that runs of samples whose loops end
// alike (summed in lockstep) hold whole and partial counts, and counts of at
// most one octave; with the fractal's other inputs the same everywhere and
// then different at every sample. Bit for bit, each sample as its point.
TYPED_TEST(OctaveValues, BlockSumsKeepTheBitsOfEachSampleAlone) {
  std::unique_ptr<Noise> basis(RealBasis(0x60002u));
  ASSERT_NE(basis, nullptr) << "no gradient basis from the noise_bases module";
  TypeParam f;
  f.SetSubPlug(0, basis.get());
  PointFunction where;
  SampleValue extra;
  f.params[domainfrac::kPosition]->SetFunction(&where);
  f.params[domainfrac::kLargest]->Set(Vec3d(1.0, 1.0, 1.0), Dc());
  SetAndUpdate(f, TypeParam::kLacunarity, 2.0);
  SetAndUpdate(f, domainfrac::kDetail, 0.0);
  std::mt19937_64 gen(211);
  std::uniform_real_distribution<double> coord(-50.0, 50.0);
  constexpr int kSamples = 75;
  FunContext block[kSamples];
  for (int k = 0; k < kSamples; ++k) {
    // Counts 7.75 down to 0 and below, a quarter apart, three times over.
    block[k] = ContextWithSpacing(std::pow(2.0, -7.75 + 0.25 * (k % 36)));
    block[k].ownSpacing = 1;
    block[k].point = Vec3d(coord(gen), coord(gen), coord(gen));
    block[k].active = k % 17 != 5;
  }
  for (bool driven : {false, true}) {
    SCOPED_TRACE(driven ? "inputs differing" : "inputs the same");
    for (int x : TypeParam::kExtraParams) f.params[x]->SetFunction(driven ? &extra : nullptr);
    double out[kSamples];
    f.SIMDEval(out, block, kSamples, 1);
    for (int k = 0; k < kSamples; ++k) {
      if (!block[k].active) continue;
      double v = 0;
      f.Eval(v, &block[k]);
      ASSERT_EQ(Bits(out[k]), Bits(v)) << "sample " << k << ", count " << f.octaves;
    }
  }
  for (int x : TypeParam::kExtraParams) f.params[x]->SetFunction(nullptr);
  f.params[domainfrac::kPosition]->SetFunction(nullptr);
  f.SetSubPlug(0, nullptr);
}

}  // namespace
