/*
 * Checks the 3D and 4D monofractal functions against sums worked out in the tests and against
 * fixed numbers. A recording basis notes each position it is asked for, so a test can check how
 * many octaves ran and where, as well as the result. Some tests set the basis and octave count by
 * hand and call the kernel; others call Eval, which works out the count from sample spacing, scale
 * and detail. Changed roughness or lacunarity reaches the weight table through Update, not through
 * Set alone. The later tests build version-1 records and object streams by hand to check loading,
 * damage handling and round trips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "Core.h"
#include "Electrician.h"
#include "F3Monofractal.h"
#include "F3MonofractalPlug.h"
#include "F4Monofractal.h"
#include "F4MonofractalPlug.h"
#include "ObjectStream.h"
#include "SParam.h"
#include "TestBases.h"

namespace {

// About 2.21828, the expected default of parameter 6. Both the octave positions and the default
// weights are powers of it.
const double kLac = std::exp(1.0) - 0.5;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A 3D monofractal on a recording basis, evaluated at position (1, 2, 3).
struct Mono3 {
  F3Monofractal f;
  RecordingNoise noise;
  FunContext ctx;
  Mono3() {
    f.SetSubPlug(0, &noise);
    f.params[0]->Set(Vec3d(1, 2, 3), nullptr);
  }
  // noise is declared after f and so is destroyed before it. Emptying the slot first leaves f with
  // no pointer to a dead basis.
  ~Mono3() { f.SetSubPlug(0, nullptr); }
  // Sets the parameter without calling Update, so a roughness or lacunarity given this way does
  // not reach the weight table.
  void SetDouble(int i, double v) { f.params[i]->Set(v, nullptr); }
};

// The sum that the octave rule gives, computed here from the weights.
double ExpectedSum(const Vec3d &p0, double n, double lac, const double *w) {
  Vec3d p = p0;
  double r = 0;
  int i = 0;
  // i is compared with a fractional n, so n = 2.5 runs i = 0, 1 and 2 at full weight. On exit, i
  // and p already stand at the next octave, which the remainder below uses.
  for (; i < n; ++i) {
    r += PlaneValue(p) * w[i];
    p = p * lac;
  }
  // The remainder of n = 2.5 adds half of w[3] at p * lac^3. A whole n adds nothing, which also
  // means that n = 64 does not read past the 64 weights.
  double f = n - std::trunc(n);
  if (f != 0) r += PlaneValue(p) * f * w[i];
  return r;
}

TEST(Monofractal, NewObjectIdentityAndSlot) {
  F3Monofractal f3;
  F4Monofractal f4;
  EXPECT_EQ(f3.UniqueID(), 0x80003u);
  EXPECT_EQ(f4.UniqueID(), 0x80004u);
  EXPECT_EQ(f3.ClassName(), "Monofractal 3D");
  EXPECT_EQ(f4.ClassName(), "Monofractal 4D");
  EXPECT_EQ(f3.name, "Monofractal 3D");
  EXPECT_EQ(f4.name, "Monofractal 4D");
  // The casts give both objects one common pointer type, which the braced list needs.
  for (Monofractal *m : {static_cast<Monofractal *>(&f3), static_cast<Monofractal *>(&f4)}) {
    EXPECT_EQ(m->ParamVersion(), 2);
    EXPECT_EQ(m->ObjectType(), OTYPE_FUNCTION);
    EXPECT_EQ(m->Category(), "Fractals");
    ASSERT_EQ(m->numSubPlugs, 1);
    EXPECT_EQ(m->subPlugNames[0], "Basis Function");
    EXPECT_EQ(m->GetSubPlug(0), nullptr);
    EXPECT_EQ(m->basis, nullptr);
  }
}

TEST(Monofractal, ParameterTable) {
  // Expected state of one parameter in both classes. The vector parameters differ in name and type
  // between 3D and 4D; the scalar ones are the same in both.
  struct Row {
    int index;
    const char *name3;
    const char *name4;
    PTYPE type3, type4;
    double value;  // every component
    int flag;
  };
  const Row rows[] = {
      {0, "Monofractal 3D position", "Monofractal 4D position", PTYPE_VEC3D, PTYPE_VEC4D, 0.0, 1},
      {1, "Monofractal 3D pos scale", "Monofractal 4D pos scale", PTYPE_VEC3D, PTYPE_VEC4D, 1.0, 1},
      {2, "Monofractal 3D pos offset", "Monofractal 4D pos offset", PTYPE_VEC3D, PTYPE_VEC4D, 0.0, 1},
      {3, "Monofractal result scale", "Monofractal result scale", PTYPE_DOUBLE, PTYPE_DOUBLE, 1.0, 1},
      {4, "Monofractal roughness", "Monofractal roughness", PTYPE_DOUBLE, PTYPE_DOUBLE, 0.5, 1},
      {5, "Monofractal detail", "Monofractal detail", PTYPE_DOUBLE, PTYPE_DOUBLE, 0.0, 1},
      {6, "Monofractal lacunarity", "Monofractal lacunarity", PTYPE_DOUBLE, PTYPE_DOUBLE, kLac, 0},
  };
  F3Monofractal f3;
  F4Monofractal f4;
  ASSERT_EQ(f3.numParams, 7);
  ASSERT_EQ(f4.numParams, 7);
  for (const Row &r : rows) {
    SCOPED_TRACE(r.index);
    Param *p3 = f3.params[r.index], *p4 = f4.params[r.index];
    EXPECT_EQ(p3->name, r.name3);
    EXPECT_EQ(p4->name, r.name4);
    EXPECT_EQ(p3->Type(), r.type3);
    EXPECT_EQ(p4->Type(), r.type4);
    EXPECT_EQ(p3->aux9, r.flag);
    EXPECT_EQ(p4->aux9, r.flag);
    // A 3D vector widens with w = 0, while a double fills all four components. Position scale 1
    // thus reads as (1, 1, 1, 0) here and as (1, 1, 1, 1) in the 4D object, and the result scale
    // reads as (1, 1, 1, 1) in both.
    EXPECT_EQ(p3->GetBaseVec4d(), (r.type3 == PTYPE_DOUBLE ? Vec4d(r.value, r.value, r.value, r.value)
                                                           : Vec4d(r.value, r.value, r.value, 0)));
    EXPECT_EQ(p4->GetBaseVec4d(), Vec4d(r.value, r.value, r.value, r.value));
    // A new parameter holds a plain value and has no function driving it.
    EXPECT_EQ(p3->GetFunction(), nullptr);
    double mn, mx;
    p3->GetRangeDouble(mn, mx);
    EXPECT_EQ(mx, std::numeric_limits<double>::max());
  }
}

// No Update call comes first, so the constructor itself must leave a usable table. Weight i is
// lacunarity^(-i * (1.5 - roughness)); with the default roughness 0.5 the exponent is -i, which
// gives 1, 0.4508, 0.2032 and so on.
TEST(Monofractal, WeightTableFromDefaults) {
  F3Monofractal f;
  EXPECT_DOUBLE_EQ(f.lacunarity, 2.218281828459045);
  EXPECT_DOUBLE_EQ(f.logLacunarity, 0.7967329450848046);
  EXPECT_EQ(f.expArray[0], 1.0);
  EXPECT_DOUBLE_EQ(f.expArray[1], 0.4507993471211282);
  EXPECT_DOUBLE_EQ(f.expArray[2], 0.20322005136483542);
  EXPECT_DOUBLE_EQ(f.expArray[3], 0.09161146647718994);
  // Exact equality, so each weight has to match its own pow call. A table built by repeated
  // multiplication could differ in the last bits.
  for (int i = 1; i < 64; ++i) EXPECT_EQ(f.expArray[i], std::pow(kLac, -i * 1.0)) << i;
}

TEST(Monofractal, UpdateRebuildsOnlyForRoughnessAndLacunarity) {
  struct Case {
    int index;
    bool rebuilds;
  };
  // Both parameters are changed before each Update. Index 4 or 6 must pick up both new values,
  // whichever of the two it names, and the other indices must leave the old table in place.
  const Case cases[] = {{-1, false}, {0, false}, {3, false}, {5, false}, {4, true}, {6, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.index);
    F3Monofractal f;
    f.params[4]->Set(1.0, nullptr);
    f.params[6]->Set(3.0, nullptr);
    f.Update(c.index, nullptr);
    if (c.rebuilds) {
      EXPECT_EQ(f.roughness, 1.0);
      EXPECT_EQ(f.lacunarity, 3.0);
      EXPECT_EQ(f.logLacunarity, std::log(3.0));
      // Roughness 1.0 leaves the exponent -(1.5 - 1.0) = -0.5, so the first weight is 1 / sqrt(3),
      // about 0.577.
      EXPECT_EQ(f.expArray[1], std::pow(3.0, -0.5));
    } else {
      EXPECT_EQ(f.roughness, 0.5);
      EXPECT_DOUBLE_EQ(f.expArray[1], 0.4507993471211282);
      EXPECT_DOUBLE_EQ(f.logLacunarity, 0.7967329450848046);
    }
  }
}

TEST(Monofractal, RoughnessShapesTheWeights) {
  F3Monofractal f;
  // At 1.5 the exponent is zero for every octave, so no weight falls off. At 1.0, further down,
  // weight 1 is 2.21828^-0.5, about 0.6714.
  f.params[4]->Set(1.5, nullptr);
  f.Update(4, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(f.expArray[i], 1.0);
  f.params[4]->Set(1.0, nullptr);
  f.Update(4, nullptr);
  EXPECT_DOUBLE_EQ(f.expArray[1], 0.6714159270684068);
}

TEST(Monofractal, SubPlugTypeIsNoiseForAnySlot) {
  F3Monofractal f;
  for (int slot : {-3, 0, 1, 7}) {
    TList<OTYPE> types;
    f.SubPlugType(slot, types);
    ASSERT_EQ(types.Count(), 1);
    EXPECT_EQ(types.Get(0), OTYPE_NOISE);
  }
}

// The kernel called directly: positions and weights of each octave.
TEST(Monofractal, KernelOctavePositionsAndWeights) {
  struct Case {
    double n;
    int calls;
  };
  // A fractional count costs one more call than its rounded-down value plus one would suggest: 0.5
  // runs octave 0 in full and then half of octave 1, and 2.5 runs three full octaves and half of
  // the fourth.
  const Case cases[] = {{3.0, 3}, {2.5, 4}, {0.5, 2}, {1.0, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    Mono3 m;
    // A direct kernel call does not go through Eval, so the basis and the octave count have to be
    // set by hand.
    m.f.basis = &m.noise;
    m.f.octaves = c.n;
    const Vec3d p(1, -2, 0.5);
    // Starts at a nonzero value to show that the kernel overwrites its result instead of adding to
    // it.
    double r = 99;
    m.f.Monofractal3D(p, r);
    ASSERT_EQ(static_cast<int>(m.noise.seen3.size()), c.calls);
    for (int i = 0; i < c.calls; ++i) EXPECT_EQ(m.noise.seen3[i], p * std::pow(kLac, i)) << i;
    EXPECT_DOUBLE_EQ(r, ExpectedSum(p, c.n, kLac, m.f.expArray));
  }
  // 2.5: the last octave is half of weight 3 at p * lac^3.
  Mono3 m;
  // With a basis of 1 everywhere the result is the plain sum of the weights, here about 1 + 0.4508
  // + 0.2032 + 0.0458 = 1.6998. The 4D kernel is called on the 3D object, and it uses the same
  // weight table.
  m.noise.constant = true;
  m.noise.constantValue = 1.0;
  m.f.basis = &m.noise;
  m.f.octaves = 2.5;
  double r;
  m.f.Monofractal4D(Vec4d(1, 1, 1, 1), r);
  ASSERT_EQ(m.noise.seen4.size(), 4u);
  // Compared exactly, so the additions are grouped in octave order; another order could round
  // differently.
  EXPECT_EQ(r, ((1.0 + m.f.expArray[1]) + m.f.expArray[2]) + 0.5 * m.f.expArray[3]);
}

TEST(Monofractal, KernelNaNCountGivesNaN) {
  Mono3 m;
  m.f.basis = &m.noise;
  // As in ExpectedSum, i < NaN is false, so no full octave runs, but a NaN fraction differs from 0
  // and the remainder is evaluated once. That explains one call and a NaN result.
  m.f.octaves = kNaN;
  double r = 0;
  m.f.Monofractal3D(Vec3d(1, 1, 1), r);
  EXPECT_TRUE(std::isnan(r));
  EXPECT_EQ(m.noise.seen3.size(), 1u);
}

// Counts past the table run its 64 whole octaves and stop.
TEST(Monofractal, KernelCountIsBoundedAtTheTable) {
  struct Case {
    double n;
    size_t calls;
    double sum;
  };
  // 62.5 runs 63 full octaves and half of weight 63, giving 63.5 in 64 calls. 63.5 already uses
  // all 64 weights as full octaves; its remainder would need a weight 64, which the table does not
  // have, so the sum stays at 64.
  const Case cases[] = {{63.0, 63, 63.0}, {62.5, 64, 63.5},  {64.0, 64, 64.0}, {63.5, 64, 64.0},
                        {64.5, 64, 64.0}, {1e300, 64, 64.0}, {kInf, 64, 64.0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    Mono3 m;
    m.noise.constant = true;
    m.noise.constantValue = 1.0;
    m.f.basis = &m.noise;
    m.f.params[4]->Set(1.5, nullptr);  // every weight 1: the sum counts the octaves
    m.f.Update(4, nullptr);
    // Set after Update, which would otherwise read the lacunarity parameter again. A step of 1
    // keeps the position from growing over the 64 octaves.
    m.f.lacunarity = 1.0;
    m.f.octaves = c.n;
    double r;
    m.f.Monofractal3D(Vec3d(1, 1, 1), r);
    EXPECT_EQ(m.noise.seen3.size(), c.calls);
    EXPECT_EQ(r, c.sum);
  }
}

TEST(F3Monofractal, OctaveCountFromSampleSpacing) {
  struct Case {
    double dP;
    double expected;  // NaN: the result is NaN; 0: nothing evaluated
    size_t calls;
  };
  // With scale 1 and detail 0 the count is -log(dP) / log(lacunarity). For dP = 0.5 that is 0.6931
  // / 0.7967, about 0.87: one full octave and 0.87 of the next, so two calls.
  const double n05 = -std::log(0.5) / std::log(kLac);
  // A spacing of 1 or more gives a count of zero or less, and nothing runs. Spacing 0 gives an
  // infinite count and 1e-300 one of about 867, both held to 64 octaves. The logarithm of NaN or
  // of a negative spacing is NaN, which costs one call.
  const Case cases[] = {{0.5, n05, 2},      {1.0, 0.0, 0},   {2.0, 0.0, 0},  {0.0, 64.0, 64},
                        {1e-300, 64.0, 64}, {kNaN, kNaN, 1}, {-1.0, kNaN, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dP);
    Mono3 m;
    m.ctx.dP = c.dP;
    double out = 1234;
    m.f.Eval(out, &m.ctx);
    EXPECT_EQ(m.noise.seen3.size(), c.calls);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(out));
    } else if (c.calls == 0) {
      EXPECT_EQ(out, 0.0);
    } else {
      // For the bounded cases only the sum and the calls are checked, not the value left in
      // octaves.
      if (c.expected < 64.0) {
        EXPECT_EQ(m.f.octaves, c.expected);
      }
      EXPECT_DOUBLE_EQ(out, ExpectedSum(Vec3d(1, 2, 3), c.expected, kLac, m.f.expArray));
    }
  }
  EXPECT_NEAR(n05, 0.86999, 1e-5);
}

// A lacunarity at or below 1, or a zero scale, ends without looping forever.
TEST(F3Monofractal, ExtremeParametersStayBounded) {
  struct Case {
    double lacunarity;
    Vec3d scale;
    double detail;
    size_t maxCalls;
  };
  // With dP = 0.01, lacunarity 1 divides by log 1 = 0 and gives an infinite count, held to 64.
  // Lacunarity 0.5 has a negative logarithm, so the count is about -6.6 and nothing may run. A
  // negative lacunarity gives a NaN count. A zero scale component or a huge detail also pushes the
  // count to the limit.
  const Case cases[] = {{1.0, {1, 1, 1}, 0, 64},     {0.5, {1, 1, 1}, 0, 0},     {-2.0, {1, 1, 1}, 0, 1},
                        {0.0, {1, 1, 1}, 0, 1},      {kLac, {0, 1, 1}, 0, 64},   {kLac, {1, 1, 1}, 1e308, 64},
                        {kLac, {1, 1, 1}, kInf, 64}, {kLac, {1, 1, 1}, kNaN, 1}, {kInf, {1, 1, 1}, 0, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lacunarity);
    Mono3 m;
    m.f.params[6]->Set(c.lacunarity, nullptr);
    // Needed before Eval, because the octave count uses the logarithm that Update stores, not the
    // parameter itself.
    m.f.Update(6, nullptr);
    m.f.params[1]->Set(c.scale, nullptr);
    m.SetDouble(5, c.detail);
    m.ctx.dP = 0.01;
    double out;
    m.f.Eval(out, &m.ctx);
    // maxCalls is a ceiling rather than an exact count.
    EXPECT_LE(m.noise.seen3.size(), c.maxCalls);
    int asInt = 7;
    m.f.Eval(asInt, &m.ctx);  // never an undefined conversion
    // Converting NaN to int is undefined in C++, so the int form has to give 0 in that case.
    if (std::isnan(out)) {
      EXPECT_EQ(asInt, 0);
    }
  }
}

TEST(F3Monofractal, ScaleMapsThePositionAndSmallestSetsTheCount) {
  Mono3 m;
  m.f.params[0]->Set(Vec3d(1, 1, 1), nullptr);
  m.f.params[1]->Set(Vec3d(2, 1, 0.5), nullptr);
  // The spacing is multiplied by the smallest scale: -log(0.5 * 0.5) / 0.7967 is about 1.74
  // octaves. The largest scale would give log(0.5 * 2) = 0 and no octaves at all.
  m.ctx.dP = 0.5;
  double out;
  m.f.Eval(out, &m.ctx);
  EXPECT_EQ(m.f.position, Vec3d(2, 1, 0.5));
  EXPECT_EQ(m.f.smallestScale, 0.5);
  EXPECT_EQ(m.f.octaves, -std::log(0.5 * 0.5) / m.f.logLacunarity);
  ASSERT_FALSE(m.noise.seen3.empty());
  EXPECT_EQ(m.noise.seen3[0], Vec3d(2, 1, 0.5));
}

TEST(F3Monofractal, EmptyBasisSlotGivesZeros) {
  F3Monofractal f;
  FunContext ctx;
  // Such a fine spacing would ask for about 8.7 octaves, so the zeros below come from the empty
  // slot and not from a zero count. The results start at 5 to show that they are written.
  ctx.dP = 0.001;
  double d = 5;
  Vec3d v(5, 5, 5);
  int i = 5;
  std::string s, zero;
  f.Eval(d, &ctx);
  f.Eval(v, &ctx);
  f.Eval(i, &ctx);
  f.Eval(s, &ctx);
  // The expected text comes from the converter, so the test does not depend on how a zero is
  // formatted.
  Converter::convert(0.0, zero);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(v, Vec3d(0, 0, 0));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(s, zero);
}

// Vector results shift the position cumulatively between components.
TEST(F3Monofractal, VectorComponentsUseShiftedPositions) {
  Mono3 m;
  m.ctx.dP = 0.5;
  Vec3d v;
  m.f.Eval(v, &m.ctx);
  // Read after Eval, which is what stores the count for this spacing.
  const double n = m.f.octaves;
  const double *w = m.f.expArray;
  const Vec3d p(1, 2, 3);
  EXPECT_DOUBLE_EQ(v.x, ExpectedSum(p, n, kLac, w));
  EXPECT_DOUBLE_EQ(v.y, ExpectedSum(Vec3d(1 + 3.3333, 2, 3), n, kLac, w));
  EXPECT_DOUBLE_EQ(v.z, ExpectedSum(Vec3d(1 + 3.3333, 2 + 5.5555, 3), n, kLac, w));
  // A second evaluation must match the first, so the shifts made between components may not leak
  // into the next call.
  Vec3d again;
  m.f.Eval(again, &m.ctx);
  EXPECT_EQ(again, v);
}

TEST(F4Monofractal, NineResultTypes) {
  F4Monofractal f;
  RecordingNoise noise;
  f.SetSubPlug(0, &noise);
  f.params[0]->Set(Vec4d(1, 2, 3, 4), nullptr);
  FunContext ctx;
  ctx.dP = 0.5;
  const double n = -std::log(0.5) / f.logLacunarity;
  // The octave rule in 4D. It always adds a remainder, which fits here because n is about 0.87:
  // octave 0 runs in full, and then 0.87 of weight 1 is added.
  auto sum = [&](const Vec4d &p0) {
    Vec4d p = p0;
    double r = 0;
    int i = 0;
    for (; i < n; ++i) {
      r += PlaneValue(p) * f.expArray[i];
      p = p * kLac;
    }
    return r + PlaneValue(p) * (n - std::trunc(n)) * f.expArray[i];
  };
  const double x = sum(Vec4d(1, 2, 3, 4));
  // Each shift stays in place for the components after it: x moves by 3.3333 before the second, y
  // by 5.5555 before the third and z by 6.6667 before the fourth.
  const double y = sum(Vec4d(1 + 3.3333, 2, 3, 4));
  const double z = sum(Vec4d(1 + 3.3333, 2 + 5.5555, 3, 4));
  const double w = sum(Vec4d(1 + 3.3333, 2 + 5.5555, 3 + 6.6667, 4));

  double d;
  f.Eval(d, &ctx);
  EXPECT_DOUBLE_EQ(d, x);
  Vec2d v2;
  f.Eval(v2, &ctx);
  EXPECT_DOUBLE_EQ(v2.x, x);
  EXPECT_DOUBLE_EQ(v2.y, y);
  Vec3d v3;
  f.Eval(v3, &ctx);
  EXPECT_DOUBLE_EQ(v3.z, z);
  Vec4d v4;
  f.Eval(v4, &ctx);
  EXPECT_DOUBLE_EQ(v4.x, x);
  EXPECT_DOUBLE_EQ(v4.w, w);
  // This has to follow the Vec4d evaluation directly, since back() is the last position recorded:
  // octave 1 of the fourth component.
  EXPECT_EQ(noise.seen4.back().w, 4 * kLac);  // the fourth component is never shifted
  Quaternion q;
  f.Eval(q, &ctx);
  // The quaternion and the colours take the same components as the Vec4d, so they are compared
  // with it exactly instead of with fresh sums.
  EXPECT_EQ(q, Quaternion(v4.x, v4.y, v4.z, v4.w));
  Color c;
  f.Eval(c, &ctx);
  EXPECT_EQ(c.r, v4.x);
  EXPECT_EQ(c.g, v4.y);
  EXPECT_EQ(c.b, v4.z);
  ColorA ca;
  f.Eval(ca, &ctx);
  EXPECT_EQ(ca.a, v4.w);
  std::string s, t;
  f.Eval(s, &ctx);
  Converter::convert(d, t);
  EXPECT_EQ(s, t);
  // noise is destroyed before f at the end of the test, so the slot is emptied first.
  f.SetSubPlug(0, nullptr);
}

TEST(F3Monofractal, IntResultTruncatesTowardZero) {
  Mono3 m;
  m.noise.constant = true;
  m.noise.constantValue = 1.0;
  // log(1) = 0, so the spacing adds no octaves and the detail alone sets the count. One octave of
  // value 1 at weight 1, times the result scale -2.7, gives -2.7. Rounding down would make the int
  // -3 instead of -2.
  m.ctx.dP = 1.0;
  m.SetDouble(5, 1.0);  // octave count exactly 1
  m.SetDouble(3, -2.7);
  double d;
  int i;
  m.f.Eval(d, &m.ctx);
  m.f.Eval(i, &m.ctx);
  EXPECT_EQ(d, -2.7);
  EXPECT_EQ(i, -2);
}

// A driven lacunarity steps the position while count and weights keep the table's.
TEST(F3Monofractal, LacunarityBetweenUpdatesStepsThePositionOnly) {
  Mono3 m;
  // No Update follows, so the logarithm and the weights still belong to the default lacunarity,
  // while Eval takes the position step from the parameter.
  m.SetDouble(6, 3.0);
  m.ctx.dP = 0.1;
  double out;
  m.f.Eval(out, &m.ctx);
  // About 2.89 octaves by the old logarithm; with log 3 it would be about 2.10. The second
  // recorded position shows the new step: (1, 2, 3) * 3.
  EXPECT_EQ(m.f.octaves, -std::log(0.1) / std::log(kLac));
  ASSERT_GE(m.noise.seen3.size(), 2u);
  EXPECT_EQ(m.noise.seen3[1], Vec3d(3, 6, 9));
  EXPECT_DOUBLE_EQ(out, ExpectedSum(Vec3d(1, 2, 3), m.f.octaves, 3.0, m.f.expArray));
}

// Writes the records of a version-1 parameter set: 0 to 4 and 6.
std::string Version1Records(const Vec3d &pos, const Vec3d &scale, const Vec3d &offset, double rs, double rough,
                            double lac) {
  std::ostringstream os;
  VaskOutputStream out(os);
  SParam<Vec3d>(nullptr, pos).Save(out);
  SParam<Vec3d>(nullptr, scale).Save(out);
  SParam<Vec3d>(nullptr, offset).Save(out);
  SParam<double>(nullptr, rs).Save(out);
  SParam<double>(nullptr, rough).Save(out);
  // Follows the roughness record directly. The stream holds nothing for parameter 5, so a reader
  // that expected seven records would take the lacunarity for the detail.
  SParam<double>(nullptr, lac).Save(out);
  return os.str();
}

TEST(Monofractal, Version1ParametersLoad) {
  F3Monofractal f;
  // Parameter 5 has no record in version 1. It starts with a value and a nonzero aux1 to show that
  // the load resets both instead of leaving them as they were.
  f.params[5]->Set(5.0, nullptr);
  f.params[5]->aux1 = 7;
  std::istringstream is(Version1Records({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2.0, 0.75, 3.0));
  VaskInputStream in(is);
  ASSERT_EQ(f.OldVersionParamLoad(1, in), 1);
  EXPECT_EQ(f.params[0]->GetBaseVec3d(), Vec3d(1, 2, 3));
  EXPECT_EQ(f.params[1]->GetBaseVec3d(), Vec3d(4, 5, 6));
  EXPECT_EQ(f.params[2]->GetBaseVec3d(), Vec3d(7, 8, 9));
  EXPECT_EQ(f.params[3]->GetBaseDouble(), 2.0);
  EXPECT_EQ(f.params[4]->GetBaseDouble(), 0.75);
  EXPECT_EQ(f.params[5]->GetBaseDouble(), 0.0);
  EXPECT_EQ(f.params[5]->aux1, 0u);
  EXPECT_EQ(f.params[6]->GetBaseDouble(), 3.0);
}

TEST(Monofractal, OtherVersionsReadNothing) {
  // Includes 2, the version the class itself reports. A refused version must return 0 with the
  // stream still at its start and the parameters unchanged.
  for (int version : {0, 2, 3, -1}) {
    F3Monofractal f;
    std::istringstream is(Version1Records({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2.0, 0.75, 3.0));
    VaskInputStream in(is);
    EXPECT_EQ(f.OldVersionParamLoad(version, in), 0);
    EXPECT_EQ(in.tellg(), 0);
    EXPECT_EQ(f.params[0]->GetBaseVec3d(), Vec3d(0, 0, 0));
  }
}

TEST(Monofractal, Version1EmptySlotAndDamage) {
  // An empty slot whose record says "nothing stored" is passed over.
  {
    F3Monofractal f;
    // The slot is set to null right after the delete, so that neither the load nor the destructor
    // meets a dangling pointer.
    delete f.params[2];
    f.params[2] = nullptr;
    std::ostringstream os;
    VaskOutputStream out(os);
    SParam<Vec3d>(nullptr, Vec3d(1, 2, 3)).Save(out);
    SParam<Vec3d>(nullptr, Vec3d(4, 5, 6)).Save(out);
    // The whole record is the tag and the empty type; the next record follows at once. Reading
    // more here would put the later parameters out of step.
    out << kParamRecordTag << PTYPE_EMPTY;
    SParam<double>(nullptr, 2.0).Save(out);
    SParam<double>(nullptr, 0.75).Save(out);
    SParam<double>(nullptr, 3.0).Save(out);
    std::istringstream is(os.str());
    VaskInputStream in(is);
    EXPECT_EQ(f.OldVersionParamLoad(1, in), 1);
    EXPECT_EQ(f.params[6]->GetBaseDouble(), 3.0);
  }
  // A missing parameter whose record does not begin with the tag fails the load.
  {
    F3Monofractal f;
    delete f.params[0];
    f.params[0] = nullptr;
    std::ostringstream os;
    VaskOutputStream out(os);
    // 13 stands where the record tag belongs. The load stops after those four bytes, which is why
    // the position below is 4.
    out << static_cast<uint32_t>(13) << PTYPE_VEC3D;
    std::istringstream is(os.str());
    VaskInputStream in(is);
    EXPECT_EQ(f.OldVersionParamLoad(1, in), 0);
    EXPECT_EQ(in.tellg(), 4);
  }
  // A missing parameter of a type nothing creates loses only its own record.
  {
    F3Monofractal f;
    delete f.params[0];
    f.params[0] = nullptr;
    std::istringstream is(Version1Records({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2.0, 0.75, 3.0));
    VaskInputStream in(is);
    // The load still succeeds, and parameters 1 and 6 have their values, which shows that the
    // record without a parameter was skipped at its exact length.
    EXPECT_EQ(f.OldVersionParamLoad(1, in), 1);
    EXPECT_EQ(f.params[1]->GetBaseVec3d(), Vec3d(4, 5, 6));
    EXPECT_EQ(f.params[6]->GetBaseDouble(), 3.0);
  }
  // A cut-off stream fails instead of reading past its end.
  {
    F3Monofractal f;
    std::string bytes = Version1Records({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2.0, 0.75, 3.0);
    // Half of the bytes ends the stream before all six records are complete.
    std::istringstream is(bytes.substr(0, bytes.size() / 2));
    VaskInputStream in(is);
    EXPECT_EQ(f.OldVersionParamLoad(1, in), 0);
  }
}

// A whole planet-file object of version 1, read through the registry.
TEST(Monofractal, Version1ObjectThroughTheStream) {
  Electrician reg;
  reg.Register(new F3MonofractalPlug);
  std::ostringstream body;
  VaskOutputStream b(body);
  b << static_cast<int32_t>(1) << static_cast<int32_t>(-1) << static_cast<int32_t>(0);
  std::string records = Version1Records({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2.0, 1.0, 3.0);
  b.Write(records.data(), records.size());
  // The body is built on its own first, because the object header has to state its size in bytes
  // before it.
  std::string bytes = body.str();
  std::ostringstream os;
  VaskOutputStream out(os);
  out << ObjectStream::kMagic << static_cast<uint32_t>(1) << F3Monofractal::kUniqueID << static_cast<int32_t>(1)
      << static_cast<uint32_t>(bytes.size());
  out.Write(bytes.data(), bytes.size());
  std::istringstream is(os.str());
  VaskInputStream in(is);
  FunContext ctx;
  ObjectStream::Result r = ObjectStream::Load(in, reg, &ctx);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.objects.size(), 1u);
  auto *f = dynamic_cast<F3Monofractal *>(r.objects[0]);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->params[2]->GetBaseVec3d(), Vec3d(7, 8, 9));
  EXPECT_EQ(f->params[5]->GetBaseDouble(), 0.0);
  // The load's update pass built the table from the loaded values.
  EXPECT_EQ(f->lacunarity, 3.0);
  // The loaded roughness is 1.0, so the exponent for octave 1 is -0.5.
  EXPECT_EQ(f->expArray[1], std::pow(3.0, -0.5));
  delete f;
}

// A version-1 object whose record claims more than its body holds fails
// alone; the objects around it load.
TEST(Monofractal, Version1LyingRecordFailsOnlyItsObject) {
  Electrician reg;
  reg.Register(new F3MonofractalPlug);
  // Builds one complete object and, when lieAt is not 0, overwrites four bytes of its records with
  // lie. Zero means no change, so the first byte cannot be targeted this way.
  auto object = [](double lacunarity, size_t lieAt, uint32_t lie) {
    std::ostringstream body;
    VaskOutputStream b(body);
    b << static_cast<int32_t>(1) << static_cast<int32_t>(-1) << static_cast<int32_t>(0);
    std::string records = Version1Records({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2.0, 1.0, lacunarity);
    // Writes the lowest byte first: 0xFFFFFF00 becomes 00 FF FF FF in the stream.
    for (int i = 0; lieAt && i < 4; ++i) records[lieAt + i] = static_cast<char>(lie >> (8 * i));
    b.Write(records.data(), records.size());
    std::ostringstream os;
    VaskOutputStream out(os);
    // The object's size field stays true even when a record inside lies, so the start of the next
    // object can still be found.
    out << F3Monofractal::kUniqueID << static_cast<int32_t>(1) << static_cast<uint32_t>(body.str().size());
    out.Write(body.str().data(), body.str().size());
    return os.str();
  };
  // Record 0 (a Vec3d) starts at 0: its data length at 8, its key count at 12.
  struct Case {
    const char *what;
    size_t at;
    uint32_t value;
  };
  for (Case c : {Case{"record length", 8, 0xFFFFFF00u}, Case{"key count", 12, 0x7FFFFFFFu},
                 Case{"key count within the length", 12, 2u}}) {
    std::ostringstream os;
    VaskOutputStream out(os);
    out << ObjectStream::kMagic << static_cast<uint32_t>(3);
    // The damaged object sits between two good ones. Each has its own lacunarity, so the checks
    // below can tell which object ended up in which place.
    std::string all = os.str() + object(3.0, 0, 0) + object(2.5, c.at, c.value) + object(2.0, 0, 0);
    std::istringstream is(all);
    VaskInputStream in(is);
    FunContext ctx;
    ObjectStream::Result r = ObjectStream::Load(in, reg, &ctx);
    // The failed object keeps its place as a null entry, so there are still three results and the
    // third object stays at index 2.
    ASSERT_EQ(r.objects.size(), 3u) << c.what;
    EXPECT_EQ(r.objects[1], nullptr) << c.what;
    EXPECT_FALSE(r.problems.empty()) << c.what;
    auto *a = dynamic_cast<F3Monofractal *>(r.objects[0]);
    auto *b = dynamic_cast<F3Monofractal *>(r.objects[2]);
    ASSERT_TRUE(a && b) << c.what;
    EXPECT_EQ(a->lacunarity, 3.0) << c.what;
    EXPECT_EQ(b->lacunarity, 2.0) << c.what;
    // One entry is null here; deleting a null pointer does nothing.
    for (Plugged *p : r.objects) delete p;
  }
}

TEST(Monofractal, RoundTripThroughObjectStream) {
  Electrician reg;
  reg.Register(new F3MonofractalPlug);
  reg.Register(new F4MonofractalPlug);
  // f3 refers to a basis, and the load needs a factory for that type as well.
  reg.Register(new RecordingNoisePlug);
  F3Monofractal f3;
  F4Monofractal f4;
  RecordingNoise noise;
  f3.SetSubPlug(0, &noise);
  f3.params[0]->Set(Vec3d(1, 2, 3), nullptr);
  f3.params[4]->Set(0.8, nullptr);
  f3.params[5]->Set(1.25, nullptr);
  f4.params[1]->Set(Vec4d(2, 3, 4, 5), nullptr);
  f4.params[6]->Set(2.5, nullptr);
  std::ostringstream os;
  VaskOutputStream out(os);
  ASSERT_TRUE(ObjectStream::Save(out, {&f3, &f4}));
  std::istringstream is(os.str());
  VaskInputStream in(is);
  FunContext ctx;
  ObjectStream::Result r = ObjectStream::Load(in, reg, &ctx);
  ASSERT_TRUE(r.ok);
  // Two objects were passed to Save, but the basis that f3 uses is stored along with them, which
  // makes three.
  ASSERT_EQ(r.objects.size(), 3u);
  F3Monofractal *g3 = nullptr;
  F4Monofractal *g4 = nullptr;
  // Found by type, so the test does not depend on the order in which the stream returns them.
  for (Plugged *p : r.objects) {
    if (auto *a = dynamic_cast<F3Monofractal *>(p)) g3 = a;
    if (auto *b = dynamic_cast<F4Monofractal *>(p)) g4 = b;
  }
  ASSERT_NE(g3, nullptr);
  ASSERT_NE(g4, nullptr);
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(g3->params[i]->IsIdentical(f3.params[i])) << i;
    EXPECT_TRUE(g4->params[i]->IsIdentical(f4.params[i])) << i;
    EXPECT_EQ(g3->params[i]->name, f3.params[i]->name);
  }
  EXPECT_NE(dynamic_cast<RecordingNoise *>(g3->GetSubPlug(0)), nullptr);
  EXPECT_EQ(g4->lacunarity, 2.5);
  EXPECT_EQ(g3->roughness, 0.8);
  ctx.dP = 0.01;
  // f3 had its roughness set without an Update and still holds the default weights, while the load
  // has already built the table of g3. Without this call the two results would differ.
  f3.Update(4, &ctx);
  double a, b;
  f3.Eval(a, &ctx);
  g3->Eval(b, &ctx);
  EXPECT_EQ(a, b);
  // noise is a local object that goes away before f3, so it is taken out of the slot first.
  f3.SetSubPlug(0, nullptr);
  for (Plugged *p : r.objects) delete p;
}

TEST(MonofractalPlugs, FactoriesAreHidden) {
  F3MonofractalPlug p3;
  F4MonofractalPlug p4;
  EXPECT_EQ(p3.UniqueID(), 0x80003u);
  EXPECT_EQ(p4.UniqueID(), 0x80004u);
  EXPECT_EQ(p3.Hidden(), 1);
  EXPECT_EQ(p4.Hidden(), 1);
  EXPECT_EQ(p3.Type(), OTYPE_FUNCTION);
  for (Plugin *p : {static_cast<Plugin *>(&p3), static_cast<Plugin *>(&p4)}) {
    Plugged *o = p->Create();
    // Both objects are kept alive until the end of the loop body, so the different addresses show
    // that Create makes a new object, with its own parameters, on each call.
    Plugged *o2 = p->Create();
    EXPECT_NE(o, o2);
    EXPECT_EQ(o->UniqueID(), p->UniqueID());
    EXPECT_EQ(o->ClassName(), p->Description());
    EXPECT_EQ(o->ObjectType(), OTYPE_FUNCTION);
    EXPECT_NE(static_cast<ParamObj *>(o)->params[0], static_cast<ParamObj *>(o2)->params[0]);
    delete o;
    delete o2;
  }
}

}  // namespace
