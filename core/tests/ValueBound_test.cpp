/*
 * Checks that interval bounds on a function, with how fast it changes over distance (rate) and
 * over a range of spacings (spread), hold what the function really does. Sample waves with known
 * bounds go through paired formulas, one on plain numbers and one on Bounded, and BoundSampler
 * compares the two at sampled points. The later tests pin down ValueBound: widening a number to a
 * vector, narrowing around a centre, and the inputs that turn a bound into an unknown one.
 */
#include "ValueBound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "BoundSampler.h"

namespace {

// c + A sin(k . p) + D s', s' the spacing's place in [lo, hi] (0 to 1): its
// bound is exact, with rate A |k| and spread D.
struct Wave {
  double c, A;
  Vec3d k;
  double D;
  double At(const double *p, double s, double slo, double shi) const {
    return c + A * std::sin(k.x * p[0] + k.y * p[1] + k.z * p[2]) + D * (s - slo) / (shi - slo);
  }
  // Holds for A and D of zero or more, as in kInputs; a negative one would swap the ends. For c =
  // 3, A = 1, k = (2, 0, 1), D = 0.25 this gives 2 to 4.25, a rate of sqrt(5), about 2.24, and a
  // spread of 0.25.
  Bounded Bound() const { return {c - A, c + A + D, A * k.Length(), D}; }
};

// The same formula twice, on numbers and on bounds. A change to one member needs the same change
// in the other, or the sampling compares unrelated functions.
struct Composite {
  const char *name;
  std::function<double(double, double)> value;
  std::function<Bounded(const Bounded &, const Bounded &)> bound;
};

// Rows with one operand ignore b. The hull has two rows because it must hold whichever of its
// inputs is taken. For tanh the bound is given the range -1 to 1 and the steepest slope, 1,
// reached at zero.
const Composite kComposites[] = {
    {"a + b", [](double a, double b) { return a + b; }, [](const Bounded &a, const Bounded &b) { return a + b; }},
    {"a - b", [](double a, double b) { return a - b; }, [](const Bounded &a, const Bounded &b) { return a - b; }},
    {"a b", [](double a, double b) { return a * b; }, [](const Bounded &a, const Bounded &b) { return a * b; }},
    {"-2.5 a", [](double a, double) { return -2.5 * a; }, [](const Bounded &a, const Bounded &) { return -2.5 * a; }},
    {"a^2", [](double a, double) { return a * a; }, [](const Bounded &a, const Bounded &) { return Square(a); }},
    {"min", [](double a, double b) { return std::fmin(a, b); },
     [](const Bounded &a, const Bounded &b) { return Lesser(a, b); }},
    {"max", [](double a, double b) { return std::fmax(a, b); },
     [](const Bounded &a, const Bounded &b) { return Greater(a, b); }},
    {"clamp to [-0.5, 1]", [](double a, double) { return std::fmin(std::fmax(a, -0.5), 1.0); },
     [](const Bounded &a, const Bounded &) { return Clamped(a, -0.5, 1.0); }},
    {"tanh", [](double a, double) { return std::tanh(a); },
     [](const Bounded &a, const Bounded &) { return Through(a, -1.0, 1.0, 1.0); }},
    {"a, held by the hull", [](double a, double) { return a; },
     [](const Bounded &a, const Bounded &b) { return Hull(a, b); }},
    {"b, held by the hull", [](double, double b) { return b; },
     [](const Bounded &a, const Bounded &b) { return Hull(a, b); }},
};

struct Inputs {
  const char *name;
  Wave a, b;
};

// The signs matter for products and squares, whose extremes move when an interval crosses zero. In
// "apart, a below" a stays within -3.5 to -2.3 and b within 1.5 to 2.7, so min is a and max is b
// throughout.
const Inputs kInputs[] = {
    {"both positive", {3, 1, {2, 0, 1}, 0.25}, {2, 0.5, {0, 5, 0}, 0}},
    {"straddling zero", {0.2, 1.5, {1, 1, 1}, 0}, {-0.3, 2, {3, 0, -2}, 0.5}},
    {"negative and positive", {-4, 0.5, {0, 0, 7}, 0.1}, {1, 3, {0.5, 0.5, 0}, 0}},
    {"apart, a below", {-3, 0.5, {4, 0, 0}, 0.2}, {2, 0.5, {0, 4, 0}, 0.2}},
    {"flat and steep", {1, 0, {0, 0, 0}, 0}, {0, 1, {40, 0, 0}, 0}},
};

TEST(ValueBound, CompositesHoldTheirValuesAndRatesAtSampledPoints) {
  BoundSampler::Region region;
  region.radius = 1.5;
  region.spacingLo = 0.01;
  region.spacingHi = 0.05;
  for (const Inputs &in : kInputs) {
    for (const Composite &c : kComposites) {
      SCOPED_TRACE(std::string(in.name) + ": " + c.name);
      // The waves get the region's own spacing limits, so their spacing term runs over exactly 0
      // to D, as Bound() assumes.
      auto value = [&](const double *p, double s) {
        return c.value(in.a.At(p, s, region.spacingLo, region.spacingHi),
                       in.b.At(p, s, region.spacingLo, region.spacingHi));
      };
      const BoundSampler::Found f = BoundSampler::Check(value, region, c.bound(in.a.Bound(), in.b.Bound()));
      EXPECT_TRUE(f.Holds()) << f.first;
    }
  }
}

// In floating point zero times infinity is NaN, which would fail these comparisons, so the product
// has to treat a zero factor specially. A sum has no such exception and keeps the infinite rate.
TEST(ValueBound, AFactorOfNothingGivesNothingEvenTimesAnUnboundedRate) {
  const Bounded zero = Bounded::Exactly(0.0), jumping{-1.0, 1.0, HUGE_VAL, HUGE_VAL};
  for (const Bounded &b : {zero * jumping, jumping * zero, 0.0 * jumping}) {
    EXPECT_EQ(b.lo, 0.0);
    EXPECT_EQ(b.hi, 0.0);
    EXPECT_EQ(b.rate, 0.0);
    EXPECT_EQ(b.spread, 0.0);
  }
  EXPECT_EQ((jumping + zero).rate, HUGE_VAL);
}

TEST(ValueBound, ANumberAskedAsAVectorRepeatsItsBound) {
  const ValueBound one = ValueBound::Scalar(0.5, {-1.0, 2.0, 3.0, 0.25});
  for (int n = 1; n <= ValueBound::kMaxComponents; ++n) {
    SCOPED_TRACE(n);
    const ValueBound v = one.As(n);
    ASSERT_EQ(v.components, n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(v.value[i], 0.5);
      EXPECT_EQ(v.lo[i], -1.0);
      EXPECT_EQ(v.hi[i], 2.0);
    }
    // n equal components, each changing at 3 per metre.
    EXPECT_DOUBLE_EQ(v.rate, 3.0 * std::sqrt(n));
    EXPECT_DOUBLE_EQ(v.spread, 0.25 * std::sqrt(n));
  }
  // A count outside 1 to kMaxComponents gives an unknown bound.
  EXPECT_FALSE(one.As(0).Known());
  EXPECT_FALSE(one.As(ValueBound::kMaxComponents + 1).Known());
}

// The reach from the centre is rate * radius + spread, cut to the old interval. In the second row
// that is 2 * 1 + 0.5 = 2.5, so 9 would give 6.5 to 11.5, and the top stays at 10.
TEST(ValueBound, NarrowingKeepsWhatTheRateAllowsFromTheCentre) {
  struct Case {
    double value, lo, hi, rate, spread, radius;
    double wantLo, wantHi;
  };
  const Case table[] = {
      {0.0, -10, 10, 2, 0.5, 1, -2.5, 2.5},     // the rate decides
      {9.0, -10, 10, 2, 0.5, 1, 6.5, 10},       // the interval's top stays
      {0.0, -10, 10, HUGE_VAL, 0, 1, -10, 10},  // no rate: the interval as it was
      {0.0, -10, 10, 2, HUGE_VAL, 1, -10, 10},  // no spread: as it was
      {1.0, -10, 10, 0, 0, 5, 1, 1},            // constant
  };
  for (const Case &c : table) {
    ValueBound b = ValueBound::Scalar(c.value, {c.lo, c.hi, c.rate, c.spread});
    b.Narrow(c.radius);
    EXPECT_EQ(b.lo[0], c.wantLo);
    EXPECT_EQ(b.hi[0], c.wantHi);
  }
}

TEST(ValueBound, WhatIsNotANumberIsNotKnown) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const double values[][2] = {{nan, 0}, {0, inf}};
  for (const auto &v : values) EXPECT_FALSE(ValueBound::Constant(v, 2).Known());
  EXPECT_FALSE(ValueBound::Scalar(nan, {0, 1, 1, 0}).Known());
  EXPECT_FALSE(ValueBound::Scalar(0.5, {1, 0, 1, 0}).Known());  // an empty interval
  EXPECT_FALSE(Sum(ValueBound::Unknown(), ValueBound::Scalar(1, {0, 2, 1, 0})).Known());
  // Two components times one is unknown too: the single number is not widened to match, a caller
  // has to use As() first.
  EXPECT_FALSE(Product(ValueBound::Scalar(1, {0, 2, 1, 0}).As(2), ValueBound::Scalar(1, {0, 2, 1, 0})).Known());
}

}  // namespace
