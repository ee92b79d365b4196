#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "CachedLog.h"
#include "F3DistortMultifrac.h"
#include "F3Monofractal.h"
#include "FFuncMonoFrac.h"
#include "TestBases.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kDenormal = std::numeric_limits<double>::denorm_min();

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every answer, first time or repeated, is std::log's to the bit.
TEST(CachedLog, AnswersAsStdLog) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double args[] = {1.0,    1.0, 2.5,  2.5, 0.0,       -0.0,      0.0,        -1.0,   inf,  -inf, nan,  nan,
                         1e-300, 1.0, 7.25, 1.0, kDenormal, kDenormal, -kDenormal, 1e-310, -nan, nan,  -0.0, -0.0};
  CachedLog log;
  for (double x : args) {
    SCOPED_TRACE(x);
    const double got = log(x);
    const double want = std::log(x);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
  }
}

// The edge arguments, each after each other one (the cache holding the
// first): +0 after -0 and back, a NaN after another NaN.
const double kEdges[] = {1.0, 0.0, -0.0, kNaN, -kNaN, kInf, -kInf, kDenormal, -kDenormal, 1e-310, 0.5};

TEST(CachedLog, EveryEdgeArgumentAfterEveryOtherAnswersAsStdLog) {
  for (double first : kEdges)
    for (double then : kEdges) {
      SCOPED_TRACE(testing::Message() << first << " then " << then);
      CachedLog log;
      log(first);
      EXPECT_TRUE(SameBits(log(then), std::log(then)));
    }
}

// What a fractal gives at each sample spacing: its results, in every order
// of spacings, are those of a fresh object at that spacing alone.
template <class F>
struct SpacingRig {
  F f;
  RecordingNoise noise;
  PointGenerator gen;
  SpacingRig() {
    if constexpr (std::is_base_of_v<FFuncFractal, F>) {
      f.params[f.BasisIndex()]->SetFunction(&gen);
    } else {
      f.SetSubPlug(0, &noise);
    }
    f.params[0]->Set(Vec3d(1, 2, 3), nullptr);
  }
  ~SpacingRig() {
    if constexpr (std::is_base_of_v<FFuncFractal, F>) {
      f.params[f.BasisIndex()]->SetFunction(nullptr);
    } else {
      f.SetSubPlug(0, nullptr);
    }
  }
  double At(double dP) { return EvalAtSpacing(f, dP); }
};

template <class F>
class CachedLogSpacing : public ::testing::Test {};
using SpacingFractals = ::testing::Types<F3Monofractal, F3DistortMultifrac, FFuncMonoFrac>;
TYPED_TEST_SUITE(CachedLogSpacing, SpacingFractals);

// The octave count is -ln(scale x spacing) / ln(lacunarity) + detail with no
// special case: a spacing of 0 or -0 (infinitely many octaves) and one too
// small to count run every octave of the table alike; a negative spacing or
// NaN makes the count, and so the result, not a number; an infinite spacing
// leaves no octave and gives 0.
TYPED_TEST(CachedLogSpacing, EdgeSpacingsGiveTheBitsOfAFreshObjectInAnyOrder) {
  const double sequence[] = {1e-3,      0.0,        -0.0,   0.0,  kNaN,   -kNaN, kNaN, kInf,      -kInf,
                             kDenormal, -kDenormal, 1e-310, -0.0, 1e-310, 0.5,   0.5,  kDenormal, 0.0};
  SpacingRig<TypeParam> kept;
  for (double dP : sequence) {
    SCOPED_TRACE(dP);
    SpacingRig<TypeParam> fresh;
    const double want = fresh.At(dP);
    EXPECT_TRUE(SameBits(kept.At(dP), want));
  }
  SpacingRig<TypeParam> r;
  const double full = r.At(0.0);
  EXPECT_TRUE(std::isfinite(full));
  EXPECT_NE(full, 0.0);
  EXPECT_TRUE(SameBits(r.At(-0.0), full));
  EXPECT_TRUE(SameBits(r.At(kDenormal), full));
  EXPECT_TRUE(SameBits(r.At(1e-310), full));
  EXPECT_EQ(r.At(kInf), 0.0);
  for (double nan : {kNaN, -kNaN, -kInf, -kDenormal, -1e-310}) {
    SCOPED_TRACE(nan);
    EXPECT_TRUE(std::isnan(r.At(nan)));
  }
}

}  // namespace
