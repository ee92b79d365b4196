// The classic fractals' bounds over balls of planet-sized positions, with
// the real bases: a table of settings per class, each checked against the
// fractal's own values at random points and 10,000 pairs of points at the
// spacings the ball is sampled at (BoundSampler.h).
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "BoundSampler.h"
#include "Core.h"
#include "F1DistortHeterofrac.h"
#include "F1DistortMonofrac.h"
#include "F1DistortMultifrac.h"
#include "F2DistortHeterofrac.h"
#include "F2DistortMonofrac.h"
#include "F2DistortMultifrac.h"
#include "F3DistortHeterofrac.h"
#include "F3DistortMonofrac.h"
#include "F3DistortMultifrac.h"
#include "F3Monofractal.h"
#include "F4DistortHeterofrac.h"
#include "F4DistortMonofrac.h"
#include "F4DistortMultifrac.h"
#include "F4Monofractal.h"
#include "FFuncHeteroFrac.h"
#include "FFuncMonoFrac.h"
#include "FFuncMultiFrac.h"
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
// The second and third straddle changes of the octave count; the fourth
// counts of about 0 and 1, where the loops that start from their first
// octave take only a share of it.
const Ball kBalls[] = {{"metres across", 4, 0.5, 0.6},
                       {"kilometres across", 1500, 20, 60},
                       {"a ball far from the ground", 300, 3, 30},
                       {"spacings near the feature size", 20000, 2000, 8000}};

