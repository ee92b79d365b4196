/*
 * Checks the seed tables against a second build made here from the same random generator, then
 * checks their value ranges, neighbour offsets and axis set-up. The tables and the generator are
 * state shared by the whole process, so tests that read table contents first construct a noise
 * object, which makes sure the tables exist. Build and the tests that reseed leave the generator
 * moved, and no test relies on where an earlier one left it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "NoisePlugs.h"
#include "SeedTable.h"
#include "VaskRandom.h"

namespace {

// The tables written out again from the generator, in the order the draws are made.
struct Reference {
  std::vector<SeedCell> tables[11];
  std::vector<uint32_t> hash;
  double nextDraw = 0;  // the generator's next number after the build
};

Reference Build() {
  Reference ref;
  // Zeroed cells matter because SameCell compares whole cells, including the values beyond a
  // cell's count.
  for (auto &t : ref.tables) t.assign(1024, SeedCell{});
  ref.hash.assign(1024, 0);
  vasksrand48(54321);
  for (int i = 0; i < 512; ++i) {
    ref.hash[i] = i;
    // Tables 0 to 3 have fixed counts of 1 to 4 and take no draw for them.
    for (int t = 0; t < 4; ++t) ref.tables[t][i].count = t + 1;
    ref.tables[4][i].count = static_cast<uint32_t>(2 * vaskdrand48());
    ref.tables[5][i].count = static_cast<uint32_t>(3 * vaskdrand48());
    ref.tables[6][i].count = static_cast<uint32_t>(4 * vaskdrand48());
    // A draw below 1 gives 0 to 4 here, and the cap keeps the count within the 20 values, four
    // seeds of five, that a cell is read for.
    ref.tables[7][i].count = std::min(4u, static_cast<uint32_t>(5 * vaskdrand48()));
    // Three separate statements fix the order of the draws, which a single sum would leave to the
    // compiler. The middle draw is rounded to float, which can tip the sum over a whole number. A
    // sum of 1.7 gives count 1 here and count 2 in table 9.
    double a = vaskdrand48();
    double b = static_cast<float>(vaskdrand48());
    double c = vaskdrand48();
    ref.tables[8][i].count = static_cast<uint32_t>(a + b + c);
    ref.tables[9][i].count = ref.tables[8][i].count + 1;
    a = vaskdrand48();
    b = static_cast<float>(vaskdrand48());
    c = vaskdrand48();
    // Scales a sum between 0 and 3 to the range 0 to 5 before truncating: 1.5 becomes 2.5 and so
    // count 2.
    ref.tables[10][i].count = std::min(4u, static_cast<uint32_t>((a + b + c) * 5 / 3));
    // Values are drawn after the counts of this index are settled, table by table and five per
    // seed, so a count of 3 takes 15 draws. Another order would hand the same numbers to different
    // cells.
    for (auto &t : ref.tables)
      for (uint32_t v = 0; v < 5 * t[i].count; ++v) t[i].values[v] = static_cast<float>(vaskdrand48());
  }
  // Swapping entries keeps the hash a permutation of 0 to 511, whatever the draws are.
  for (int i = 0; i < 512; ++i) std::swap(ref.hash[i], ref.hash[static_cast<int>(512 * vaskdrand48())]);
  ref.nextDraw = vaskdrand48();
  // Copying comes after the shuffle, so that index i + 512 reads the same as i in the finished
  // hash. It takes no draws, so nextDraw is already final.
  for (int k = 0; k < 512; ++k) {
    ref.hash[512 + k] = ref.hash[k];
    for (auto &t : ref.tables) t[512 + k] = t[k];
  }
  return ref;
}

bool SameCell(const SeedCell &a, const SeedCell &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A failed ASSERT leaves this helper but not the calling test, which goes on with its next line.
void ExpectTablesAre(const Reference &ref) {
  for (int t = 0; t < 11; ++t) {
    const SeedCell *table = SeedTable::TableFor(t);
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(SameCell(table[i], ref.tables[t][i])) << "table " << t << " cell " << i;
  }
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(SeedTable::hashTable[i], ref.hash[i]) << i;
}

TEST(SeedTable, BuiltFromTheGeneratorSeededWith54321) {
  NVoronoi v;  // builds the tables if no test did yet
  EXPECT_EQ(SeedTable::SeedTablesInited, 1);
  const Reference ref = Build();
  ExpectTablesAre(ref);
  // A build from the start again gives the same tables and leaves the generator where the reference did.
  SeedTable::SeedTablesInited = 0;
  SeedTable::InitSeedTables();
  EXPECT_EQ(SeedTable::SeedTablesInited, 1);
  // Must come before anything else draws. Build has already moved the generator past this number,
  // so the check also shows that InitSeedTables seeds it anew.
  EXPECT_EQ(vaskdrand48(), ref.nextDraw);
  ExpectTablesAre(ref);
}

TEST(SeedTable, LaterConstructionsLeaveTheTablesAlone) {
  NSparseConvolution first;
  std::vector<SeedCell> before(SeedTable::seedTable3v, SeedTable::seedTable3v + 1024);
  std::vector<uint32_t> hash(SeedTable::hashTable, SeedTable::hashTable + 1024);
  // Peeks at the first number after seeding, then seeds again. Had either construction below taken
  // a draw, the next number would be a later one.
  vasksrand48(999);
  const double expected = vaskdrand48();
  vasksrand48(999);
  NVoronoi v;
  NSparseConvolution s;
  EXPECT_EQ(vaskdrand48(), expected);  // no draws either
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(SameCell(before[i], SeedTable::seedTable3v[i]));
  EXPECT_TRUE(std::equal(hash.begin(), hash.end(), SeedTable::hashTable));
}

TEST(SeedTable, CountsValuesAndMirrors) {
  NVoronoi v;
  const struct {
    int table;
    uint32_t lo, hi;
  } ranges[] = {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 4, 4}, {4, 0, 1}, {5, 0, 2},
                {6, 0, 3}, {7, 0, 4}, {8, 0, 2}, {9, 1, 3}, {10, 0, 4}};
  for (const auto &r : ranges) {
    const SeedCell *t = SeedTable::TableFor(r.table);
    std::set<uint32_t> seen;
    for (int i = 0; i < 1024; ++i) {
      ASSERT_GE(t[i].count, r.lo) << r.table;
      ASSERT_LE(t[i].count, r.hi) << r.table;
      seen.insert(t[i].count);
      for (uint32_t k = 0; k < 20; ++k) {
        // With a count of 2, values 0 to 9 are in use and 10 to 19 must be zero. The upper bound
        // includes 1 because a double just below 1 can round up to 1.0f.
        if (k < 5 * t[i].count) {
          ASSERT_GE(t[i].values[k], 0.0f);
          ASSERT_LE(t[i].values[k], 1.0f);
        } else {
          ASSERT_EQ(t[i].values[k], 0.0f) << r.table << " " << i << " " << k;
        }
      }
      if (i < 512) {
        ASSERT_TRUE(SameCell(t[i], t[512 + i]));
      }
    }
    EXPECT_EQ(seen.size(), r.hi - r.lo + 1) << r.table;  // every count occurs
  }
  for (int i = 0; i < 1024; ++i) EXPECT_EQ(SeedTable::seedTable3G[i].count, SeedTable::seedTable2G[i].count + 1);
  // Tallies the hash entries: 512 entries below 512, with each number met exactly once, make a
  // permutation.
  std::vector<int> seen(512, 0);
  for (int i = 0; i < 512; ++i) {
    // Has to stop the test on failure, since the entry indexes the tally on the next line.
    ASSERT_LT(SeedTable::hashTable[i], 512u);
    ++seen[SeedTable::hashTable[i]];
    EXPECT_EQ(SeedTable::hashTable[512 + i], SeedTable::hashTable[i]);
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 512);
}

TEST(SeedTable, ChoicesSelectTheirTables) {
  const SeedCell *expected[11] = {SeedTable::seedTable1,  SeedTable::seedTable2,  SeedTable::seedTable3,
                                  SeedTable::seedTable4,  SeedTable::seedTable1v, SeedTable::seedTable2v,
                                  SeedTable::seedTable3v, SeedTable::seedTable4v, SeedTable::seedTable2G,
                                  SeedTable::seedTable3G, SeedTable::seedTable4G};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(SeedTable::TableFor(i), expected[i]) << i;
  EXPECT_STREQ(SeedTable::kTableChoices[10], "0-3 Seeds, Gaussian");  // reads 0-3, holds 0 to 4
  EXPECT_EQ(SeedTable::TableFor(-1), nullptr);
  EXPECT_EQ(SeedTable::TableFor(11), nullptr);
}

// Copies the offsets into vectors, which can be compared whole and put into a set.
template <int D>
std::vector<std::vector<int>> WindowOf() {
  std::vector<std::vector<int>> out;
  for (const auto &cell : SeedTable::kWindow<D>.d) out.emplace_back(cell, cell + D);
  return out;
}

TEST(SeedTable, NeighbourOrders) {
  const std::vector<std::vector<int>> two = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  EXPECT_EQ(WindowOf<2>(), two);
  const std::vector<std::vector<int>> three = {
      {-1, 0, 0},   {0, -1, 0},  {0, 0, -1},  {1, 0, 0},  {0, 1, 0},   {0, 0, 1},   {-1, -1, 0}, {-1, 1, 0}, {1, -1, 0},
      {1, 1, 0},    {-1, 0, -1}, {-1, 0, 1},  {1, 0, -1}, {1, 0, 1},   {0, -1, -1}, {0, -1, 1},  {0, 1, -1}, {0, 1, 1},
      {-1, -1, -1}, {-1, 1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, -1, 1}, {-1, 1, 1},  {1, -1, 1},  {1, 1, 1}};
  EXPECT_EQ(WindowOf<3>(), three);
  const auto four = WindowOf<4>();
  // Stops here on a wrong size, because the checks below index up to 79.
  ASSERT_EQ(four.size(), 80u);
  EXPECT_EQ(std::set<std::vector<int>>(four.begin(), four.end()).size(), 80u);
  EXPECT_EQ(four[0], (std::vector<int>{-1, 0, 0, 0}));
  EXPECT_EQ(four[3], (std::vector<int>{0, 0, 0, -1}));
  EXPECT_EQ(four[7], (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(four[8], (std::vector<int>{-1, -1, 0, 0}));    // x-y first
  EXPECT_EQ(four[12], (std::vector<int>{-1, 0, -1, 0}));   // then x-z
  // Axis pairs start at 8 and take four entries each, so z-w, the sixth pair, starts at 28, and 29
  // is its second sign choice.
  EXPECT_EQ(four[29], (std::vector<int>{0, 0, -1, 1}));    // z-w, (-, +)
  EXPECT_EQ(four[32], (std::vector<int>{-1, -1, -1, 0}));  // x-y-z first
  EXPECT_EQ(four[33], (std::vector<int>{-1, -1, 1, 0}));   // the last axis fastest
  EXPECT_EQ(four[40], (std::vector<int>{-1, -1, 0, -1}));  // then x-y-w
  EXPECT_EQ(four[64], (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(four[65], (std::vector<int>{-1, -1, -1, 1}));
  EXPECT_EQ(four[72], (std::vector<int>{1, -1, -1, -1}));  // x slowest
  EXPECT_EQ(four[79], (std::vector<int>{1, 1, 1, 1}));
  // Faces, then two, three and four axes off.
  for (size_t i = 0; i < four.size(); ++i) {
    int off = 0;
    for (int v : four[i]) off += v != 0;
    // The groups hold 8, 24, 32 and 16 offsets, 80 together, which is 3 to the fourth less the
    // centre.
    EXPECT_EQ(off, i < 8 ? 1 : i < 32 ? 2 : i < 64 ? 3 : 4) << i;
  }
}

TEST(SeedTable, AxisSetUp) {
  // Coordinate -100 falls on cell 0 with no fraction, so its lower neighbour wraps round to 511.
  SeedTable::Axis a = SeedTable::Setup(-100.0);
  EXPECT_EQ(a.cell[0], 511u);
  EXPECT_EQ(a.cell[1], 0u);
  EXPECT_EQ(a.cell[2], 1u);
  EXPECT_EQ(a.f, 0.0f);
  EXPECT_EQ(a.g, 1.0f);
  // 411.25 lies 511.25 above -100: cell 511, fraction 0.25, and an upper neighbour that wraps to
  // 0. The f2 and g2 fields are the squares of f and g.
  a = SeedTable::Setup(411.25);
  EXPECT_EQ(a.cell[1], 511u);
  EXPECT_EQ(a.cell[2], 0u);
  EXPECT_EQ(a.f, 0.25f);
  EXPECT_EQ(a.g, 0.75f);
  EXPECT_EQ(a.f2, 0.0625f);
  EXPECT_EQ(a.g2, 0.5625f);
  // Mirrored about -100.
  const SeedTable::Axis m = SeedTable::Setup(-200 - 411.25);
  // The mirrored coordinate is -611.25, which is 511.25 below -100, and it lands on the same cell
  // and fraction.
  EXPECT_EQ(m.cell[1], 511u);
  EXPECT_EQ(m.f, 0.25f);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    // Input that is not finite must still give a usable cell index, while the NaN fraction carries
    // the bad input on.
    a = SeedTable::Setup(bad);
    EXPECT_EQ(a.cell[1], 0u);
    EXPECT_TRUE(std::isnan(a.f));
  }
  a = SeedTable::Setup(1e300);
  // A coordinate far beyond any integer type must still give an index inside the table.
  EXPECT_LT(a.cell[1], 512u);
}

}  // namespace
