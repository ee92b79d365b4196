/*
 * Checks the river and terrain helper's data side: its parameters, the plain members copied from
 * them, and the loading of stored lists. The parameters are the source of truth, and the members
 * stay stale until Update, or something that leads to it such as TransformEnd or a full load,
 * copies them. The update tests therefore change every parameter first, run one call and compare a
 * snapshot of the members with the expected one. The version tests build record streams by hand
 * and feed them to the old-version loader directly, then through the registry, where the updates
 * follow.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "Camera.h"
#include "CurveHolder.h"
#include "DummyRivers.h"
#include "HandStream.h"
#include "RiversTestSupport.h"
#include "SParam.h"

namespace {

// What one parameter must report. The value is not compared for the string parameter, and lo and
// hi count only where ranged is set.
struct Row {
  int index;
  const char *name;
  PTYPE type;
  double value;  // the default (ints and doubles)
  bool ranged;
  double lo, hi;
  int editor;
  int auxiliary;
};

// The index is the slot in params and also the place of the value in a stored list, so reordering
// the parameters would make existing data load into the wrong ones.
const Row kRows[] = {
    {0, "Helper Size", PTYPE_DOUBLE, 1.0, false, 0, 0, 14, 0},
    {1, "Helper Height", PTYPE_DOUBLE, 1.0, false, 0, 0, 14, 1},
    {2, "Detail Level", PTYPE_INT, 7, true, 7, 10, 0, 0},
    {3, "Random Seed", PTYPE_INT, 1, false, 0, 0, 1, 0},
    {4, "Large Scale Fractal Index", PTYPE_DOUBLE, 1.3, true, 1.0, 1.8, 0, 0},
    {5, "Ruggedness", PTYPE_DOUBLE, 1.0, true, 0.1, 4.0, 0, 0},
    {6, "Relief Bias", PTYPE_DOUBLE, 4.0, true, -8.0, 8.0, 0, 0},
    {7, "Fluctuation Mode", PTYPE_STRING, 0, false, 0, 0, 11, 0},
    {8, "Crossover Spring Probability", PTYPE_DOUBLE, 0.2, true, 0.0, 1.0, 0, 0},
    {9, "Valley Width", PTYPE_DOUBLE, 0.5, true, 0.0, 1.0, 0, 0},
    {10, "River Width Scale", PTYPE_DOUBLE, 40.0, true, 0.0, 500.0, 0, 0},
};

// The position is the selection number: 1 is the skewed displacement, 3 Perlin and 4 the default,
// Ridged Perlin.
const char *const kModes[] = {
    "Uniform Point Displacement", "Skewed Point Displacement", "Gaussian Point Displacement", "Perlin", "Ridged Perlin",
    "Square Root Ridged Perlin"};

TEST(ORiversTerrain, ParametersWithTheirDefaultsRangesAndKinds) {
  ORiversTerrain t;
  // Stops here on a wrong count, because the loop indexes params directly.
  ASSERT_EQ(t.numParams, 11);
  for (const Row &r : kRows) {
    SCOPED_TRACE(r.name);
    Param *p = t.params[r.index];
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, r.name);
    EXPECT_EQ(p->Type(), r.type);
    EXPECT_EQ(p->aux6, r.editor);
    EXPECT_EQ(p->aux9, 0);
    EXPECT_EQ(p->aux2, r.auxiliary);
    EXPECT_EQ(p->numKeys, 1);
    if (r.type == PTYPE_INT) {
      EXPECT_EQ(p->GetBaseInt(), static_cast<int>(r.value));
      int lo = 0, hi = 0;
      p->GetRangeInt(lo, hi);
      // A parameter without a range reports the widest one, the limits of int here and the
      // ExtremeHelper extremes for doubles below.
      EXPECT_EQ(lo, r.ranged ? static_cast<int>(r.lo) : INT_MIN);
      EXPECT_EQ(hi, r.ranged ? static_cast<int>(r.hi) : INT_MAX);
    } else if (r.type == PTYPE_DOUBLE) {
      EXPECT_EQ(p->GetBaseDouble(), r.value);
      double lo = 0, hi = 0, wlo = 0, whi = 0;
      p->GetRangeDouble(lo, hi);
      ExtremeHelper::GetExtremes(wlo, whi);
      EXPECT_EQ(lo, r.ranged ? r.lo : wlo);
      EXPECT_EQ(hi, r.ranged ? r.hi : whi);
    }
  }
}

TEST(ORiversTerrain, FluctuationModeDecodesToSixChoicesWithRidgedPerlin) {
  ORiversTerrain t;
  EnumStringParser e;
  // The parameter's single string holds both the list of choices and the selection. It is decoded
  // separately here, then compared with the object's own parser.
  ASSERT_TRUE(e.Initialize(t.params[ORiversTerrain::kFluctuationMode]->GetBaseString()));
  ASSERT_EQ(e.GetSize(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(e.GetEnumItem(i), kModes[i]);
  EXPECT_EQ(e.GetSelection(), 4);
  EXPECT_EQ(e.GetEnumItem(e.GetSelection()), "Ridged Perlin");
  EXPECT_EQ(t.fluctuationModes.GetSelection(), 4);
  EXPECT_EQ(t.fluctuationModes.GetSize(), 6);
}

TEST(ORiversTerrain, OneResponseCurveHoldingThePointWithItsHandles) {
  ORiversTerrain t;
  ASSERT_EQ(t.numCurves, 1);
  CurveHolder *h = t.ResponseCurve();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->name, "Response Curve");
  EXPECT_EQ(h->kind, 1);
  const Curve *c = h->GetCurve(1);
  ASSERT_NE(c, nullptr);
  const CurvePoint *found = nullptr;
  // Searches by x, so the test doesn't depend on where the point stands among the curve's other
  // points.
  for (int i = 0; i < c->NumPoints(); ++i)
    if (c->GetPoint(i)->x == 0.1) found = c->GetPoint(i);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->y, 1.0);
  // Level handles 0.1 either side of x = 0.1, which keep the curve flat as it passes through the
  // point.
  EXPECT_EQ(found->left, Vec2d(0.0, 1.0));
  EXPECT_EQ(found->right, Vec2d(0.2, 1.0));
  EXPECT_EQ(found->flag, 0);
  // The last point got level handles a tenth either side.
  const CurvePoint *last = c->GetPoint(c->NumPoints() - 1);
  EXPECT_EQ(last->left, Vec2d(last->x - 0.1, last->y));
  EXPECT_EQ(last->right, Vec2d(last->x + 0.1, last->y));
  EXPECT_EQ(h->EvalGrey(0.1), 1.0);
}

TEST(ORiversTerrain, Identity) {
  ORiversTerrain t;
  // The stored objects in the version tests carry this id, and the registry finds the factory by
  // it.
  EXPECT_EQ(t.UniqueID(), 0x72401u);
  EXPECT_EQ(t.ObjectType(), OTYPE_HELPEROBJECT);
  // Pins the enumerator's number too, so inserting a type before it fails here.
  EXPECT_EQ(static_cast<int>(t.ObjectType()), 6);
  EXPECT_EQ(t.ClassName(), "River/Terrain Generator");
  EXPECT_EQ(t.name, "River/Terrain Generator");
  EXPECT_EQ(t.ParamVersion(), 1);
  EXPECT_EQ(t.GetAspectRatio(), 1.0);
  EXPECT_EQ(t.CanMouseConstruct(), 0);
  EXPECT_EQ(t.helperSize, 1.0);
  EXPECT_EQ(t.helperHeight, 1.0);
  // The default valley width of 0.5, doubled.
  EXPECT_EQ(t.twiceValleyWidth, 1.0);
}

// Counts the preview preparations and the base updates an Update makes.
class WatchedTerrain : public ORiversTerrain {
 public:
  int prepared = 0;
  Camera *preparedWith = nullptr;
  // Forwards after counting, so an update still does its normal work.
  void PreparePreview(Camera *camera, FunContext *ctx) override {
    ++prepared;
    preparedWith = camera;
    ORiversTerrain::PreparePreview(camera, ctx);
  }
};

// A snapshot of the members Update fills. The random seed and the river width scale are absent: no
// member compared here follows them.
struct Copies {
  double size, height;
  int detail;
  double fractal, rugged, bias, spring, valley, twice;
  int mode;
  // Exact comparison is right, as the values are copied or doubled, never rounded.
  bool operator==(const Copies &o) const {
    return size == o.size && height == o.height && detail == o.detail && fractal == o.fractal && rugged == o.rugged &&
           bias == o.bias && spring == o.spring && valley == o.valley && twice == o.twice && mode == o.mode;
  }
};

// Brace initialisation goes by position, so this order has to match the struct. A new field also
// needs adding to the comparison and to the full lists in the tests.
Copies CopiesOf(const ORiversTerrain &t) {
  return {t.helperSize,
          t.helperHeight,
          t.detailLevel,
          t.largeScaleFractalIndex,
          t.ruggedness,
          t.reliefBias,
          t.crossoverSpringProbability,
          t.valleyWidth,
          t.twiceValleyWidth,
          t.fluctuationModes.GetSelection()};
}

// Every parameter set to something new, none copied yet.
void SetAll(ORiversTerrain &t) {
  FunContext *c = Dc();
  t.params[0]->Set(250.0, c);
  t.params[1]->Set(6400010.0, c);
  t.params[2]->Set(9, c);
  t.params[3]->Set(77, c);
  t.params[4]->Set(1.7, c);
  t.params[5]->Set(2.5, c);
  t.params[6]->Set(-3.0, c);
  // Starts from the current string so that all six choices are kept and just the selection
  // changes, to Perlin.
  EnumStringParser e;
  e.Initialize(t.params[7]->GetBaseString());
  e.SetSelection(3);
  t.params[7]->Set(e.GetEnumString(), c);
  t.params[8]->Set(0.6, c);
  t.params[9]->Set(0.3, c);
  t.params[10]->Set(120.0, c);
}

TEST(ORiversTerrain, UpdateCopiesEachParameterCaseByCase) {
  struct Case {
    int which;
    void (*expect)(Copies &);  // what changes from the defaults
  };
  // Parameters 3 and 10 have no copy, 11 is one past the last, and -1 stands for all of them.
  const Case cases[] = {
      {0, [](Copies &c) { c.size = 250.0; }},
      {1, [](Copies &c) { c.height = 6400010.0; }},
      {2, [](Copies &c) { c.detail = 9; }},
      {3, [](Copies &) {}},
      {4, [](Copies &c) { c.fractal = 1.7; }},
      {5, [](Copies &c) { c.rugged = 2.5; }},
      {6, [](Copies &c) { c.bias = -3.0; }},
      {7, [](Copies &c) { c.mode = 3; }},
      {8, [](Copies &c) { c.spring = 0.6; }},
      {9,
       [](Copies &c) {
         // One parameter feeds two members, so updating it has to refresh both.
         c.valley = 0.3;
         c.twice = 0.6;
       }},
      {10, [](Copies &) {}},
      {11, [](Copies &) {}},
      {-1, [](Copies &c) { c = Copies{250.0, 6400010.0, 9, 1.7, 2.5, -3.0, 0.6, 0.3, 0.6, 3}; }},
  };
  Camera camera;
  FunContext ctx = *Dc();
  ctx.camera = &camera;
  for (const Case &k : cases) {
    SCOPED_TRACE(k.which);
    WatchedTerrain t;
    const Copies before = CopiesOf(t);
    // All parameters differ from their copies before the call, so an Update that copies more than
    // the one asked for is caught as well as one that copies too little.
    SetAll(t);
    Copies expected = before;
    k.expect(expected);
    t.Update(k.which, &ctx);
    EXPECT_TRUE(CopiesOf(t) == expected);
    // One preparation per call: also when nothing was copied, and not eleven for -1.
    EXPECT_EQ(t.prepared, 1);
    EXPECT_EQ(t.preparedWith, &camera);
  }
}

TEST(ORiversTerrain, ValleyWidthAndItsDouble) {
  ORiversTerrain t;
  t.params[ORiversTerrain::kValleyWidth]->Set(0.3, Dc());
  t.Update(ORiversTerrain::kValleyWidth, Dc());
  EXPECT_EQ(t.valleyWidth, 0.3);
  // Exact, because doubling a binary fraction doesn't round: twice the double nearest 0.3 is the
  // double nearest 0.6.
  EXPECT_EQ(t.twiceValleyWidth, 0.6);
}

TEST(ORiversTerrain, FluctuationModeStringSelectsPerlin) {
  ORiversTerrain t;
  EnumStringParser e;
  e.Initialize(t.params[ORiversTerrain::kFluctuationMode]->GetBaseString());
  // Two other choices end in the same word, so getting 3 shows that the whole name is matched.
  e.SetSelection(std::string("Perlin"));
  t.params[ORiversTerrain::kFluctuationMode]->Set(e.GetEnumString(), Dc());
  t.Update(ORiversTerrain::kFluctuationMode, Dc());
  EXPECT_EQ(t.fluctuationModes.GetSelection(), 3);
  // A string naming no choice keeps the selection.
  t.params[ORiversTerrain::kFluctuationMode]->Set(std::string("no such mode"), Dc());
  t.Update(ORiversTerrain::kFluctuationMode, Dc());
  EXPECT_EQ(t.fluctuationModes.GetSelection(), 3);
}

TEST(ORiversTerrain, TransformEndIsUpdateOfAll) {
  WatchedTerrain t;
  SetAll(t);
  // Takes no context, yet has to copy everything and prepare the preview once.
  t.TransformEnd();
  EXPECT_TRUE(CopiesOf(t) == (Copies{250.0, 6400010.0, 9, 1.7, 2.5, -3.0, 0.6, 0.3, 0.6, 3}));
  EXPECT_EQ(t.prepared, 1);
}

TEST(ORiversTerrain, TransformCentreFollowsTheHeight) {
  ORiversTerrain t;
  EXPECT_EQ(t.FindTransformCentre(), Vec3d(0, 0, 1.0));
  t.params[ORiversTerrain::kHelperHeight]->Set(6400123.5, Dc());
  // The centre comes from the copied height, not from the parameter.
  EXPECT_EQ(t.FindTransformCentre(), Vec3d(0, 0, 1.0));  // not before the update
  t.Update(ORiversTerrain::kHelperHeight, Dc());
  EXPECT_EQ(t.FindTransformCentre(), Vec3d(0, 0, 6400123.5));
}

TEST(ORiversTerrain, PreviewIsCompleteAtOnceAndNeverHit) {
  WatchedTerrain t;
  EXPECT_EQ(t.UpdatePreview(nullptr, Dc()), 1);
  EXPECT_EQ(t.prepared, 1);
  HitInfo hit;
  // A recognisable position, to show that a miss doesn't write to the hit record.
  hit.position = Vec3d(1, 2, 3);
  Camera camera;
  EXPECT_EQ(t.HitTest(&camera, Vec2d(0.5, 0.5), hit), 0);
  EXPECT_EQ(hit.position, Vec3d(1, 2, 3));
  for (const Vec3d &p : {Vec3d(0, 0, 0), Vec3d(1, 0, 0), Vec3d(1e7, -3, 2)}) EXPECT_EQ(t.BlendVal(p), 0.0);
  for (const Vec2d &p : {Vec2d(0, 0), Vec2d(0.5, -0.5), Vec2d(3, 3)}) EXPECT_EQ(t.BlendVal(p), 0.0);
}

// ---------------------------------------------------------------- old versions

using handstream::Record;

// The eleven records of the list, each value different from the default.
std::string ElevenRecords() {
  // Written in the order of the parameter list, with literals of the parameter's own type: 300.0
  // for a double, 8 for an int. The mode string carries all six choices with number 1 selected.
  EnumStringParser e;
  for (const char *m : kModes) e.Append(m);
  e.SetSelection(1);
  return Record(300.0) + Record(6400050.0) + Record(8) + Record(42) + Record(1.1) + Record(3.0) + Record(-2.0) +
         Record(e.GetEnumString()) + Record(0.9) + Record(0.25) + Record(200.0);
}

const std::string kAfter("\x11\x22\x33\x44", 4);  // what follows the records in the stream

TEST(ORiversTerrainVersions, StoredCounts) {
  ORiversTerrain t;
  EXPECT_EQ(t.OldVersionNumParams(1), 11);
  EXPECT_EQ(t.OldVersionNumParams(2), 12);
  // A count of 0 is the answer for a version that isn't known.
  for (int v : {0, 3, -1, 1000}) EXPECT_EQ(t.OldVersionNumParams(v), 0) << v;
}

TEST(ORiversTerrainVersions, OldListsConsumeExactlyTheirRecords) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    // Version 2 has a twelfth record, an int, for which the object has no parameter. It must still
    // be read, or the stream would be left in the middle of the list.
    const std::string records = ElevenRecords() + (version == 2 ? Record(5) : std::string());
    std::istringstream s(records + kAfter);
    VaskInputStream in(s);
    ORiversTerrain t;
    // Cleared first, so that the 1 expected below can only have come from the loader.
    t.previewChanged = 0;
    const Copies before = CopiesOf(t);
    ASSERT_EQ(t.OldVersionParamLoad(version, in), 1);
    EXPECT_EQ(in.tellg(), static_cast<int64_t>(records.size()));
    uint32_t next = 0;
    in >> next;
    // The four marker bytes read as a little-endian number, first byte lowest. One byte too many
    // or too few consumed would change it.
    EXPECT_EQ(next, 0x44332211u);
    FunContext *c = Dc();
    EXPECT_EQ(t.params[0]->GetDouble(c), 300.0);
    EXPECT_EQ(t.params[2]->GetInt(c), 8);
    EXPECT_EQ(t.params[3]->GetInt(c), 42);
    EXPECT_EQ(t.params[9]->GetDouble(c), 0.25);
    EXPECT_EQ(t.params[10]->GetDouble(c), 200.0);
    EXPECT_EQ(t.previewChanged, 1);
    EXPECT_TRUE(CopiesOf(t) == before);  // the loader does not update
  }
}

TEST(ORiversTerrainVersions, OtherVersionsReadNothing) {
  for (int version : {3, 0, -1}) {
    std::istringstream s(ElevenRecords() + kAfter);
    VaskInputStream in(s);
    ORiversTerrain t;
    EXPECT_EQ(t.OldVersionParamLoad(version, in), 0) << version;
    // An unknown version is refused before the first read, so the stream and the parameters are as
    // they were.
    EXPECT_EQ(in.tellg(), 0) << version;
    EXPECT_EQ(t.params[0]->GetDouble(Dc()), 1.0);
  }
}

TEST(ORiversTerrainVersions, StoredObjectsOfBothVersionsLoadThroughTheRegistry) {
  Electrician registry;
  registry.Register(new ORiversTerrainPlug);
  const std::string two = ElevenRecords() + Record(5);
  // Three objects with one id and different versions, so the version alone decides how a body is
  // read.
  ObjectStream::Result r = handstream::Load(
      // Version 1 is the current list (a record count first); version 2 lists go
      // through the old-version loader.
      handstream::Stream({handstream::Object{0x72401, 1, handstream::Body(ElevenRecords(), true, 11)},
                          handstream::Object{0x72401, 2, handstream::Body(two)},
                          handstream::Object{0x72401, 3, handstream::Body(two)}}),
      registry);
  handstream::DrainMessages();
  // A refused object keeps its place in the result as a null pointer, so positions still match the
  // stream.
  ASSERT_EQ(r.objects.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    auto *t = dynamic_cast<ORiversTerrain *>(r.objects[i]);
    ASSERT_NE(t, nullptr) << i;
    // The load lifecycle's updates reach the copies.
    EXPECT_EQ(t->helperSize, 300.0);
    EXPECT_EQ(t->fluctuationModes.GetSelection(), 1);
    EXPECT_EQ(t->valleyWidth, 0.25);
    EXPECT_EQ(t->twiceValleyWidth, 0.5);
  }
  EXPECT_EQ(r.objects[2], nullptr);  // version 3 is refused
  // The test deletes the loaded objects itself; the null entry is harmless to delete.
  for (Plugged *p : r.objects) delete p;
}

TEST(ORiversTerrainVersions, DamagedOldRecordsFailTheLoad) {
  const std::string records = ElevenRecords();
  // An empty stream, one that ends ten bytes in, and one that lacks just its last byte.
  for (size_t cut : {size_t(0), size_t(10), records.size() - 1}) {
    std::istringstream s(records.substr(0, cut));
    VaskInputStream in(s);
    ORiversTerrain t;
    EXPECT_EQ(t.OldVersionParamLoad(1, in), 0) << cut;
  }
  std::istringstream s(records);  // version 2 without its twelfth record
  VaskInputStream in(s);
  ORiversTerrain t;
  // The missing record matters although its value has no parameter to go to.
  EXPECT_EQ(t.OldVersionParamLoad(2, in), 0);
}

}  // namespace
