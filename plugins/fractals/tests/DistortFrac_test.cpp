// The banded bases, the crossover edges and the damped distortion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "F3DistortMonofrac.h"
#include "TestBases.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A separate statement of the blend curve for the expected values, so they do not rest on the
// function under test. S(0.1) = 2.8 * 0.01 = 0.028.
double S(double t) { return (3.0 - 2.0 * t) * t * t; }

TEST(DistortFrac, SCurve) {
  EXPECT_EQ(DistortFrac::SCurve(0.0), 0.0);
  EXPECT_EQ(DistortFrac::SCurve(0.5), 0.5);
  EXPECT_EQ(DistortFrac::SCurve(1.0), 1.0);
  // The exact value is 3e-8 - 2e-12, so the tolerance has to admit the cubic term.
  EXPECT_NEAR(DistortFrac::SCurve(0.0001), 3.0e-8, 1e-11);
  EXPECT_EQ(DistortFrac::SCurve(2.0), -4.0);  // no clamping
}

// Insert puts the value before the first entry it exceeds, moves the rest down and drops the last:
// 4 into 9, 5, 3, 1 gives 9, 5, 4, 3. A NaN exceeds nothing, so the list stays as it was.
TEST(DistortFrac, InsertKeepsDescendingOrder) {
  struct Case {
    double list[4];
    double value;
    double expected[4];
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 5, {5, 0, 0, 0}},   {{9, 5, 3, 1}, 4, {9, 5, 4, 3}},
      {{9, 5, 3, 1}, 10, {10, 9, 5, 3}}, {{9, 5, 3, 1}, 5, {9, 5, 5, 3}},  // goes after its equal
      {{9, 5, 3, 1}, 1, {9, 5, 3, 1}},                                     // greater than none
      {{9, 5, 3, 1}, -2, {9, 5, 3, 1}},  {{9, 5, 3, 1}, kNaN, {9, 5, 3, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    double list[4] = {c.list[0], c.list[1], c.list[2], c.list[3]};
    DistortFrac::Insert(c.value, list);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i], c.expected[i]) << i;
  }
}

// The four edges are ordered across both pairs, then raised from the lowest up until neighbours
// are at least 10000 apart. For -5, 40000, 25000 and 0 the lowest becomes 0 and the third 10000,
// while 25000 and 40000 already have room and stay.
TEST(DistortFrac, SortNormalisesTheEdges) {
  struct Case {
    Vec2d first, second;
    double e1, e2, e3, e4;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, 30000, 20000, 10000, 0},
      {{100000, 50000}, {20000, 1000}, 100000, 50000, 20000, 1000},
      {{1000, 20000}, {50000, 100000}, 100000, 50000, 20000, 1000},
      {{5000, 5000}, {0, 0}, 30000, 20000, 10000, 0},
      {{-5, 40000}, {25000, 0}, 40000, 25000, 10000, 0},
      {{30000, 0}, {0, 0}, 30000, 20000, 10000, 0},
      {{kNaN, 70000}, {-1e9, kNaN}, 70000, 20000, 10000, 0},                 // not numbers count as 0
      {{1e5, 1e5 + 1}, {1e5 + 2, 1e5 + 3}, 130000, 120000, 110000, 100000},  // spread from the bottom up
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.first.x << " " << c.first.y << " " << c.second.x << " " << c.second.y);
    Vec2d a = c.first, b = c.second;
    DistortFrac::Sort(a, b);
    EXPECT_EQ(a.x, c.e1);
    EXPECT_EQ(a.y, c.e2);
    EXPECT_EQ(b.x, c.e3);
    EXPECT_EQ(b.y, c.e4);
    // These gaps are what keeps the reciprocal band widths finite: a width below 10000 cannot come
    // out of Sort.
    EXPECT_GE(a.x, a.y + 10000);
    EXPECT_GE(a.y, b.x + 10000);
    EXPECT_GE(b.x, b.y + 10000);
    EXPECT_GE(b.y, 0);
  }
}

// A distorted fractal whose three bases answer 1, 2 and 4 everywhere, with
// the default edges sorted as an evaluation sorts them.
struct Banded {
  F3DistortMonofrac f;
  RecordingNoise large, mid, small;
  Banded() {
    large.constant = mid.constant = small.constant = true;
    large.constantValue = 1;
    mid.constantValue = 2;
    small.constantValue = 4;
    f.largeBasis = &large;
    f.midBasis = &mid;
    f.smallBasis = &small;
    // Sorting has to come before the widths. The edges of a new object are all 0, and the
    // reciprocals would divide by 0; sorted, both widths are 30000 - 20000 = 10000 - 0 = 10000.
    DistortFrac::Sort(f.crossover1, f.crossover2);
    f.invCrossover1Width = 1.0 / (f.crossover1.x - f.crossover1.y);
    f.invCrossover2Width = 1.0 / (f.crossover2.x - f.crossover2.y);
  }
};