// f's bound over every ball of the table around centre, as a number and as
// a vector (or in the counts of components given): it holds, with finite
// ends and a finite rate.
void ExpectBoundsHold(Function &f, const Vec3d &centre, const std::string &what,
                      std::initializer_list<int> counts = {1, 3}) {
  for (const Ball &b : kBalls) {
    for (int components : counts) {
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

// 100 m around a sample near the ground, at spacings 1 to 2.
BoundRegion NearGround(FunContext &at) {
  at.dP = 1.0;
  at.point = Vec3d(2000, -400, 6.3e6);
  return {&at, 100.0, 1.0, 2.0, nullptr};
}

// f (its position driven, as its large basis, basis) over 100 m at
// spacings 1 to 2 in the number f gives: without a basis every sample is 0,
// with it a bound is known, and each parameter of `driven` driven by the
// graph leaves it unknown. f is left with its basis and position.
void ExpectComposesOnlyWhatItCan(Function &f, Noise *basis, FSamplePosition &position,
                                 std::initializer_list<int> driven) {
  f.params[0]->SetFunction(&position);
  FunContext at;
  const BoundRegion region = NearGround(at);

  ValueBound out;
  f.Bound(region, 1, out);
  ASSERT_TRUE(out.Known()) << "without a basis";
  EXPECT_EQ(out.lo[0], 0.0);
  EXPECT_EQ(out.hi[0], 0.0);
  EXPECT_EQ(out.rate, 0.0);

  f.SetSubPlug(0, basis);
  f.Bound(region, 1, out);
  EXPECT_TRUE(out.Known()) << "with a basis";
  FSamplePosition driver;
  for (int i : driven) {
    SCOPED_TRACE(i);
    f.params[i]->SetFunction(&driver);
    f.Bound(region, 1, out);
    EXPECT_FALSE(out.Known());
    f.params[i]->SetFunction(nullptr);
  }
}

// A driven parameter the bound does not compose leaves it unknown, and no
// basis at all makes every sample 0.
TYPED_TEST(MonofractalBounds, KnowNothingOfWhatTheyDoNotCompose) {
  std::unique_ptr<Noise> basis(RealBasis(0x60002));
  ASSERT_NE(basis, nullptr);
  TypeParam f;
  FSamplePosition position;
  ExpectComposesOnlyWhatItCan(f, basis.get(), position, {1, 5});
  f.params[0]->SetFunction(nullptr);
  f.SetSubPlug(0, nullptr);
}

// The function fractals on a basis that is itself a 3D monofractal of a
// real basis at the octave's point: the bound composes the basis's. The
// heterofractal and the multifractal take the own doubles of the table
// (sea level; offset and gain).
template <class F>
class FunctionFractalBounds : public ::testing::Test {};
using FunctionFractals = ::testing::Types<FFuncMonoFrac, FFuncHeteroFrac, FFuncMultiFrac>;
TYPED_TEST_SUITE(FunctionFractalBounds, FunctionFractals);

struct FuncSetting {
  const char *what;
  double feature, resultScale, roughness, lacunarity, innerFeature;
  double own[2];
};
const FuncSetting kFuncSettings[] = {
    {"10 km features, 2 km tall", 10000, 2000, 1.0, 2.0, 1.0, {0.5, 0.7}},
    {"rough, a wide lacunarity", 3000, 700, 1.6, 3.0, 0.5, {0.9, 1.1}},
    {"smooth, the default lacunarity", 20000, -1500, 0.4, std::exp(1.0) - 0.5, 2.0, {-0.3, 0.4}},
};

TYPED_TEST(FunctionFractalBounds, HoldTheValuesAndRatesOverBalls) {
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
    TypeParam f;
    FSamplePosition position;
    f.params[0]->SetFunction(&position);
    const double k = 1.0 / s.feature;
    f.params[1]->Set(Vec3d(k, k, k), Dc());
    // The own doubles stand between the roughness and the lacunarity.
    for (int i = 5; i < f.LacunarityIndex(); ++i) f.params[i]->Set(s.own[i - 5], Dc());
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
// a constant sum; a driven roughness or own double leaves it unknown.
TYPED_TEST(FunctionFractalBounds, KnowNothingOfWhatTheyDoNotCompose) {
  TypeParam f;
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
  for (int i = 4; i < f.LacunarityIndex(); ++i) {
    SCOPED_TRACE(i);
    f.params[i]->SetFunction(&driver);
    f.Bound(region, 1, out);
    EXPECT_FALSE(out.Known()) << "a driven roughness or own double";
    f.params[i]->SetFunction(nullptr);
  }
  f.params[0]->SetFunction(nullptr);
}

// The twelve distorted fractals over the real bases, undistorted and
// distorted by a 3D monofractal of the position: the table walks their
// octaves through the bands and the damping of the distortion.
template <class F>
class DistortedBounds : public ::testing::Test {};
using DistortedFractals =
    ::testing::Types<F1DistortMonofrac, F2DistortMonofrac, F3DistortMonofrac, F4DistortMonofrac, F1DistortHeterofrac,
                     F2DistortHeterofrac, F3DistortHeterofrac, F4DistortHeterofrac, F1DistortMultifrac,
                     F2DistortMultifrac, F3DistortMultifrac, F4DistortMultifrac>;
TYPED_TEST_SUITE(DistortedBounds, DistortedFractals);

struct DistortSetting {
  const char *what;
  uint32_t bases[3];  // large, mid, small (0: none)
  double feature, amplitude, roughness, detail, lacunarity, seaLevel;
  double distortion;  // the distorting monofractal's result scale (0: not driven)
  // The feature sizes, as fractions of the first, where the distortion
  // begins to fade and where it is gone.
  double dampingBegin, dampingEnd;
};
const double kDefaultLac = std::exp(1.0) - 0.5;
const DistortSetting kDistortSettings[] = {
    {"one gradient basis, 15 km features, 2 km tall", {0x60002, 0, 0}, 15000, 2000, 0.5, 0, 2.0, 0.5, 0, 0.5, 0.05},
    {"three bases, fading", {0x60002, 0x6000C, 0x60005}, 25000, 1200, 0.7, 1.5, 2.3, 0.3, 0.4, 0.5, 0.01},
    {"smooth, distorted throughout", {0x60005, 0x60002, 0}, 3000, -800, 0.3, -1.0, kDefaultLac, 0.6, 1.5, 1e-3, 1e-4},
};

template <class V>
V Filled(double v) {
  if constexpr (std::is_same_v<V, double>)
    return v;
  else if constexpr (std::is_same_v<V, Vec2d>)
    return Vec2d(v, v);
  else if constexpr (std::is_same_v<V, Vec3d>)
    return Vec3d(v, v, v);
  else
    return Vec4d(v, v, v, v);
}

TYPED_TEST(DistortedBounds, HoldTheValuesAndRatesOverBalls) {
  using V = decltype(TypeParam::evalPoint);
  constexpr bool kMono = std::is_base_of_v<DistortMonofrac, TypeParam>;
  const Vec3d centre = Vec3d(-0.2, 0.9, -0.4).Normalized() * 6.4e6;
  for (const DistortSetting &s : kDistortSettings) {
    std::unique_ptr<Noise> bases[3];
    TypeParam f;
    for (int i = 0; i < 3; ++i) {
      if (!s.bases[i]) continue;
      bases[i].reset(RealBasis(s.bases[i]));
      ASSERT_NE(bases[i], nullptr) << "no basis " << s.bases[i] << " from the noise_bases module";
      f.SetSubPlug(i, bases[i].get());
    }
    FSamplePosition position;
    f.params[0]->SetFunction(&position);
    f.params[1]->Set(Filled<V>(1.0 / s.feature), Dc());
    std::vector<std::pair<int, double>> doubles = {
        {3, s.amplitude}, {4, s.roughness}, {5, s.detail}, {TypeParam::kLacunarityIndex, s.lacunarity}};
    if (!kMono) doubles.push_back({6, s.seaLevel});
    for (auto [i, v] : doubles) {
      f.params[i]->Set(v, Dc());
      f.Update(i, Dc());
    }
    // The displacement is in the fractal's own units: features.
    std::unique_ptr<Noise> distortionBasis(RealBasis(0x60002));
    F3Monofractal distortion;
    distortion.SetSubPlug(0, distortionBasis.get());
    FSamplePosition distortionPosition;
    distortion.params[0]->SetFunction(&distortionPosition);
    const double kd = 1.0 / (0.7 * s.feature);
    distortion.params[1]->Set(Vec3d(kd, kd, kd), Dc());
    distortion.params[3]->Set(s.distortion, Dc());
    if (s.distortion != 0) f.params[TypeParam::kDistortionIndex]->SetFunction(&distortion);
    f.params[TypeParam::kDistortionIndex + 1]->Set(Vec2d(s.dampingBegin, s.dampingEnd) * s.feature, Dc());
    // As a number only: a vector gives no bound.
    ExpectBoundsHold(f, centre, s.what, {1});
    f.params[TypeParam::kDistortionIndex]->SetFunction(nullptr);
    distortion.params[0]->SetFunction(nullptr);
    distortion.SetSubPlug(0, nullptr);
    f.params[0]->SetFunction(nullptr);
    for (int i = 0; i < 3; ++i) f.SetSubPlug(i, nullptr);
  }
}

// No large basis makes every sample 0; a driven parameter the bound does
// not compose, a distortion without a bound and a vector leave it unknown.
TYPED_TEST(DistortedBounds, KnowNothingOfWhatTheyDoNotCompose) {
  std::unique_ptr<Noise> basis(RealBasis(0x60002));
  ASSERT_NE(basis, nullptr);
  TypeParam f;
  FSamplePosition position;
  const int dist = TypeParam::kDistortionIndex;
  ExpectComposesOnlyWhatItCan(f, basis.get(), position, {1, 4, TypeParam::kLacunarityIndex, dist + 1});
  FunContext at;
  const BoundRegion region = NearGround(at);
  ValueBound out;
  f.Bound(region, 3, out);
  EXPECT_FALSE(out.Known()) << "as a vector";
  PointGenerator unbounded;
  f.params[dist]->SetFunction(&unbounded);
  f.Bound(region, 1, out);
  EXPECT_FALSE(out.Known()) << "a distortion without a bound";
  f.params[dist]->SetFunction(nullptr);
  f.params[0]->SetFunction(nullptr);
  f.SetSubPlug(0, nullptr);
}

}  // namespace
