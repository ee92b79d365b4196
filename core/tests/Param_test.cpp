/*
 * Tests parameters on their own: creating them by type, converting between value types, reading
 * through a generator, blending keys by time and storing records. Probe serves as the generator;
 * its answers depend on the sample position and the requested type, so a wrong context or a
 * needless conversion shows up in the number. The tests read through the default context of
 * globalCore, which must therefore exist before they run. Record tests write into a string stream
 * and load the same bytes into a second parameter, in one case after damaging them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Core.h"
#include "SParam.h"
#include "TestNodes.h"

namespace {

// A generator that answers a distinct value per type and per sample position.
class Probe : public Function {
 public:
  uint32_t UniqueID() override { return 0x7F00FF; }
  std::string ClassName() override { return "Probe"; }
  void Eval(double &out, FunContext *ctx) override {
    // Ties the answer to the sample: at x = 0.5 it is 10.5, so a getter that passed on another
    // context would return another number.
    out = 10.0 + ctx->point.x;
    ++calls;
  }
  // The fixed 7 and 8 tell this overload apart from a double spread over three components, which
  // would repeat one number.
  void Eval(Vec3d &out, FunContext *ctx) override { out = Vec3d(ctx->point.x, 7, 8); }
  void SIMDEval(double *out, FunContext *ctx, int nx, int ny) override {
    // Counts the block request and leaves the samples to the base class, so a test can tell one
    // block call from a run of single ones.
    ++blockCalls;
    Function::SIMDEval(out, ctx, nx, ny);
  }
  int calls = 0;
  int blockCalls = 0;
};

FunContext *Ctx() { return &globalCore->defaultContext; }

TEST(Param, NewDefaultParameterMakesEveryTypeAndRefusesOthers) {
  // Relies on the type values from PTYPE_INT to PTYPE_STRING being consecutive. The values outside
  // that run tried below give null, and the caller deletes what it receives.
  for (int t = PTYPE_INT; t <= PTYPE_STRING; ++t) {
    Param *p = NewDefaultParameter(nullptr, static_cast<PTYPE>(t), 1, "p");
    ASSERT_NE(p, nullptr) << t;
    EXPECT_EQ(p->Type(), t);
    EXPECT_EQ(p->name, "p");
    EXPECT_EQ(p->numKeys, 1);
    EXPECT_EQ(p->aux6, 14);
    EXPECT_EQ(p->aux9, 0);
    delete p;
  }
  EXPECT_EQ(NewDefaultParameter(nullptr, static_cast<PTYPE>(9), 1, "x"), nullptr);
  EXPECT_EQ(NewDefaultParameter(nullptr, PTYPE_EMPTY, 1, "x"), nullptr);
  EXPECT_EQ(NewDefaultParameter(nullptr, static_cast<PTYPE>(-1), 1, "x"), nullptr);
}

// Each name reads and writes its own stored word and no other.
TEST(Param, NamedWordsAreTheStoredWords) {
  SParam<double> p(nullptr, 1.0);
  EXPECT_EQ(p.EditorKind(), Param::kDefaultEditor);
  EXPECT_EQ(p.PerSampleFlag(), 0);
  EXPECT_EQ(p.AuxiliaryFlag(), 0);
  p.aux1 = 0x55u;
  // Cleared first, so the OR of these words further down is 0 only if none of the setters wrote to
  // them.
  p.aux3 = p.aux4 = p.aux8 = p.aux10 = 0;
  p.SetPerSampleFlag(1);
  p.SetEditorKind(Param::kEnumEditor);
  p.SetAuxiliaryFlag(1);
  EXPECT_EQ(p.aux9, 1);
  EXPECT_EQ(p.aux6, 11);
  EXPECT_EQ(p.aux2, 1);
  EXPECT_EQ(p.ChangedMark(), 0x55u);
  p.ClearChangedMark();
  EXPECT_EQ(p.aux1, 0u);
  EXPECT_EQ(p.aux3 | p.aux4 | p.aux8 | p.aux10, 0);
  EXPECT_EQ(p.aux5, -1);
  EXPECT_EQ(p.PerSampleFlag(), 1);
  EXPECT_EQ(p.EditorKind(), 11);
  EXPECT_EQ(p.AuxiliaryFlag(), 1);
}

TEST(Param, GeneratorValueWinsAndGetsCallersContext) {
  SParam<double> p(nullptr, 3.0);
  EXPECT_EQ(p.GetDouble(Ctx()), 3.0);
  Probe g;
  p.SetFunction(&g);
  FunContext c;
  c.point = Vec3d(0.5, 0, 0);
  EXPECT_EQ(p.GetDouble(&c), 10.5);
  EXPECT_EQ(p.GetVec3d(&c), Vec3d(0.5, 7, 8));  // evaluated in the asked type
  EXPECT_EQ(p.GetBaseDouble(), 3.0);            // the stored value stays
  p.SetFunction(nullptr);
  EXPECT_EQ(p.GetDouble(&c), 3.0);
}

// Conversions that the getters share with SetRange: one row per source type.
TEST(Param, GettersConvertBetweenTypes) {
  SParam<double> d(nullptr, 2.75);
  EXPECT_EQ(d.GetInt(Ctx()), 2);
  EXPECT_EQ(d.GetVec2d(Ctx()), Vec2d(2.75, 2.75));
  EXPECT_EQ(d.GetVec4d(Ctx()), Vec4d(2.75, 2.75, 2.75, 2.75));
  // A scalar goes into the fourth component and leaves the first three at 0.
  EXPECT_EQ(d.GetQuaternion(Ctx()), Quaternion(0, 0, 0, 2.75));
  EXPECT_EQ(d.GetColor(Ctx()), Color(2.75, 2.75, 2.75));
  EXPECT_EQ(d.GetColorA(Ctx()), ColorA(2.75, 2.75, 2.75, 1));
  // The text is parsed back and compared as a number, so the test doesn't depend on how the string
  // is formatted.
  double back = 0;
  Converter::convert(d.GetString(Ctx()), back);
  EXPECT_EQ(back, 2.75);

  SParam<Color> c(nullptr, Color(0.1, 0.2, 0.3));
  EXPECT_EQ(c.GetVec3d(Ctx()), Vec3d(0.1, 0.3, 0.2));  // red, blue, green
  EXPECT_EQ(c.GetVec2d(Ctx()), Vec2d(0.1, 0.3));
  EXPECT_EQ(c.GetColorA(Ctx()), ColorA(0.1, 0.2, 0.3, 1));

  SParam<int> i(nullptr, 51);
  // Integer channels are scaled by 255: 51 / 255 = 0.2.
  EXPECT_EQ(i.GetColor(Ctx()), Color(0.2, 0.2, 0.2));

  SParam<Vec2d> v2(nullptr, Vec2d(0.5, 0.25));
  // Two components are read as grey and alpha.
  EXPECT_EQ(v2.GetColorA(Ctx()), ColorA(0.5, 0.5, 0.5, 0.25));
  EXPECT_EQ(v2.GetVec4d(Ctx()), Vec4d(0.5, 0.25, 0, 0));

  SParam<std::string> s(nullptr, std::string("1.5 2.5 3.5"));
  EXPECT_EQ(s.GetVec3d(Ctx()), Vec3d(1.5, 2.5, 3.5));
}

// A plain C++ cast of NaN or of a value beyond the range of int is undefined, so the conversion
// has to choose: NaN gives 0, while 1e300 and minus infinity stop at the nearest limit.
TEST(Param, NonFiniteDoublesGiveDefinedInts) {
  SParam<double> p(nullptr, std::nan(""));
  EXPECT_EQ(p.GetInt(Ctx()), 0);
  p.Set(1e300, Ctx());
  EXPECT_EQ(p.GetInt(Ctx()), INT_MAX);
  p.Set(-INFINITY, Ctx());
  EXPECT_EQ(p.GetInt(Ctx()), INT_MIN);
}

TEST(Param, SetConvertsIntoTheParametersType) {
  SParam<int> i(nullptr, 0);
  i.Set(7.9, Ctx());
  EXPECT_EQ(i.GetBaseInt(), 7);
  i.Set(Color(1, 1, 1), Ctx());
  // White comes out as 254, not 255, so a change in this conversion's scaling or rounding fails
  // here.
  EXPECT_EQ(i.GetBaseInt(), 254);
  SParam<Vec3d> v(nullptr, Vec3d());
  v.Set(2.0, Ctx());
  EXPECT_EQ(v.GetBaseVec3d(), Vec3d(2, 2, 2));
  v.Set(std::string("4 5 6"), Ctx());
  EXPECT_EQ(v.GetBaseVec3d(), Vec3d(4, 5, 6));
  Param *q = NewDefaultParameter(nullptr, PTYPE_QUATERNION, 1, "q");
  q->Set(0.5, Ctx());
  EXPECT_EQ(q->GetQuaternion(Ctx()), Quaternion(0, 0, 0, 0.5));
  EXPECT_DOUBLE_EQ(q->GetDouble(Ctx()), 0.5 * std::asin(0.5));
  q->Set(Quaternion(1, 2, 3, 4), Ctx());
  EXPECT_EQ(q->GetVec4d(Ctx()), Vec4d(1, 2, 3, 4));
  delete q;
}

TEST(Param, SetNeverCallsTheOwnersUpdate) {
  TScale owner;
  owner.params[0]->Set(9.0, Ctx());
  EXPECT_TRUE(owner.updates.empty());
  EXPECT_EQ(owner.params[0]->GetDouble(Ctx()), 9.0);
}

TEST(Param, BlockGettersEqualSampleBySample) {
  const int nx = 5, ny = 3, n = nx * ny;
  std::vector<FunContext> ctx(n);
  // Fifteen samples with x from 0 to 3.5, each distinct, so swapped or repeated samples in the
  // block are noticed.
  for (int k = 0; k < n; ++k) ctx[k].point = Vec3d(k * 0.25, 0, 0);
  Probe g;
  SParam<double> driven(nullptr, 1.0);
  driven.SetFunction(&g);
  SParam<Vec3d> plain(nullptr, Vec3d(1, 2, 3));
  std::vector<double> block(n);
  std::vector<Color> colours(n);
  driven.SIMDGetDouble(block.data(), ctx.data(), nx, ny);
  plain.SIMDGetColor(colours.data(), ctx.data(), nx, ny);
  EXPECT_EQ(g.blockCalls, 1);  // the generator evaluates the whole block
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(block[k], driven.GetDouble(&ctx[k])) << k;
    EXPECT_EQ(colours[k], plain.GetColor(&ctx[k])) << k;
  }
}

TEST(Param, KeysBlendByTime) {
  SParam<double> p(nullptr, 0.0);
  // Adds a second key by hand: value 0 at time 0 and 10 at time 1. Time 0.25 then gives 0.25 * 10
  // = 2.5, and times outside the keys hold the nearest key's value.
  p.numKeys = 2;
  p.keyPositions[1] = 1.0;
  p.values[1] = 10.0;
  FunContext c;
  c.time = 0.25;
  EXPECT_DOUBLE_EQ(p.GetDouble(&c), 2.5);
  c.time = 5;
  EXPECT_EQ(p.GetDouble(&c), 10.0);
  c.time = -1;
  EXPECT_EQ(p.GetDouble(&c), 0.0);
}

TEST(Param, GeneratorForgetsADeletedParameterAndViceVersa) {
  Probe *g = new Probe;
  SParam<double> *p = new SParam<double>(nullptr, 1.0);
  p->SetFunction(g);
  // The link is kept on both sides, as the parameter's generator pointer and as an entry in the
  // generator's list; deleting either end must clear the other.
  EXPECT_EQ(g->DrivenParams().size(), 1u);
  delete p;
  EXPECT_TRUE(g->DrivenParams().empty());

  SParam<double> ownerless(nullptr, 2.0);
  Probe *g2 = new Probe;
  ownerless.SetFunction(g2);
  delete g2;  // nobody owns the parameter, it must still forget the generator
  EXPECT_EQ(ownerless.generator, nullptr);

  TScale owner;
  // The first generator outlived its parameter, so it can drive another one here before it is
  // deleted.
  owner.params[0]->SetFunction(g);
  delete g;  // the owner's parameter must not keep the dead generator
  EXPECT_EQ(owner.params[0]->generator, nullptr);
  EXPECT_EQ(owner.params[0]->GetDouble(Ctx()), 1.5);
}

TEST(Param, RecordRoundTripKeepsKeysRangeAndType) {
  SParam<Vec3d> p(nullptr, Vec3d(1, 2, 3));
  p.SetRange(Vec3d(-1, -2, -3), Vec3d(4, 5, 6));
  p.numKeys = 2;
  p.keyPositions[1] = 0.5;
  p.values[1] = Vec3d(7, 8, 9);
  std::stringstream ss;
  VaskOutputStream out(ss);
  ASSERT_TRUE(p.Save(out));
  SParam<Vec3d> q(nullptr, Vec3d());
  VaskInputStream in(ss);
  ASSERT_TRUE(q.Load(in));
  // The identity check is followed by a separate look at the range, so a lost range fails by
  // itself.
  EXPECT_TRUE(q.IsIdentical(&p));
  Vec3d mn, mx;
  q.GetRangeVec3d(mn, mx);
  EXPECT_EQ(mn, Vec3d(-1, -2, -3));
  EXPECT_EQ(mx, Vec3d(4, 5, 6));
}

TEST(Param, RecordOfAnotherTypeIsConverted) {
  SParam<double> d(nullptr, 4.5);
  std::stringstream ss;
  VaskOutputStream out(ss);
  d.Save(out);
  SParam<Vec2d> v(nullptr, Vec2d());
  VaskInputStream in(ss);
  EXPECT_TRUE(v.Load(in));
  EXPECT_EQ(v.GetBaseVec2d(), Vec2d(4.5, 4.5));
}

TEST(Param, DamagedRecordsFailAndKeepTheValue) {
  SParam<double> good(nullptr, 4.5);
  std::stringstream ss;
  VaskOutputStream out(ss);
  good.Save(out);
  const std::string bytes = ss.str();
  struct Case {
    const char *what;
    std::string data;
  };
  // Each case alters a copy of a good record: byte 0 is in the tag, byte 4 in the type, and
  // setting bytes 12 and 15 turns a key count of 1 into 0x7F00007F.
  std::string badTag = bytes;
  badTag[0] = 15;
  std::string badType = bytes;
  badType[4] = 9;
  std::string lyingCount = bytes;
  lyingCount[12] = '\x7f';
  lyingCount[15] = '\x7f';
  std::vector<Case> cases = {{"empty", ""},
                             {"bad tag", badTag},
                             {"bad type", badType},
                             {"lying key count", lyingCount},
                             {"truncated", bytes.substr(0, bytes.size() - 3)}};
  for (const Case &c : cases) {
    // Starts from -1 with one key, so a load that fails halfway and has already stored something
    // is caught.
    SParam<double> p(nullptr, -1.0);
    std::stringstream s(c.data);
    VaskInputStream in(s);
    EXPECT_FALSE(p.Load(in)) << c.what;
    EXPECT_EQ(p.GetBaseDouble(), -1.0) << c.what;
    EXPECT_EQ(p.numKeys, 1) << c.what;
  }
}

TEST(Param, SkipAndPeekHandleEmptyAndFullRecords) {
  std::stringstream ss;
  VaskOutputStream out(ss);
  // An empty record consists of the tag and the type alone, with no value after it.
  out << kParamRecordTag << PTYPE_EMPTY;
  SParam<std::string> s(nullptr, std::string("abc"));
  s.Save(out);
  out << int32_t(77);
  VaskInputStream in(ss);
  PTYPE t;
  ASSERT_TRUE(PeekParamRecord(in, t));
  EXPECT_EQ(t, PTYPE_EMPTY);
  // Peeking has to rewind, since the skip that follows reads the record from its tag again.
  EXPECT_EQ(in.tellg(), 0);
  ASSERT_TRUE(SkipParamRecord(in));
  ASSERT_TRUE(PeekParamRecord(in, t));
  EXPECT_EQ(t, PTYPE_STRING);
  ASSERT_TRUE(SkipParamRecord(in));
  int32_t tail = 0;
  in >> tail;
  // Reading 77 proves that both skips consumed exactly their record, not a byte more or less.
  EXPECT_EQ(tail, 77);
}

}  // namespace