TEST(DistortFrac, ComputeBasisFollowsTheBands) {
  // Default edges: 30000, 20000, 10000, 0; both widths 10000.
  struct Case {
    double featureSize;
    bool mid, small;
    double expected;
    size_t largeCalls, midCalls, smallCalls;
  };
  // Feature size 1 in the band from 10000 down to 0 lies at 1 / 10000 of its width, so the mid
  // basis keeps only this small weight.
  const double s1 = S(0.0001);
  // Inside a band the larger basis gets the curve of the relative position. At 21000 that is
  // S(0.1) = 0.028, giving 0.028 * 1 + 0.972 * 2 = 1.972. On a band's edge one basis answers
  // alone, and the call counts demand that the other is not sampled at all.
  const Case cases[] = {
      {1e6, true, true, 1, 1, 0, 0},
      {30000, true, true, 1, 1, 0, 0},
      {25000, true, true, 0.5 * 1 + 0.5 * 2, 1, 1, 0},
      {21000, true, true, S(0.1) * 1 + (1 - S(0.1)) * 2, 1, 1, 0},
      {20000, true, true, 2, 0, 1, 0},
      {15000, true, true, 2, 0, 1, 0},
      {10000, true, true, 2, 0, 1, 0},
      {5000, true, true, 0.5 * 2 + 0.5 * 4, 0, 1, 1},
      {1, true, true, s1 * 2 + (1 - s1) * 4, 0, 1, 1},
      {0, true, true, 4, 0, 0, 1},
      {-5, true, true, 4, 0, 0, 1},
      // No mid basis: the large one everywhere, the small one ignored.
      {1, false, true, 1, 1, 0, 0},
      {25000, false, true, 1, 1, 0, 0},
      // No small basis: the mid one below the first band.
      {1, true, false, 2, 0, 1, 0},
      {-5, true, false, 2, 0, 1, 0},
      {25000, true, false, 1.5, 1, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.featureSize << " mid " << c.mid << " small " << c.small);
    Banded b;
    if (!c.mid) b.f.midBasis = nullptr;
    if (!c.small) b.f.smallBasis = nullptr;
    b.f.featureSize = c.featureSize;
    double plain = 0, weighted = 0;
    b.f.ComputeBasis(Vec3d(1, 2, 3), &plain);
    EXPECT_DOUBLE_EQ(plain, c.expected);
    // The counts have to be read before the weighted and the other-dimension calls below, which
    // add to the same lists.
    EXPECT_EQ(b.large.seen3.size(), c.largeCalls);
    EXPECT_EQ(b.mid.seen3.size(), c.midCalls);
    EXPECT_EQ(b.small.seen3.size(), c.smallCalls);
    b.f.ComputeBasis(Vec3d(1, 2, 3), 0.25, &weighted);
    // Exact equality holds because the weight multiplies the finished blend once, instead of going
    // into each basis.
    EXPECT_EQ(weighted, plain * 0.25);
    // Every dimension takes the same rules.
    double d1, d2, d4, w1, w2, w4;
    b.f.ComputeBasis(1.0, &d1);
    b.f.ComputeBasis(Vec2d(1, 2), &d2);
    b.f.ComputeBasis(Vec4d(1, 2, 3, 4), &d4);
    b.f.ComputeBasis(1.0, 3.0, &w1);
    b.f.ComputeBasis(Vec2d(1, 2), 3.0, &w2);
    b.f.ComputeBasis(Vec4d(1, 2, 3, 4), 3.0, &w4);
    EXPECT_EQ(d1, plain);
    EXPECT_EQ(d2, plain);
    EXPECT_EQ(d4, plain);
    EXPECT_EQ(w1, plain * 3.0);
    EXPECT_EQ(w2, plain * 3.0);
    EXPECT_EQ(w4, plain * 3.0);
  }
}

TEST(DistortFrac, ComputeBasisEvaluatesAtThePosition) {
  Banded b;
  b.large.constant = false;
  // Above both bands the large basis answers alone, so the blend cannot hide a wrong sample
  // position.
  b.f.featureSize = 1e6;
  double v;
  b.f.ComputeBasis(Vec3d(1, -2, 0.5), &v);
  EXPECT_EQ(v, PlaneValue(Vec3d(1, -2, 0.5)));
  b.f.ComputeBasis(Vec4d(1, -2, 0.5, 2), &v);
  EXPECT_EQ(v, PlaneValue(Vec4d(1, -2, 0.5, 2)));
  ASSERT_EQ(b.large.seen4.size(), 1u);
  EXPECT_EQ(b.large.seen4[0], Vec4d(1, -2, 0.5, 2));
}

