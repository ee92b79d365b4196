// The classic fractals' bounds over balls of planet-sized positions, with
// the real bases: a table of settings per class, each checked against the
// fractal's own values at random points and 10,000 pairs of points at the
// spacings the ball is sampled at (BoundSampler.h).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "BoundSampler.h"
#include "Core.h"
#include "F3Monofractal.h"
#include "F4Monofractal.h"
#include "FFuncMonoFrac.h"
#include "FSamplePosition.h"
#include "RealBasis.h"
#include "TestBases.h"

namespace {

FunContext *Dc() { return &globalCore->defaultContext; }

template <class F>
class MonofractalBounds : public ::testing::Test {};
using Monofractals = ::testing::Types<F3Monofractal, F4Monofractal>;
TYPED_TEST_SUITE(MonofractalBounds, Monofractals);

// Parameters: 1 pos scale, 3 result scale, 4 roughness, 5 detail, 6 lacunarity.
struct Setting {
  const char *what;
  uint32_t basis;
  double feature, resultScale, roughness, detail, lacunarity;
};
const Setting kSettings[] = {
    {"gradient, 15 km features, 2 km tall", 0x60002, 15000, 2000, 0.5, 0, 2.0},
    {"ridged gradient, rough, more detail", 0x6000C, 2000, 800, 0.9, 2.5, 2.3},
    {"value, smooth, less detail", 0x60005, 800, -300, 0.2, -1.5, 3.1},
    {"value/gradient, the default lacunarity", 0x60003, 3000, 1500, 0.5, 0, std::exp(1.0) - 0.5},
    {"steep steps", 0x6000F, 500, 100, 0.6, 0, 2.0},
};

struct Ball {
  const char *what;
  double radius, spacingLo, spacingHi;
};
// The second and third straddle changes of the octave count.
const Ball kBalls[] = {
    {"metres across", 4, 0.5, 0.6}, {"kilometres across", 1500, 20, 60}, {"a ball far from the ground", 300, 3, 30}};

// f's bound over every ball of the table around centre, as a number and as
// a vector: it holds, with finite ends and a finite rate.
void ExpectBoundsHold(Function &f, const Vec3d &centre, const std::string &what) {
  for (const Ball &b : kBalls) {
    for (int components : {1, 3}) {
      SCOPED_TRACE(what + ", " + b.what + ", " + std::to_string(components) + " components");
      FunContext at;
      at.dP = b.spacingLo;
      at.point = centre;
      const BoundSampler::Found found = BoundSampler::CheckNode(f, at, b.radius, b.spacingLo, b.spacingHi, components);
      EXPECT_TRUE(found.Holds()) << found.first;
      for (int c = 0; c < components; ++c) EXPECT_TRUE(found.bound.Component(c).Finite()) << c;
      EXPECT_TRUE(std::isfinite(found.bound.rate));
    }
  }
}

template <class F>
void Configure(F &f, const Setting &s) {
  const double k = 1.0 / s.feature;
  if constexpr (std::is_same_v<F, F3Monofractal>)
    f.params[1]->Set(Vec3d(k, k, k), Dc());
  else
    f.params[1]->Set(Vec4d(k, k, k, k), Dc());
  for (auto [i, v] : {std::pair{3, s.resultScale}, {4, s.roughness}, {5, s.detail}, {6, s.lacunarity}}) {
    f.params[i]->Set(v, Dc());
    f.Update(i, Dc());
  }
}

TYPED_TEST(MonofractalBounds, HoldTheValuesAndRatesOverBalls) {
  const Vec3d centre = Vec3d(0.3, -0.8, 0.52).Normalized() * 6.4e6;
  for (const Setting &s : kSettings) {
    std::unique_ptr<Noise> basis(RealBasis(s.basis));
    ASSERT_NE(basis, nullptr) << "no basis " << s.basis << " from the noise_bases module";
    TypeParam f;
    f.SetSubPlug(0, basis.get());
    FSamplePosition position;
    f.params[0]->SetFunction(&position);
    Configure(f, s);
    ExpectBoundsHold(f, centre, s.what);
    f.params[0]->SetFunction(nullptr);
    f.SetSubPlug(0, nullptr);
  }
}

// A driven parameter the bound does not compose leaves it unknown, and no
// basis at all makes every sample 0.
TYPED_TEST(MonofractalBounds, KnowNothingOfWhatTheyDoNotCompose) {
  std::unique_ptr<Noise> basis(RealBasis(0x60002));
  ASSERT_NE(basis, nullptr);
  TypeParam f;
  FSamplePosition position;
  f.params[0]->SetFunction(&position);
  FunContext at;
  at.dP = 1.0;
  at.point = Vec3d(2000, -400, 6.3e6);
  BoundRegion region{&at, 100.0, 1.0, 2.0, nullptr};

  ValueBound out;
  f.Bound(region, 1, out);
  ASSERT_TRUE(out.Known()) << "without a basis";
  EXPECT_EQ(out.lo[0], 0.0);
  EXPECT_EQ(out.hi[0], 0.0);
  EXPECT_EQ(out.rate, 0.0);

  f.SetSubPlug(0, basis.get());
  f.Bound(region, 1, out);
  EXPECT_TRUE(out.Known()) << "with a basis";
  FSamplePosition driver;
  for (int i : {1, 5}) {
    SCOPED_TRACE(i);
    f.params[i]->SetFunction(&driver);
    f.Bound(region, 1, out);
    EXPECT_FALSE(out.Known());
    f.params[i]->SetFunction(nullptr);
  }
  f.params[0]->SetFunction(nullptr);
  f.SetSubPlug(0, nullptr);
}

// The function monofractal on a basis that is itself a 3D monofractal of
// a real basis at the octave's point: the bound composes the basis's.
struct FuncSetting {
  const char *what;
  double feature, resultScale, roughness, lacunarity, innerFeature;
};
const FuncSetting kFuncSettings[] = {
    {"10 km features, 2 km tall", 10000, 2000, 1.0, 2.0, 1.0},
    {"rough, a wide lacunarity", 3000, 700, 1.6, 3.0, 0.5},
    {"smooth, the default lacunarity", 20000, -1500, 0.4, std::exp(1.0) - 0.5, 2.0},
};

TEST(FunctionMonofractalBounds, HoldTheValuesAndRatesOverBalls) {
  const Vec3d centre = Vec3d(-0.6, 0.2, 0.77).Normalized() * 6.4e6;
  std::unique_ptr<Noise> noise(RealBasis(0x60002));
  ASSERT_NE(noise, nullptr);
  for (const FuncSetting &s : kFuncSettings) {
    // The inner fractal answers at the basis point the outer one sets.
    F3Monofractal inner;
    inner.SetSubPlug(0, noise.get());
    FSamplePosition basisPoint;
    inner.params[0]->SetFunction(&basisPoint);
    const double ki = 1.0 / s.innerFeature;
    inner.params[1]->Set(Vec3d(ki, ki, ki), Dc());
    FFuncMonoFrac f;
    FSamplePosition position;
    f.params[0]->SetFunction(&position);
    const double k = 1.0 / s.feature;
    f.params[1]->Set(Vec3d(k, k, k), Dc());
    for (auto [i, v] : {std::pair{3, s.resultScale}, {4, s.roughness}, {f.LacunarityIndex(), s.lacunarity}}) {
      f.params[i]->Set(v, Dc());
      f.Update(i, Dc());
    }
    f.params[f.BasisIndex()]->SetFunction(&inner);
    ExpectBoundsHold(f, centre, s.what);
    f.params[f.BasisIndex()]->SetFunction(nullptr);
    f.params[0]->SetFunction(nullptr);
    inner.params[0]->SetFunction(nullptr);
    inner.SetSubPlug(0, nullptr);
  }
}

// A basis without a bound leaves the sum unknown; a constant basis gives
// a constant sum; a driven roughness leaves it unknown.
TEST(FunctionMonofractalBounds, KnowNothingOfWhatTheyDoNotCompose) {
  FFuncMonoFrac f;
  FSamplePosition position;
  f.params[0]->SetFunction(&position);
  // Spacings of a few octaves at the default scale of 1.
  FunContext at;
  at.dP = 0.01;
  at.point = Vec3d(2000, -400, 6.3e6);
  BoundRegion region{&at, 100.0, 0.01, 0.02, nullptr};
  ValueBound out;
  f.params[f.BasisIndex()]->Set(0.5, Dc());
  f.Bound(region, 1, out);
  ASSERT_TRUE(out.Known()) << "a constant basis";
  double value;
  f.Eval(value, &at);
  EXPECT_EQ(out.rate, 0.0);
  EXPECT_NE(value, 0.0);
  EXPECT_LE(out.lo[0], value);
  EXPECT_GE(out.hi[0], value);

  PointGenerator unbounded;  // a node with no bound of its own
  f.params[f.BasisIndex()]->SetFunction(&unbounded);
  f.Bound(region, 1, out);
  EXPECT_FALSE(out.Known()) << "a basis without a bound";
  f.params[f.BasisIndex()]->SetFunction(nullptr);

  FSamplePosition driver;
  f.params[4]->SetFunction(&driver);
  f.Bound(region, 1, out);
  EXPECT_FALSE(out.Known()) << "a driven roughness";
  f.params[4]->SetFunction(nullptr);
  f.params[0]->SetFunction(nullptr);
}

}  // namespace
