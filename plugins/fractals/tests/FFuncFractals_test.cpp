/*
 * Pins down three fractal functions by evaluating them and comparing the result, the basis reads
 * and the context left behind with recurrences written out again here. Most tests go through one
 * rig, whose lacunarity of 4 lets a sample spacing stand for an exact octave count, with either a
 * recording generator or a plain constant as the basis. Parameters take effect in two ways:
 * position, result scale and basis are read at evaluation, while roughness and lacunarity reach
 * the weight table only through Update with their own index. Generators and leaves are locals
 * hooked into parameters by pointer, so each has to be unhooked before it is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "Electrician.h"
#include "FFuncHeteroFrac.h"
#include "FFuncHeteroFracPlug.h"
#include "FFuncMonoFrac.h"
#include "FFuncMonoFracPlug.h"
#include "FFuncMultiFrac.h"
#include "FFuncMultiFracPlug.h"
#include "FSamplePosition.h"
#include "ObjectStream.h"
#include "SParam.h"
#include "TestBases.h"

namespace {

// The lacunarity of an untouched fractal, about 2.218. It is written as the same expression
// throughout so that exact comparisons hold.
const double kLac = std::exp(1.0) - 0.5;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The position offset of an untouched fractal. With the default position of 0 and scale of 1 it is
// also the first octave's point.
const Vec3d kOffset(std::sqrt(13.0), std::sqrt(19.0), std::sqrt(23.0));
const Vec3d kPosition(0.5, -1.0, 2.0);

// A fractal with lacunarity 4 on a recording generator: a sample spacing of
// 2^-k gives exactly k / 2 octaves.
template <class F>
struct Rig {
  F f;
  PointGenerator gen;
  FunContext ctx;
  Vec3d p;  // the first octave's point
  explicit Rig(bool driven = true) {
    // Set alone leaves the weight table as it was; the Update that follows rebuilds it for
    // lacunarity 4. The position below needs no Update because it is read at each evaluation.
    f.params[f.LacunarityIndex()]->Set(4.0, nullptr);
    f.Update(f.LacunarityIndex(), nullptr);
    f.params[0]->Set(kPosition, nullptr);
    if (driven) f.params[f.BasisIndex()]->SetFunction(&gen);
    // The position scale keeps its default of 1, so mapping the position only adds the offset.
    p = kPosition + kOffset;
  }
  // Members are destroyed in reverse order, gen before f, so without this f would be left holding
  // a pointer to a destroyed generator.
  ~Rig() { f.params[f.BasisIndex()]->SetFunction(nullptr); }
  // Sets the spacing for n octaves (n a multiple of 0.5) and checks it.
  void Octaves(double n) {
    // The count is -log(dP) / log(4), so dP has to be 4^-n = 2^(-2n). For n = 2.5 that is 2^-5 =
    // 0.03125. A multiple of 0.5 makes the exponent whole and the spacing an exact power of two.
    ctx.dP = std::pow(2.0, -2 * n);
    // Compared exactly, since an error in the last bit would turn a whole count into one with a
    // tiny partial octave and so an extra read. A failed assertion returns from this helper only;
    // the calling test carries on.
    ASSERT_EQ(-std::log(ctx.dP) / std::log(4.0), n);
  }
  // Meant for rigs built with false, where no generator drives the basis.
  void Constant(double b) { f.params[f.BasisIndex()]->Set(b, nullptr); }
  double Eval() {
    double v;
    f.Eval(v, &ctx);
    return v;
  }
  // Points into the fractal's live table, so values read through it change with a later Update.
  const double *w() const { return f.expArray; }
};

TEST(FFuncFractals, Identity) {
  struct Row {
    std::unique_ptr<FFuncFractal> f;
    std::unique_ptr<Plugin> plug;
    uint32_t id;
    const char *name;
    int numParams;
  };
  Row rows[] = {
      {std::make_unique<FFuncMonoFrac>(), std::make_unique<FFuncMonoFracPlug>(), 0x90001, "Function Monofractal", 7},
      {std::make_unique<FFuncHeteroFrac>(), std::make_unique<FFuncHeteroFracPlug>(), 0x90002, "Function Heterofractal",
       8},
      {std::make_unique<FFuncMultiFrac>(), std::make_unique<FFuncMultiFracPlug>(), 0x90003, "Function Multifractal",
       9}};
  for (Row &r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.f->UniqueID(), r.id);
    EXPECT_EQ(r.f->ClassName(), r.name);
    EXPECT_EQ(r.f->name, r.name);
    EXPECT_EQ(r.f->Category(), "Fractals");
    EXPECT_EQ(r.f->ObjectType(), OTYPE_FUNCTION);
    EXPECT_EQ(r.f->numParams, r.numParams);
    EXPECT_EQ(r.f->numSubPlugs, 0);
    EXPECT_EQ(r.plug->UniqueID(), r.id);
    EXPECT_EQ(r.plug->Description(), r.name);
    EXPECT_EQ(r.plug->Type(), OTYPE_FUNCTION);
    EXPECT_EQ(r.plug->Hidden(), 0);
    std::unique_ptr<Plugged> a(r.plug->Create()), b(r.plug->Create());
    EXPECT_EQ(a->UniqueID(), r.id);
    EXPECT_EQ(a->ClassName(), r.name);
    // Two objects from one plug must not share parameters, or setting one would change the other.
    EXPECT_NE(static_cast<ParamObj *>(a.get())->params[0], static_cast<ParamObj *>(b.get())->params[0]);
  }
}

// One expected parameter; its place in the list is the parameter index that the other tests use as
// a bare number.
struct ParamRow {
  const char *name;
  bool vector;
  Vec3d value;  // a double's value is in x
  // Compared with aux9. In the three tables below only the lacunarity has 0.
  int flag;
};

void CheckParams(FFuncFractal &f, const std::vector<ParamRow> &rows) {
  // Stops here on a mismatch, so the loop below cannot index past the parameters.
  ASSERT_EQ(f.numParams, static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    Param *p = f.params[i];
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, rows[i].name);
    EXPECT_EQ(p->Type(), rows[i].vector ? PTYPE_VEC3D : PTYPE_DOUBLE);
    EXPECT_EQ(p->aux9, rows[i].flag);
    EXPECT_EQ(p->GetFunction(), nullptr);
    if (rows[i].vector) {
      EXPECT_EQ(p->GetBaseVec3d(), rows[i].value);
    } else {
      EXPECT_EQ(p->GetBaseDouble(), rows[i].value.x);
    }
    double mn, mx;
    p->GetRangeDouble(mn, mx);
    // The lowest double means the range sets no lower limit. The upper end is not checked.
    EXPECT_EQ(mn, -std::numeric_limits<double>::max());
  }
}

TEST(FFuncFractals, ParameterTables) {
  const Vec3d zero(0, 0, 0), one(1, 1, 1);
  auto d = [](double v) { return Vec3d(v, 0, 0); };
  FFuncMonoFrac mono;
  CheckParams(mono, {{"Monofractal position", true, zero, 1},
                     {"Monofractal pos scale", true, one, 1},
                     {"Monofractal pos offset", true, kOffset, 1},
                     {"Monofractal result scale", false, d(1.0), 1},
                     {"Monofractal roughness", false, d(1.0), 1},
                     {"Monofractal lacunarity", false, d(kLac), 0},
                     {"Monofractal Basis", false, d(0.0), 1}});
  FFuncHeteroFrac hetero;
  CheckParams(hetero, {{"Heterofractal position", true, zero, 1},
                       {"Heterofractal pos scale", true, one, 1},
                       {"Heterofractal pos offset", true, kOffset, 1},
                       {"Heterofractal result scale", false, d(1.0), 1},
                       {"Heterofractal roughness", false, d(1.0), 1},
                       {"Heterofractal Sea Level", false, d(0.5), 1},
                       {"Heterofractal lacunarity", false, d(kLac), 0},
                       {"Heterofractal Basis", false, d(0.0), 1}});
  FFuncMultiFrac multi;
  CheckParams(multi, {{"Multifractal position", true, zero, 1},
                      {"Multifractal pos scale", true, one, 1},
                      {"Multifractal pos offset", true, kOffset, 1},
                      {"Multifractal result scale", false, d(1.0), 1},
                      {"Multifractal roughness", false, d(1.0), 1},
                      {"Multifractal offset", false, d(0.5), 1},
                      {"Multifractal mr_gain", false, d(0.7), 1},
                      {"Multifractal lacunarity", false, d(kLac), 0},
                      {"Multifractal Basis", false, d(0.0), 1}});
}

TEST(FFuncFractals, WeightTablesAndUpdate) {
  struct Row {
    std::unique_ptr<FFuncFractal> f;
    // The weight of octave i is lacunarity^(-i * (constant - roughness)). With the default
    // roughness of 1, a constant of 2 gives lacunarity^-i and a constant of 1 gives 1 for every
    // octave.
    double constant;
    int lacIndex;
    // Indexes whose Update has to leave the table alone, -1 among them.
    std::vector<int> otherIndexes;
  };
  Row rows[] = {{std::make_unique<FFuncMonoFrac>(), 2.0, 5, {-1, 0, 3, 6}},
                {std::make_unique<FFuncHeteroFrac>(), 2.0, 6, {-1, 3, 5, 7}},
                {std::make_unique<FFuncMultiFrac>(), 1.0, 7, {-1, 3, 5, 6, 8}}};
  for (Row &r : rows) {
    SCOPED_TRACE(r.f->ClassName());
    FFuncFractal &f = *r.f;
    ASSERT_EQ(f.LacunarityIndex(), r.lacIndex);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(f.expArray[i], i ? std::pow(kLac, -i * (r.constant - 1.0)) : 1.0);
    // Both parameters change here without an Update, so the table is stale until Update(4) below.
    f.params[4]->Set(0.25, nullptr);
    f.params[r.lacIndex]->Set(3.0, nullptr);
    for (int index : r.otherIndexes) {
      f.Update(index, nullptr);
      EXPECT_EQ(f.expArray[5], std::pow(kLac, -5 * (r.constant - 1.0))) << index;
    }
    // The roughness index alone is enough to bring in the new lacunarity as well: the rebuild
    // reads both parameters. Weight 1 becomes 3^-1.75 for constant 2 and 3^-0.75 for constant 1.
    f.Update(4, nullptr);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(f.expArray[i], std::pow(3.0, -i * (r.constant - 0.25))) << i;
    f.params[r.lacIndex]->Set(5.0, nullptr);
    f.Update(r.lacIndex, nullptr);
    EXPECT_EQ(f.lacunarity, 5.0);
    EXPECT_EQ(f.expArray[2], std::pow(5.0, -2 * (r.constant - 0.25)));
  }
  FFuncMultiFrac multi;
  for (int i = 0; i < 64; ++i) EXPECT_EQ(multi.expArray[i], 1.0);
}

// The monofractal's sum from its recurrence, at the rig's points.
double MonoExpected(const Vec3d &p0, double n, const double *w) {
  Vec3d p = p0;
  double sum = 0;
  int i = 0;
  // The int index is compared with the fractional count, so a count of 2.5 takes octaves 0, 1 and
  // 2 in full. The partial octave then comes at i = 3 with share 0.5, which makes four reads
  // rather than three.
  for (; i < n; ++i, p = p * 4.0) sum += PlaneValue(p) * w[i];
  double f = n - std::trunc(n);
  // Whole counts skip this term, and with it one basis read.
  if (f != 0) sum += f * PlaneValue(p) * w[i];
  return sum;
}

TEST(FFuncMonoFrac, OctavesReadTheBasisAtMovedPoints) {
  struct Case {
    double n;
    size_t reads;
    int lastPower;  // the last point is p * 4^lastPower
  };
  // Reads are the count rounded up, plus one more if it has a fraction: 3.5 gives 4 + 1 = 5, 0.5
  // gives 1 + 1 = 2, and 3.0 gives 3. The last power is one less than the reads.
  const Case cases[] = {{3.5, 5, 4}, {3.0, 3, 2}, {0.5, 2, 1}, {1.0, 1, 0}, {2.0, 2, 1}, {2.5, 4, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    Rig<FFuncMonoFrac> r;
    r.f.params[3]->Set(1.5, nullptr);
    r.Octaves(c.n);
    double out = r.Eval();
    ASSERT_EQ(r.gen.calls.size(), c.reads);
    for (size_t i = 0; i < c.reads; ++i) {
      // Exact equality is possible because multiplying by 4 only changes a double's exponent, so
      // repeated steps and a single power give the same bits.
      EXPECT_EQ(r.gen.calls[i].basisPoint, r.p * std::pow(4.0, static_cast<double>(i))) << i;
      EXPECT_EQ(r.gen.calls[i].basisPointSet, 1);
    }
    // Compared with a small tolerance, because the order of the factors may round differently from
    // the recurrence here.
    EXPECT_DOUBLE_EQ(out, MonoExpected(r.p, c.n, r.w()) * 1.5);
    // The last octave's point stays in the context; it is the cleared flag below that makes it
    // count no longer.
    EXPECT_EQ(r.ctx.basisPoint, r.p * std::pow(4.0, c.lastPower));
    EXPECT_EQ(r.ctx.basisPointSet, 0);  // the caller's nodes see the position again
  }
  // 3.5: the fifth read enters with half of weight 4.
  Rig<FFuncMonoFrac> r(false);
  r.Constant(1.0);
  r.Octaves(3.5);
  const double *w = r.w();
  // Each term is a power of two, so the sum is exact: 1 + 1/4 + 1/16 + 1/64 + 0.5/256 =
  // 1.330078125.
  EXPECT_EQ(r.Eval(), w[0] + w[1] + w[2] + w[3] + 0.5 * 1.0 * w[4]);
}

TEST(FFuncMonoFrac, NoOctavesLeaveTheContextAlone) {
  // Spacings of 1 and more give counts of 0, -0.5 and about -15. The plain recurrence would take a
  // partial octave for -0.5, whose fraction is not 0, so counts up to 0 have to return before it.
  for (double dP : {1.0, 2.0, 1e9}) {
    Rig<FFuncMonoFrac> r;
    r.ctx.dP = dP;
    // Marker values: an evaluation that began its octaves would move this point and leave the flag
    // at 0.
    r.ctx.basisPoint = Vec3d(7, 8, 9);
    r.ctx.basisPointSet = 1;
    r.f.params[3]->Set(5.0, nullptr);
    EXPECT_EQ(r.Eval(), 0.0);
    EXPECT_TRUE(r.gen.calls.empty());
    EXPECT_EQ(r.ctx.basisPoint, Vec3d(7, 8, 9));
    EXPECT_EQ(r.ctx.basisPointSet, 1);
  }
}

TEST(FFuncMonoFrac, DefaultsGiveZero) {
  FFuncMonoFrac f;
  for (double dP : {0.5, 0.01, 1e-6}) {
    FunContext ctx;
    ctx.dP = dP;
    ctx.point = Vec3d(dP, 2, 3);
    // Starts away from 0, so an Eval that wrote nothing would fail.
    double v = 1;
    f.Eval(v, &ctx);
    EXPECT_EQ(v, 0.0);
  }
}

TEST(FFuncMonoFrac, ConstantBasisUsesTheTablesLacunarity) {
  Rig<FFuncMonoFrac> r(false);
  r.Constant(1.0);
  r.f.params[3]->Set(3.0, nullptr);
  r.Octaves(2.0);
  // Roughness 1 gives weight 4^-1 to the second octave, hence 1.25 * 3 = 3.75.
  EXPECT_EQ(r.Eval(), (1.0 + 1.0 / 4.0) * 3.0);
  // A roughness change counts only after Update(4).
  r.f.params[4]->Set(0.5, nullptr);
  r.f.Update(-1, nullptr);
  r.f.Update(3, nullptr);
  EXPECT_EQ(r.Eval(), (1.0 + 1.0 / 4.0) * 3.0);
  r.f.Update(4, nullptr);
  // Roughness 0.5 makes the second weight 4^-(2 - 0.5) = 1/8, so the result falls to 1.125 * 3 =
  // 3.375.
  EXPECT_EQ(r.Eval(), (1.0 + std::pow(4.0, -1.5)) * 3.0);
}

// The nine results all come from the double one.
TEST(FFuncFractals, NineResultTypes) {
  std::unique_ptr<FFuncFractal> fs[] = {std::make_unique<FFuncMonoFrac>(), std::make_unique<FFuncHeteroFrac>(),
                                        std::make_unique<FFuncMultiFrac>()};
  for (auto &f : fs) {
    SCOPED_TRACE(f->ClassName());
    FunContext ctx;
    ctx.dP = 0.01;
    f->params[f->BasisIndex()]->Set(-0.3, nullptr);
    f->params[3]->Set(2.0, nullptr);
    double v;
    f->Eval(v, &ctx);
    // With a value of 0 most comparisons below would also pass for results that were never derived
    // from it.
    ASSERT_NE(v, 0.0);
    int i;
    Vec2d v2;
    Vec3d v3;
    Vec4d v4;
    Quaternion q;
    Color c;
    ColorA ca;
    std::string s, t;
    f->Eval(i, &ctx);
    f->Eval(v2, &ctx);
    f->Eval(v3, &ctx);
    f->Eval(v4, &ctx);
    f->Eval(q, &ctx);
    f->Eval(c, &ctx);
    f->Eval(ca, &ctx);
    f->Eval(s, &ctx);
    Converter::convert(v, t);
    EXPECT_EQ(i, static_cast<int>(std::trunc(v)));
    EXPECT_EQ(v2, Vec2d(v, v));
    EXPECT_EQ(v3, Vec3d(v, v, v));
    EXPECT_EQ(v4, Vec4d(v, v, v, v));
    // The number goes to the last component only, unlike the vectors, which repeat it.
    EXPECT_EQ(q, Quaternion(0, 0, 0, v));
    EXPECT_EQ(c.r, v);
    EXPECT_EQ(c.g, v);
    EXPECT_EQ(c.b, v);
    EXPECT_EQ(ca.r, v);
    // Alpha is fixed at 1 and does not follow the value.
    EXPECT_EQ(ca.a, 1.0);
    EXPECT_EQ(s, t);
  }
}

TEST(FFuncMonoFrac, IntOfMinusTwoPointSevenIsMinusTwo) {
  Rig<FFuncMonoFrac> r(false);
  r.Constant(-2.7);
  r.Octaves(1.0);
  int i = 0;
  r.f.Eval(i, &r.ctx);
  EXPECT_EQ(r.Eval(), -2.7);
  // The conversion drops the fraction towards zero; rounding or taking the floor would give -3.
  EXPECT_EQ(i, -2);
  ColorA ca;
  r.f.Eval(ca, &r.ctx);
  EXPECT_EQ(ca.a, 1.0);
}

TEST(FFuncHeteroFrac, Cases) {
  struct Case {
    double n;
    size_t reads;
    int lastPower;
  };
  // Unlike the monofractal, a count of 0.5 reads once: up to one octave the first value is scaled
  // by the count and no partial octave follows. Above 1 the reads follow the monofractal's rule,
  // so 2.5 still gives 4.
  const Case cases[] = {{0.5, 1, 0}, {1.0, 1, 0}, {2.5, 4, 3}, {3.0, 3, 2}, {2.0, 2, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    Rig<FFuncHeteroFrac> r;
    r.f.params[3]->Set(1.5, nullptr);
    r.f.params[5]->Set(0.25, nullptr);
    r.Octaves(c.n);
    double out = r.Eval();
    ASSERT_EQ(r.gen.calls.size(), c.reads);
    for (size_t i = 0; i < c.reads; ++i)
      EXPECT_EQ(r.gen.calls[i].basisPoint, r.p * std::pow(4.0, static_cast<double>(i))) << i;
    EXPECT_EQ(r.ctx.basisPoint, r.p * std::pow(4.0, c.lastPower));
    // The recurrence, from the points the generator saw.
    const double s = 0.25, *w = r.w();
    // The first octave enters with the sea level added and without a weight, which is why the loop
    // below starts at 1.
    double value = PlaneValue(r.p) + s, expected;
    if (c.n <= 1) {
      expected = value * c.n * 1.5;
    } else {
      int i = 1;
      // Each octave is multiplied by the value reached so far, so the order of octaves matters and
      // a value of 0 stays 0.
      for (; i < c.n; ++i) value += (PlaneValue(r.p * std::pow(4.0, i)) + s) * w[i] * value;
      double f = c.n - std::trunc(c.n);
      if (f != 0) value += f * (PlaneValue(r.p * std::pow(4.0, i)) + s) * w[i] * value;
      expected = value * 1.5;
    }
    EXPECT_DOUBLE_EQ(out, expected);
  }
}

TEST(FFuncHeteroFrac, ConstantBasisCases) {
  // b = -0.5 cancels the default sea level: nothing after the first octave.
  for (double n : {1.5, 2.0, 3.5}) {
    Rig<FFuncHeteroFrac> r(false);
    r.Constant(-0.5);
    r.Octaves(n);
    EXPECT_EQ(r.Eval(), 0.0) << n;
  }
  Rig<FFuncHeteroFrac> r(false);
  r.f.params[3]->Set(2.0, nullptr);
  r.Octaves(2.0);
  // The basis is 0 and the sea level 0.5, so the value starts at 0.5 and the second octave adds
  // 0.5 * 1/4 * 0.5 = 0.0625. Scaled by 2 that is 1.125.
  EXPECT_DOUBLE_EQ(r.Eval(), 0.5 * (1 + 0.5 / 4.0) * 2.0);
  r.f.params[4]->Set(0.0, nullptr);
  r.f.Update(-1, nullptr);
  EXPECT_DOUBLE_EQ(r.Eval(), 0.5 * (1 + 0.5 / 4.0) * 2.0);
  r.f.Update(4, nullptr);
  // Roughness 0 lowers the second weight to 4^-2 = 1/16, giving 0.515625 * 2 = 1.03125.
  EXPECT_DOUBLE_EQ(r.Eval(), 0.5 * (1 + 0.5 / 16.0) * 2.0);
}

TEST(FFuncMultiFrac, DefaultCases) {
  struct Case {
    double n;
    double expected;
  };
  // With basis 0, offset 0.5, gain 0.7 and weights of 1, the result starts at 0.5 and the running
  // weight at 0.35. Octave 1 adds 0.35 * 0.5 = 0.175 and the running weight becomes 0.35 * 0.7 *
  // 0.5 = 0.1225; octave 2 adds 0.06125, which makes 0.73625. A count of 2.5 gives the same, since
  // its partial octave leaves out the offset and so adds 0.
  const Case cases[] = {{3.0, 0.73625}, {2.5, 0.73625}, {0.5, 0.25}, {1.0, 0.5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    Rig<FFuncMultiFrac> r(false);
    r.f.params[3]->Set(2.0, nullptr);
    r.Octaves(c.n);
    EXPECT_DOUBLE_EQ(r.Eval(), c.expected * 2.0);
  }
  for (double n : {0.5, 1.0, 2.5, 3.0}) {
    Rig<FFuncMultiFrac> r(false);
    // This cancels the default offset of 0.5, so the first result is 0, and the running weight
    // made from it silences each later octave.
    r.Constant(-0.5);
    r.Octaves(n);
    EXPECT_EQ(r.Eval(), 0.0) << n;
  }
}

TEST(FFuncMultiFrac, DrivenCases) {
  struct Case {
    double n;
    size_t reads;
  };
  const Case cases[] = {{0.5, 1}, {1.0, 1}, {2.5, 4}, {3.0, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.n);
    Rig<FFuncMultiFrac> r;
    // At the default roughness every weight is 1 and a misplaced weight would go unnoticed. At 0.5
    // the weights are 4^(-i/2): 1, 1/2, 1/4 and so on.
    r.f.params[4]->Set(0.5, nullptr);
    r.f.Update(4, nullptr);
    r.Octaves(c.n);
    double out = r.Eval();
    ASSERT_EQ(r.gen.calls.size(), c.reads);
    const double o = 0.5, g = 0.7, *w = r.w();
    auto b = [&](int i) { return PlaneValue(r.p * std::pow(4.0, i)); };
    double result = b(0) + o, expected;
    if (c.n <= 1) {
      expected = result * c.n;
    } else {
      double weight = g * result;
      int i = 1;
      for (; i < c.n; ++i) {
        double signal = (b(i) + o) * w[i];
        // The running weight is applied before it is updated, so an octave is scaled by the
        // signals before it and not by its own.
        result += weight * signal;
        weight = weight * g * signal;
      }
      double f = c.n - std::trunc(c.n);
      // The partial octave takes the bare basis value, without the offset that the whole octaves
      // add. Keep this difference when changing either side.
      if (f != 0) result += f * weight * b(i) * w[i];
      expected = result;
    }
    EXPECT_DOUBLE_EQ(out, expected);
  }
  // A lacunarity change reaches the weights with Update(7).
  Rig<FFuncMultiFrac> r(false);
  r.f.params[4]->Set(0.0, nullptr);
  r.f.Update(-1, nullptr);
  EXPECT_EQ(r.f.expArray[1], 1.0);
  r.f.Update(7, nullptr);
  // The rebuild reads the roughness set above, so weight 1 becomes 4^-(1 - 0) = 0.25.
  EXPECT_EQ(r.f.expArray[1], 0.25);
}

// Extreme parameters: bounded reads, NaN kept, no undefined int conversion.
TEST(FFuncFractals, OctaveCountIsBounded) {
  struct Case {
    const char *what;
    double dP;
    double lacunarity;
    Vec3d scale;
    // The limit of 64 matches the weights checked in the table tests, 0 to 63; a partial octave
    // after 64 whole ones would need a weight past them. The 99 in the NaN rows is never compared,
    // because the loop below replaces it.
    size_t reads;  // for the mono-, hetero- and multifractal
    bool nan;
  };
  // Zero spacing makes the count infinite, and 1e-300 makes it about 867. Lacunarity 1 divides by
  // log 1 = 0, while a lacunarity below 1 has a negative logarithm and turns the count negative,
  // so nothing is read. Negative lacunarities and scales put a negative number into a logarithm,
  // which gives NaN.
  const Case cases[] = {{"zero spacing", 0.0, kLac, {1, 1, 1}, 64, false},
                        {"tiny spacing", 1e-300, kLac, {1, 1, 1}, 64, false},
                        {"lacunarity 1", 0.01, 1.0, {1, 1, 1}, 64, false},
                        {"lacunarity near 1", 0.01, 1.0000001, {1, 1, 1}, 64, false},
                        {"zero scale", 0.01, kLac, {0, 0, 0}, 64, false},
                        {"huge scale", 0.01, kLac, {1e300, 1e300, 1e300}, 0, false},
                        {"lacunarity below 1", 0.01, 0.5, {1, 1, 1}, 0, false},
                        {"negative lacunarity", 0.01, -2.0, {1, 1, 1}, 99, true},
                        {"negative scale", 0.01, kLac, {-1, -1, -1}, 99, true},
                        {"NaN spacing", kNaN, kLac, {1, 1, 1}, 99, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<FFuncFractal> fs[] = {std::make_unique<FFuncMonoFrac>(), std::make_unique<FFuncHeteroFrac>(),
                                          std::make_unique<FFuncMultiFrac>()};
    for (size_t k = 0; k < 3; ++k) {
      FFuncFractal &f = *fs[k];
      PointGenerator gen;
      f.params[f.BasisIndex()]->SetFunction(&gen);
      f.params[f.LacunarityIndex()]->Set(c.lacunarity, nullptr);
      f.params[1]->Set(c.scale, nullptr);
      FunContext ctx;
      ctx.dP = c.dP;
      double v;
      f.Eval(v, &ctx);
      // NaN counts: no whole octave, then the partial one (after the first
      // octave for the hetero- and multifractal).
      const size_t reads = c.nan ? (k == 0 ? 1 : 2) : c.reads;
      // In the recurrences above, i < n is false for NaN and ends the whole octaves at once, while
      // a NaN fraction differs from 0 and so takes the partial one. The reads are compared before
      // the int evaluation below, which runs the octaves again on the same generator.
      EXPECT_EQ(gen.calls.size(), reads) << f.ClassName();
      EXPECT_EQ(std::isnan(v), c.nan) << f.ClassName();
      int i = 5;
      f.Eval(i, &ctx);
      if (c.nan) {
        // Converting NaN to int is undefined in C++, so the fractal has to settle on a value
        // itself; the 5 above shows that it was written.
        EXPECT_EQ(i, 0);
      }
      // gen belongs to this pass of the loop and is destroyed before the fractals in fs.
      f.params[f.BasisIndex()]->SetFunction(nullptr);
    }
  }
}

// The engine's position leaf driving the basis answers each octave's point.
TEST(FFuncMonoFrac, SamplePositionLeafFollowsTheBasisPoint) {
  Rig<FFuncMonoFrac> r(false);
  FSamplePosition leaf;
  r.f.params[r.f.BasisIndex()]->SetFunction(&leaf);
  // Far from any octave's point, so a leaf answering with the sample's own position would be
  // noticed.
  r.ctx.point = Vec3d(100, 200, 300);
  r.Octaves(2.5);
  const double *w = r.w();
  double expected = 0;
  // Read as a number, the leaf gives the x component of the point. A count of 2.5 takes three
  // whole octaves, then half of the one at 4^3 = 64.
  for (int i = 0; i < 3; ++i) expected += (r.p * std::pow(4.0, i)).x * w[i];
  expected += 0.5 * (r.p * 64.0).x * w[3];
  EXPECT_DOUBLE_EQ(r.Eval(), expected);
  // After the fractal, the leaf gives the sample's own position again.
  Vec3d here;
  leaf.Eval(here, &r.ctx);
  EXPECT_EQ(here, Vec3d(100, 200, 300));
  // leaf is destroyed before r, so the rig's own destructor would unhook it too late.
  r.f.params[r.f.BasisIndex()]->SetFunction(nullptr);
}

// A fractal in another's basis takes the outer octave's point as its position.
TEST(FFuncMonoFrac, NestedFractalSeesTheOuterPoint) {
  FFuncMonoFrac outer, inner;
  FSamplePosition leaf;
  PointGenerator gen;
  outer.params[outer.BasisIndex()]->SetFunction(&inner);
  // The inner position has to be driven by the leaf: this is how the outer octave's point, passed
  // through the context, gets into the inner fractal.
  inner.params[0]->SetFunction(&leaf);
  inner.params[inner.BasisIndex()]->SetFunction(&gen);
  FunContext ctx;
  // Rounding may leave the count slightly off 1 and add a partial octave, so only the first
  // recorded call is checked.
  ctx.dP = 1.0 / kLac;  // about one octave for both
  double v;
  outer.Eval(v, &ctx);
  ASSERT_FALSE(gen.calls.empty());
  // The inner fractal's first point: the outer's first point mapped again.
  EXPECT_EQ(gen.calls[0].basisPoint, kOffset + kOffset);
  // Both fractals use this one context, and the flag has to be clear once the outer one is done.
  EXPECT_EQ(ctx.basisPointSet, 0);
  outer.params[outer.BasisIndex()]->SetFunction(nullptr);
  inner.params[0]->SetFunction(nullptr);
  inner.params[inner.BasisIndex()]->SetFunction(nullptr);
}

TEST(FFuncFractals, RoundTripThroughObjectStream) {
  Electrician reg;
  reg.Register(new FFuncMonoFracPlug);
  reg.Register(new FFuncHeteroFracPlug);
  reg.Register(new FFuncMultiFracPlug);
  // The leaf is saved along with the fractals that point to it, so its class has to be registered
  // for loading too.
  reg.Register(new FSamplePositionPlug);
  FFuncMonoFrac mono;
  FFuncHeteroFrac hetero;
  FFuncMultiFrac multi;
  FSamplePosition leaf;
  FFuncFractal *fs[] = {&mono, &hetero, &multi};
  for (FFuncFractal *f : fs) {
    f->params[0]->Set(Vec3d(0.1, 0.2, 0.3), nullptr);
    f->params[4]->Set(0.6, nullptr);
    // Index 5 is the sea level or the offset in two of the classes. In the monofractal it is the
    // lacunarity, which the next line sets again.
    f->params[5]->Set(0.35, nullptr);
    f->params[f->LacunarityIndex()]->Set(2.5, nullptr);
    f->params[f->BasisIndex()]->SetFunction(&leaf);
  }
  std::ostringstream os;
  VaskOutputStream out(os);
  ASSERT_TRUE(ObjectStream::Save(out, {&mono, &hetero, &multi}));
  std::istringstream is(os.str());
  VaskInputStream in(is);
  FunContext ctx;
  ObjectStream::Result r = ObjectStream::Load(in, reg, &ctx);
  ASSERT_TRUE(r.ok);
  // Three fractals and a single leaf: the shared leaf is stored once, though only the fractals
  // were passed to Save.
  ASSERT_EQ(r.objects.size(), 4u);
  ctx.dP = 0.003;
  for (int k = 0; k < 3; ++k) {
    FFuncFractal *g = nullptr;
    // Objects are found by their ID, so the test does not depend on the order in which they are
    // loaded.
    for (Plugged *p : r.objects)
      if (p && p->UniqueID() == fs[k]->UniqueID()) g = dynamic_cast<FFuncFractal *>(p);
    ASSERT_NE(g, nullptr);
    SCOPED_TRACE(g->ClassName());
    EXPECT_EQ(g->UniqueID(), fs[k]->UniqueID());
    for (int i = 0; i < g->numParams; ++i) {
      EXPECT_TRUE(g->params[i]->IsIdentical(fs[k]->params[i])) << i;
      EXPECT_EQ(g->params[i]->name, fs[k]->params[i]->name);
    }
    EXPECT_NE(dynamic_cast<FSamplePosition *>(g->params[g->BasisIndex()]->GetFunction()), nullptr);
    EXPECT_EQ(g->lacunarity, 2.5);  // the load's updates built the table
    // The originals were given new values without an Update, so their tables still hold the
    // default weights. This brings them level with the loaded ones before the results are
    // compared.
    fs[k]->Update(4, &ctx);
    double a, b;
    fs[k]->Eval(a, &ctx);
    g->Eval(b, &ctx);
    EXPECT_EQ(a, b);
  }
  // leaf was declared after the fractals and is destroyed before them, so it is unhooked first.
  for (FFuncFractal *f : fs) f->params[f->BasisIndex()]->SetFunction(nullptr);
  // The leaf last: the fractals let go of it as they go.
  Plugged *loadedLeaf = nullptr;
  // The loaded objects belong to the test. A null entry falls to the else branch, where deleting
  // it does nothing.
  for (Plugged *p : r.objects) {
    if (dynamic_cast<FSamplePosition *>(p)) {
      loadedLeaf = p;
    } else {
      delete p;
    }
  }
  delete loadedLeaf;
}

}  // namespace