TEST(DistortFrac, GetDistortedPosFadesAcrossTheDampingBand) {
  struct Case {
    Vec2d damping;
    double featureSize;
    double factor;  // of the displacement added
  };
  // Between begin and end the displacement fades linearly: at 500000.5 the factor is 499999.5 /
  // 999999 = 0.5. Being above begin is enough for the full displacement, which is why 5 gets it
  // with the reversed pair 1, 10.
  const Case cases[] = {
      {{1000000, 1}, 2e6, 1.0},
      {{1000000, 1}, 1000000, 1.0},
      {{1000000, 1}, 500000.5, 0.5},
      {{1000000, 1}, 1, 0.0},
      {{1000000, 1}, 0.5, 0.0},
      {{1, 1}, 1, 0.0},  // no fade: a feature of that size gets none
      {{1, 1}, 1.5, 1.0},
      {{1, 10}, 5, 1.0},  // begin below end: larger than begin gets it all
      {{1, 10}, 0.5, 0.0},
  };
  const Vec3d p(1, 2, 3);
  const Vec3d d(2, -4, 6);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.damping.x << "/" << c.damping.y << " at " << c.featureSize);
    F3DistortMonofrac f;
    f.damping = c.damping;
    // A band of no width has no reciprocal, so 1.0 takes its place, as it does in an evaluation.
    f.invDampingWidth = c.damping.x == c.damping.y ? 1.0 : 1.0 / (c.damping.x - c.damping.y);
    f.featureSize = c.featureSize;
    f.distortion1D = 2;
    f.distortion2D = Vec2d(2, -4);
    f.distortion3D = d;
    f.distortion4D = Vec4d(2, -4, 6, -8);
    Vec3d o3;
    f.GetDistortedPos(p, &o3);
    EXPECT_NEAR(o3.x, p.x + c.factor * d.x, 1e-12);
    EXPECT_NEAR(o3.y, p.y + c.factor * d.y, 1e-12);
    EXPECT_NEAR(o3.z, p.z + c.factor * d.z, 1e-12);
    EXPECT_FALSE(std::isnan(o3.x));
    double o1;
    Vec2d o2;
    Vec4d o4;
    f.GetDistortedPos(1.0, &o1);
    f.GetDistortedPos(Vec2d(1, 2), &o2);
    f.GetDistortedPos(Vec4d(1, 2, 3, 4), &o4);
    EXPECT_NEAR(o1, 1 + c.factor * 2, 1e-12);
    EXPECT_NEAR(o2.y, 2 - c.factor * 4, 1e-12);
    EXPECT_NEAR(o4.w, 4 - c.factor * 8, 1e-12);
    // Above begin the displacement is added unscaled, so the sums must be exact and not merely
    // close.
    if (c.featureSize > c.damping.x) {
      EXPECT_EQ(o3, p + d);
      EXPECT_EQ(o4, Vec4d(3, -2, 9, -4));
    }
    // With no displacement the position must come back bit-equal, without rounding from an added
    // zero term.
    if (c.factor == 0.0) {
      EXPECT_EQ(o3, p);
      EXPECT_EQ(o1, 1.0);
    }
  }
}

TEST(DistortFrac, NewObjectMembersAndSlots) {
  F3DistortMonofrac f;
  EXPECT_EQ(f.amplitude, 1.0);
  EXPECT_EQ(f.roughness, 0.5);
  EXPECT_EQ(f.detail, 0.0);
  EXPECT_EQ(f.lacunarity, std::exp(1.0) - 0.5);
  EXPECT_EQ(f.invLacunarity, 1.0 / f.lacunarity);
  EXPECT_EQ(f.invDampingWidth, 1.0 / 999999.0);
  // The crossover edges are still unsorted zeros at this point, so the reciprocals hold 1.0 until
  // an evaluation sorts the edges and derives them.
  EXPECT_EQ(f.invCrossover1Width, 1.0);
  EXPECT_EQ(f.invCrossover2Width, 1.0);
  EXPECT_EQ(f.damping, Vec2d(1000000.0, 1.0));
  EXPECT_EQ(f.crossover1, Vec2d(0, 0));
  EXPECT_EQ(f.crossover2, Vec2d(0, 0));
  EXPECT_EQ(f.featureSize, 1.0);
  EXPECT_EQ(f.distortionActive, 0);
  EXPECT_EQ(f.largeBasis, nullptr);
  ASSERT_EQ(f.numSubPlugs, 3);
  EXPECT_EQ(f.subPlugNames[0], "large scale basis");
  EXPECT_EQ(f.subPlugNames[1], "mid scale basis");
  EXPECT_EQ(f.subPlugNames[2], "small scale basis");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.GetSubPlug(i), nullptr);
  // Slots 5 and -1 do not exist, yet they are answered with the same type as the three real ones.
  for (int slot : {0, 1, 2, 5, -1}) {
    TList<OTYPE> types;
    f.SubPlugType(slot, types);
    ASSERT_EQ(types.Count(), 1);
    EXPECT_EQ(types.Get(0), OTYPE_NOISE);
  }
  // The qualified name bypasses the virtual call and reaches the base class's own answer; the
  // concrete classes return their own names.
  EXPECT_EQ(f.DistortFrac::ClassName(), "Bonus Bogus Message");
}

}  // namespace
