/*
 * Checks the cell noise against a slow reference search, then its option strings and its loading
 * from three stored layouts. Most tests set option strings on the parameters, call Update so they
 * reach the fields, and compare Eval or the raw search results with seeds listed by the reference.
 * The neighbour mode decides which type choices exist, so it has to be set and updated before a
 * type is named. Load tests build object streams, read them through the fixture, inspect the
 * objects in stream order and delete them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CellReference.h"
#include "HandStream.h"
#include "NVoronoiNormConstants.h"
#include "NoisePlugs.h"

namespace {

using handstream::Body;
using handstream::Object;
using handstream::Record;
using handstream::Stream;

FunContext *Ctx() { return &globalCore->defaultContext; }

// A null argument leaves that option as it is. The mode goes first with its own Update, because
// moving between single and pair modes replaces the list of types; a string such as "Difference"
// names a choice only once the pair list is in place. The last Update applies the type and table.
void Choose(NVoronoi &v, const char *mode, const char *type, const char *table) {
  if (mode) v.params[0]->Set(std::string(mode), Ctx());
  v.Update(0, Ctx());
  if (type) v.params[1]->Set(std::string(type), Ctx());
  if (table) v.params[2]->Set(std::string(table), Ctx());
  v.Update(-1, Ctx());
}

// The string starts with the zero-based number of the selected choice, followed by the choices, so
// it shows both the selection and which list is in force.
std::string TypeString(NVoronoi &v) { return v.params[1]->GetString(Ctx()); }

TEST(NVoronoi, IdentityAndOptions) {
  NVoronoi v;
  EXPECT_EQ(v.name, "Voronoi");
  EXPECT_EQ(v.UniqueID(), 0x60009u);
  EXPECT_EQ(v.ParamVersion(), 3);
  EXPECT_EQ(v.DCValue(), 0.0);
  ASSERT_EQ(v.numParams, 3);
  const char *names[3] = {"Neighbor Mode", "Voronoi Type", "Seed Table"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v.params[i]->name, names[i]);
    EXPECT_EQ(v.params[i]->Type(), PTYPE_STRING);
    EXPECT_EQ(v.params[i]->aux6, 11);
    EXPECT_EQ(v.params[i]->aux9, 0);
  }
  EXPECT_EQ(v.params[0]->GetString(Ctx()),
            "0|Closest Neighbor|2nd Closest|3rd Closest|4th Closest|1st & 2nd Closest|2nd & 3rd Closest|3rd & 4th "
            "Closest");
  EXPECT_EQ(TypeString(v), "1|Cell ID|Distance|Distance Squared");
  EXPECT_EQ(
      v.params[2]->GetString(Ctx()),
      "0|1 Seed per Cell|2 Seeds per Cell|3 Seeds per Cell|4 Seeds per Cell|0-1 Seeds, Uniform|0-2 Seeds, "
      "Uniform|0-3 Seeds, Uniform|0-4 Seeds, Uniform|0-2 Seeds, Gaussian|1-3 Seeds, Gaussian|0-3 Seeds, Gaussian");
  // Modes count from 1 while the string's choices count from 0, so choice 0 is mode 1. Types count
  // from 0, so choice 1 of the single list is type 1.
  EXPECT_EQ(v.neighborMode, 1);
  EXPECT_EQ(v.voronoiType, 1);
  EXPECT_EQ(v.numVals, 1u);
  EXPECT_EQ(v.table, SeedTable::seedTable1);
  EXPECT_EQ(v.normOffset, 0.5201301f);
  EXPECT_EQ(v.normScale, 1.9255508f);
}

TEST(NVoronoi, NormalisationTableLayout) {
  using N = NVoronoiNormConstants;
  ASSERT_EQ(N::kCount, 264);
  // The 264 entries are 3 types by 8 modes by 11 tables. With modes counted from 1, type 1, mode
  // 1, table 0 comes after one whole type block: 1 * 8 * 11 = 88.
  EXPECT_EQ(N::Index(1, 1, 0), 88);
  const struct {
    int type, mode, table;
    float offset, scale;
  } cases[] = {{0, 1, 0, 0.00060958f, 0.996699f},  {0, 7, 10, -0.0002905f, 0.9997096f},
               {1, 1, 0, 0.5201301f, 1.9255508f},  {1, 4, 7, 0.771764f, 1.7682106f},
               {1, 7, 4, 0.12434026f, 1.1837116f}, {2, 1, 10, 0.20964386f, 1.2652524f},
               {2, 7, 10, 0.10945641f, 1.204299f}, {0, 4, 7, 0.0095f, 1.0056098f}};
  for (const auto &c : cases) {
    const N::Pair &p = N::normTable[N::Index(c.type, c.mode, c.table)];
    EXPECT_EQ(p.offset, c.offset) << c.type << " " << c.mode << " " << c.table;
    EXPECT_EQ(p.scale, c.scale) << c.type << " " << c.mode << " " << c.table;
  }
  // Mode 8 has a place in the layout but holds zeros; mode 7 is the last with real factors.
  for (int type = 0; type < 3; ++type)
    for (int t = 0; t < 11; ++t) {
      EXPECT_EQ(N::normTable[N::Index(type, 8, t)].offset, 0.0f);
      EXPECT_EQ(N::normTable[N::Index(type, 8, t)].scale, 0.0f);
      EXPECT_NE(N::normTable[N::Index(type, 7, t)].scale, 0.0f);
    }
}

// Fixed, repeatable points. The moduli are primes above 60, so no coordinate repeats within the 60
// points; for k = 1 the first is 37 * 0.173 - 7.3 = -0.899.
std::vector<Vec4d> Positions() {
  std::vector<Vec4d> out;
  for (int k = 0; k < 60; ++k)
    out.emplace_back((k * 37 % 101) * 0.173 - 7.3, (k * 53 % 97) * 0.291 + 0.05, (k * 29 % 89) * 0.417 - 11.1,
                     (k * 17 % 83) * 0.0733 + 3.2);
  return out;
}

// The output as the options define it, from the reference seeds.
template <int D>
double Expected(const NVoronoi &v, const double (&p)[D]) {
  // The list runs from nearest to farthest, with q the squared distance, so place n - 1 is the
  // n-th neighbour. A pair mode compares that place with the one before it.
  const auto seeds = cellref::SeedsAround<D>(p, v.table);
  const unsigned n = v.numVals;
  // Only seeds within distance 1 are kept; an unfilled place reads distance 1 and cell 0.
  auto kept = [&](unsigned i) { return i < seeds.size() && seeds[i].q < 1.0; };
  auto dist = [&](unsigned i) { return kept(i) ? seeds[i].q : 1.0; };
  auto cell = [&](unsigned i) { return kept(i) ? double(seeds[i].cell) : 0.0; };
  double value;
  if (v.neighborMode <= 4) {
    value = v.voronoiType == 0 ? cell(n - 1) / 255.0 - 1.0 : dist(n - 1);
  } else {
    value = v.voronoiType == 0 ? (cell(n - 1) - cell(n - 2)) / 511.0 : dist(n - 1) - dist(n - 2);
  }
  // The root is taken after the subtraction, so "Difference" is not the gap between two distances:
  // squared distances 0.25 and 0.09 give sqrt(0.16) = 0.4, where the distances differ by 0.2.
  if (v.voronoiType == 1) value = std::sqrt(value);
  return (value - v.normOffset) * v.normScale;
}

TEST(NVoronoi, DefaultValueIsTheNormalisedDistanceToTheNearestSeed) {
  NVoronoi v;
  for (const Vec4d &p : Positions()) {
    const double q = cellref::SeedsAround<2>({p.x, p.y}, SeedTable::seedTable1)[0].q;
    // A nearest seed farther away than 1 reads as 1, so the result tops out near (1 - 0.5201301) *
    // 1.9255508 = 0.924.
    EXPECT_NEAR(v.Eval(Vec2d(p.x, p.y)), (std::sqrt(std::min(q, 1.0)) - 0.5201301f) * 1.9255508f, 1e-5);
  }
}

TEST(NVoronoi, EveryModeAndTypeAgreesWithTheSlowSearch) {
  const char *modes[] = {"Closest Neighbor",  "2nd Closest",       "3rd Closest",      "4th Closest",
                         "1st & 2nd Closest", "2nd & 3rd Closest", "3rd & 4th Closest"};
  // Four single modes with three types and three pair modes with two, over two tables, make 36
  // combinations. The second table can leave cells empty, which brings unfilled places into play.
  for (int m = 0; m < 7; ++m)
    for (int type = 0; type < 3; ++type)
      for (const char *table : {"4 Seeds per Cell", "0-2 Seeds, Uniform"}) {
        if (m >= 4 && type == 0) continue;  // no "Cell ID" in the pair modes
        NVoronoi v;
        v.params[0]->Set(std::string(modes[m]), Ctx());
        v.Update(0, Ctx());
        const char *single[] = {"Cell ID", "Distance", "Distance Squared"};
        const char *pair[] = {"", "Difference", "Difference Squared"};
        Choose(v, nullptr, m < 4 ? single[type] : pair[type], table);
        ASSERT_EQ(v.neighborMode, m + 1);
        ASSERT_EQ(v.voronoiType, type);
        SCOPED_TRACE(std::string(modes[m]) + " / " + std::to_string(type) + " / " + table);
        for (const Vec4d &p : Positions()) {
          const double p2[2] = {p.x, p.y}, p3[3] = {p.x, p.y, p.z}, p4[4] = {p.x, p.y, p.z, p.w};
          // Cell ids compare only where the kept seeds are well apart.
          auto clear = [&](auto seeds) {
            for (unsigned i = 0; i < seeds.size() && i < v.numVals; ++i) {
              if (std::fabs(seeds[i].q - 1.0) < 1e-4) return false;
              if (i + 1 < seeds.size() && seeds[i + 1].q - seeds[i].q < 1e-4) return false;
            }
            return true;
          };
          const double tolerance = type == 0 ? 1e-9 : 1e-4;
          if (type != 0 || clear(cellref::SeedsAround<2>(p2, v.table))) {
            EXPECT_NEAR(v.Eval(Vec2d(p.x, p.y)), Expected<2>(v, p2), tolerance);
          }
          if (type != 0 || clear(cellref::SeedsAround<3>(p3, v.table))) {
            // The 3D form returns a value rounded to float, so ids need 1e-6 here instead of 1e-9.
            EXPECT_NEAR(v.Eval(Vec3d(p.x, p.y, p.z)), Expected<3>(v, p3), type == 0 ? 1e-6 : 1e-4);
          }
          if (type != 0 || clear(cellref::SeedsAround<4>(p4, v.table))) {
            EXPECT_NEAR(v.Eval(p), Expected<4>(v, p4), tolerance);
          }
        }
      }
}

TEST(NVoronoi, CellIdDifferenceIsSigned) {
  NVoronoi v;
  v.params[0]->Set(std::string("1st & 2nd Closest"), Ctx());
  v.Update(-1, Ctx());
  // A pair mode has no "Cell ID" choice; the type is set directly, as a
  // version-2 planet can leave it until its load completes.
  v.voronoiType = 0;
  // Setting the field by hand bypasses Update, so the offset and scale must be refreshed for the
  // new type before ReturnVal uses them.
  v.SetNorm();
  int negative = 0;
  for (const Vec4d &p : Positions()) {
    NVoronoi::CResults r;
    v.Voronoi2(Vec2d(p.x, p.y), r);
    // Both ids become doubles before the subtraction, so the sign survives: ids 300 then 10 give
    // -290 / 511, about -0.568.
    const double d = (double(r.cell[1]) - double(r.cell[0])) / 511.0;
    EXPECT_EQ(v.ReturnVal(r), (d - v.normOffset) * v.normScale);
    negative += r.cell[1] < r.cell[0];
    EXPECT_GE(v.ReturnVal(r), -2.0);
    EXPECT_LE(v.ReturnVal(r), 2.0);
  }
  EXPECT_GT(negative, 0);
}

TEST(NVoronoi, NoSeedWithinReachKeepsDistanceOne) {
  NVoronoi v;
  Choose(v, nullptr, nullptr, "0-1 Seeds, Uniform");
  // A cell whose whole 3 x 3 block is empty.
  bool found = false;
  for (int x = 0; x < 512 && !found; ++x)
    for (int y = 0; y < 512 && !found; ++y) {
      // Cell centres, stepped over one full period of 512 and kept above the mirror line at -100.
      // The scan stops at the first empty neighbourhood.
      const double p[2] = {x - 99.5, y - 99.5};
      if (!cellref::SeedsAround<2>(p, v.table).empty()) continue;
      found = true;
      NVoronoi::CResults r;
      v.Voronoi2(Vec2d(p[0], p[1]), r);
      EXPECT_EQ(r.dist[0], 1.0f);
      EXPECT_EQ(v.Eval(Vec2d(p[0], p[1])), (1.0 - v.normOffset) * v.normScale);
    }
  EXPECT_TRUE(found);
}

// Reflection about -100 takes x to -200 - x: 0.25 and -200.25 both lie 100.25 from it. An offset
// of 1024 is two periods.
TEST(NVoronoi, RepeatsEvery512AndMirrorsAboutMinus100) {
  NVoronoi v;
  Choose(v, "2nd Closest", "Distance Squared", "3 Seeds per Cell");
  for (const Vec4d &p : Positions()) {
    // Multiples of 1/64 keep x + 512 and -200 - x free of rounding, so exact equality can be asked
    // for. The first x, -7.3, becomes -467 / 64 = -7.296875.
    const double x = std::round(p.x * 64) / 64;  // exact sums
    EXPECT_EQ(v.Eval(Vec2d(x, p.y)), v.Eval(Vec2d(x + 512, p.y)));
    EXPECT_EQ(v.Eval(Vec2d(x, p.y)), v.Eval(Vec2d(-200 - x, p.y)));
    EXPECT_EQ(v.Eval(Vec3d(p.z, x, 1.5)), v.Eval(Vec3d(p.z, -200 - x, 1.5)));
    EXPECT_EQ(v.Eval(Vec4d(1.25, 2.5, x, 3.75)), v.Eval(Vec4d(1.25, 2.5, x + 1024, 3.75)));
  }
}

TEST(NVoronoi, OneDimensionThreeDimensionsAndVectorForms) {
  NVoronoi v;
  for (double x : {0.3, -5.7, 123.25}) {
    // One dimension is a slice of the 2D noise at y = 0.5.
    EXPECT_EQ(v.Eval(x), v.Eval(Vec2d(x, 0.5)));
    const double three = v.Eval(Vec3d(x, 1.1, 2.2));
    EXPECT_EQ(three, static_cast<double>(static_cast<float>(three)));
  }
  Choose(v, "3rd Closest", "Cell ID", nullptr);  // vector forms ignore the options
  // The first place is the nearest seed whatever mode is chosen; the vector forms return it as it
  // is, without normalisation.
  auto nearest = [&](const Vec3d &p) {
    NVoronoi::CResults r;
    v.Voronoi3(p, r);
    return static_cast<double>(r.dist[0]);
  };
  Vec3d p(1, 2, 3), out;
  v.VEval(p, out);
  EXPECT_EQ(p, Vec3d(1, 2, 3));
  EXPECT_EQ(out.x, nearest(Vec3d(1, 2, 3)));
  // Each further output shifts one more coordinate and keeps the earlier shifts, so the components
  // come from different places in the same noise.
  EXPECT_EQ(out.y, nearest(Vec3d(1 + 3.3333, 2, 3)));
  EXPECT_EQ(out.z, nearest(Vec3d(1 + 3.3333, 2 + 6.66667, 3)));
  double o1;
  v.VEval(0.7, o1);
  NVoronoi::CResults r;
  v.Voronoi2(Vec2d(0.7, 0.5), r);
  EXPECT_EQ(o1, r.dist[0]);
  Vec4d o4;
  v.VEval(Vec4d(1, 2, 3, 4), o4);
  v.Voronoi4(Vec4d(1 + 3.3333, 2 + 6.66667, 3 + 7.77778, 4), r);
  EXPECT_EQ(o4.w, r.dist[0]);
}

TEST(NVoronoi, SwitchingBetweenSingleAndPairModes) {
  NVoronoi v;
  Choose(v, nullptr, "Cell ID", nullptr);
  EXPECT_EQ(v.voronoiType, 0);
  const int generation = v.ParameterSetGeneration();
  Choose(v, "1st & 2nd Closest", nullptr, nullptr);
  // "Cell ID" has no counterpart in the pair list, so the type falls back to 1, that list's first
  // choice. The list itself was replaced, which raises the parameter set generation.
  EXPECT_EQ(v.voronoiType, 1);
  EXPECT_EQ(TypeString(v), "0|Difference|Difference Squared");
  EXPECT_GT(v.ParameterSetGeneration(), generation);
  EXPECT_EQ(v.numVals, 2u);
  Choose(v, nullptr, "Difference Squared", nullptr);
  EXPECT_EQ(v.voronoiType, 2);
  Choose(v, "3rd & 4th Closest", nullptr, nullptr);  // pair to pair: the list stays
  EXPECT_EQ(v.voronoiType, 2);
  EXPECT_EQ(v.numVals, 4u);
  Choose(v, "Closest Neighbor", nullptr, nullptr);
  // Types 1 and 2 carry across the lists: "Difference Squared" becomes "Distance Squared", which
  // is choice 1 of the pair list and choice 2 of the single list.
  EXPECT_EQ(v.voronoiType, 2);
  EXPECT_EQ(TypeString(v), "2|Cell ID|Distance|Distance Squared");
  Choose(v, "2nd & 3rd Closest", "Difference", nullptr);
  Choose(v, "4th Closest", nullptr, nullptr);
  EXPECT_EQ(TypeString(v), "1|Cell ID|Distance|Distance Squared");
}

TEST(NVoronoi, DamagedOptionStringsKeepTheSelection) {
  NVoronoi v;
  Choose(v, "2nd Closest", "Distance Squared", "0-3 Seeds, Gaussian");
  const double before = v.Eval(Vec3d(1.5, 2.5, 3.5));
  for (const char *bad : {"", "zzz", "99|a|b", "-1|Closest Neighbor", "7", "|||", "\\"}) {
    v.params[0]->Set(std::string(bad), Ctx());
    v.params[1]->Set(std::string(bad), Ctx());
    v.params[2]->Set(std::string(bad), Ctx());
    v.Update(-1, Ctx());
    // The three fields together pick the normalisation entry, so they must stay in range after
    // each string, not merely at the end.
    EXPECT_GE(v.neighborMode, 1) << bad;
    EXPECT_LE(v.neighborMode, 7) << bad;
    EXPECT_GE(v.voronoiType, 0) << bad;
    EXPECT_LE(v.voronoiType, 2) << bad;
    EXPECT_GE(v.seedTableIndex, 0) << bad;
    EXPECT_LE(v.seedTableIndex, 10) << bad;
    EXPECT_TRUE(std::isfinite(v.Eval(Vec3d(1.5, 2.5, 3.5)))) << bad;
  }
  // "7" names the eighth choice of no list, "99|a|b" no choice at all: nothing moved.
  EXPECT_EQ(v.neighborMode, 2);
  EXPECT_EQ(v.voronoiType, 2);
  EXPECT_EQ(v.table, SeedTable::seedTable4G);
  EXPECT_EQ(v.Eval(Vec3d(1.5, 2.5, 3.5)), before);
}

TEST(NVoronoi, PositionsThatAreNotFiniteGiveAFiniteValue) {
  NVoronoi v;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // 1e300 is finite but far beyond the integer range, so it tests the step from position to cell
  // just as the infinities do.
  for (double bad : {nan, inf, -inf, 1e300, -1e300}) {
    EXPECT_TRUE(std::isfinite(v.Eval(Vec2d(bad, 0.5)))) << bad;
    EXPECT_TRUE(std::isfinite(v.Eval(Vec3d(1, bad, 2)))) << bad;
    EXPECT_TRUE(std::isfinite(v.Eval(Vec4d(bad, bad, bad, bad)))) << bad;
  }
  NVoronoi::CResults r;
  v.Voronoi2(Vec2d(nan, nan), r);
  EXPECT_EQ(r.dist[0], 1.0f);
}

TEST(NVoronoi, OldVersionCalls) {
  NVoronoi v;
  std::istringstream bytes(std::string(16, '\x7f'));
  VaskInputStream in(bytes);
  // Stale marks and filler bytes make changes visible: version 1 must clear aux1 on the three
  // parameters and read nothing from the stream.
  for (int i = 0; i < 3; ++i) v.params[i]->aux1 = 5;
  EXPECT_EQ(v.OldVersionParamLoad(1, in), 1);
  EXPECT_EQ(in.tellg(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v.params[i]->aux1, 0u);
  EXPECT_EQ(v.OldVersionNumParams(1), 0);
  EXPECT_EQ(v.OldVersionNumParams(2), 3);
  // Version 3 is the current layout and does not go through these calls, so it is answered like an
  // unknown version.
  for (int bad : {0, 3, 4, -1}) {
    EXPECT_EQ(v.OldVersionParamLoad(bad, in), 0);
    EXPECT_LT(v.OldVersionNumParams(bad), 0);
  }
}

class NVoronoiLoad : public ::testing::Test {
 protected:
  Electrician registry;
  void SetUp() override {
    registry.Register(new NVoronoiPlug);
    registry.Register(new NValuePlug);
    // Clears messages left by earlier tests, so a later count covers just this test's own.
    handstream::DrainMessages();
  }
  ObjectStream::Result Load(const std::string &bytes) { return handstream::Load(bytes, registry); }
  // Version 2 stores the type before the mode, while the parameters run mode, type, table.
  // Swapping the two here could load valid but wrong options.
  static std::string V2(int type, int mode, int table) {
    return Body(Record<int>(type) + Record<int>(mode) + Record<int>(table));
  }
};

TEST_F(NVoronoiLoad, VersionOneTakesTheDefaults) {
  ObjectStream::Result r = Load(Stream({Object{0x60009, 1, Body("")}}));
  ASSERT_EQ(r.objects.size(), 1u);
  auto *v = dynamic_cast<NVoronoi *>(r.objects[0]);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->neighborMode, 1);
  EXPECT_EQ(v->voronoiType, 1);
  EXPECT_EQ(v->seedTableIndex, 0);
  EXPECT_EQ(TypeString(*v), "1|Cell ID|Distance|Distance Squared");
  NVoronoi fresh;
  EXPECT_EQ(v->Eval(Vec2d(3.3, 4.4)), fresh.Eval(Vec2d(3.3, 4.4)));
  delete v;
}

TEST_F(NVoronoiLoad, VersionTwoReadsThreeIntegers) {
  // Stored numbers are type, mode, table: 2, 5, 3 means the squared difference between the first
  // and second neighbours, with table choice 3, counted from 0, giving four seeds per cell.
  ObjectStream::Result r = Load(
      Stream({Object{0x60009, 2, V2(2, 5, 3)}, Object{0x60009, 2, V2(0, 6, 10)}, Object{0x60009, 2, V2(0, 4, 1)}}));
  ASSERT_EQ(r.objects.size(), 3u);
  auto *a = dynamic_cast<NVoronoi *>(r.objects[0]);
  auto *b = dynamic_cast<NVoronoi *>(r.objects[1]);
  auto *c = dynamic_cast<NVoronoi *>(r.objects[2]);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->neighborMode, 5);
  EXPECT_EQ(a->voronoiType, 2);
  EXPECT_EQ(TypeString(*a), "1|Difference|Difference Squared");
  EXPECT_EQ(a->table, SeedTable::seedTable4);
  EXPECT_EQ(a->numVals, 2u);
  EXPECT_EQ(b->neighborMode, 6);
  EXPECT_EQ(b->voronoiType, 1);  // no cell ids in a pair mode
  EXPECT_EQ(TypeString(*b), "0|Difference|Difference Squared");
  EXPECT_EQ(b->table, SeedTable::seedTable4G);
  EXPECT_EQ(c->neighborMode, 4);
  EXPECT_EQ(c->voronoiType, 0);
  EXPECT_EQ(c->table, SeedTable::seedTable2);
  for (Plugged *p : r.objects) delete p;
}

TEST_F(NVoronoiLoad, DamagedVersionTwoValuesTakeTheDefaultsAndAreReported) {
  ObjectStream::Result r = Load(Stream({Object{0x60009, 2, V2(7, 99, -4)}, Object{0x60009, 2, V2(1, 0, 11)}}));
  ASSERT_EQ(r.objects.size(), 2u);
  for (Plugged *p : r.objects) {
    auto *v = dynamic_cast<NVoronoi *>(p);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->neighborMode, 1);
    EXPECT_EQ(v->voronoiType, 1);
    EXPECT_EQ(v->seedTableIndex, 0);
    EXPECT_TRUE(std::isfinite(v->Eval(Vec4d(1, 2, 3, 4))));
    delete p;
  }
  // One message for each bad number: 7, 99 and -4 in the first object, then mode 0 and table 11 in
  // the second, whose type 1 is valid. That makes 3 + 2 = 5.
  EXPECT_EQ(handstream::DrainMessages(), 5);
}

TEST_F(NVoronoiLoad, CutRecordsAndUnknownVersionsAreRefused) {
  const std::string full = Record<int>(1) + Record<int>(2) + Record<int>(3);
  // Five bytes are missing from the end, so the last record is incomplete; the intact values
  // before it do not save the object.
  ObjectStream::Result r = Load(Stream({Object{0x60009, 2, Body(full.substr(0, full.size() - 5))},
                                        Object{0x60009, 7, Body("")}, Object{0x60005, 1, Body("", true, 0)}}));
  ASSERT_EQ(r.objects.size(), 3u);
  EXPECT_EQ(r.objects[0], nullptr);
  EXPECT_EQ(r.objects[1], nullptr);
  EXPECT_NE(dynamic_cast<NValue *>(r.objects[2]), nullptr);
  for (Plugged *p : r.objects) delete p;
}

TEST_F(NVoronoiLoad, SavedOptionsComeBackWhole) {
  const struct {
    const char *mode, *type, *table;
  } cases[] = {{"Closest Neighbor", "Distance Squared", "2 Seeds per Cell"},
               {"4th Closest", "Cell ID", "0-3 Seeds, Gaussian"},
               {"1st & 2nd Closest", "Difference Squared", "0-4 Seeds, Uniform"},
               {"3rd & 4th Closest", "Difference", "1-3 Seeds, Gaussian"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " / " + c.type);
    NVoronoi v;
    Choose(v, c.mode, c.type, c.table);
    ObjectStream::Result r = Load(handstream::Save(&v));
    ASSERT_EQ(r.objects.size(), 1u);
    auto *back = dynamic_cast<NVoronoi *>(r.objects[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->neighborMode, v.neighborMode);
    EXPECT_EQ(back->voronoiType, v.voronoiType);
    EXPECT_EQ(back->seedTableIndex, v.seedTableIndex);
    EXPECT_EQ(TypeString(*back), v.typeOption.GetEnumString());
    EXPECT_EQ(back->Eval(Vec3d(2.2, 3.3, 4.4)), v.Eval(Vec3d(2.2, 3.3, 4.4)));
    delete back;
  }
}

TEST_F(NVoronoiLoad, DamagedStoredStringsLoadWithValidOptions) {
  // Version 3 records follow the parameter order: mode, type, table. The numbers 9 and 77 lie
  // beyond their lists, so the defaults stand.
  const std::string records =
      Record<std::string>("9|x") + Record<std::string>("") + Record<std::string>("77|1 Seed per Cell");
  ObjectStream::Result r = Load(Stream({Object{0x60009, 3, Body(records, true, 3)}}));
  ASSERT_EQ(r.objects.size(), 1u);
  auto *v = dynamic_cast<NVoronoi *>(r.objects[0]);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->neighborMode, 1);
  EXPECT_EQ(v->voronoiType, 1);
  EXPECT_EQ(v->seedTableIndex, 0);
  EXPECT_TRUE(std::isfinite(v->Eval(Vec2d(1, 2))));
  delete v;
}

}  // namespace
