// The raster transfer loader: modules found through the catalog, the grid's
// size from the layout, the cells in stored order, the border pass, and
// damaged or lying transfers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "ElevationTestSupport.h"
#include "ISO8211Writer.h"
#include "SdtsWriter.h"

namespace {

namespace w = iso8211_writer;

using namespace sdts_writer;

// rows x columns values, 100 + 10 r + c, all positive.
std::vector<int> Ramp(int rows, int columns) {
  std::vector<int> v;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) v.push_back(100 + 10 * r + c);
  return v;
}

std::vector<double> Doubles(const std::vector<int> &v) { return std::vector<double>(v.begin(), v.end()); }

// The warnings for a module that opened but does not give what the grid needs.
std::string BadLayout(const std::string &file) {
  return "The layout module " + file + " gives no grid size that can be loaded";
}
std::string WrongCount(const std::string &file, int rows, int columns) {
  return "The cell module " + file + " does not hold the " + std::to_string(rows * columns) +
         " values of its layout's " + std::to_string(rows) + " rows of " + std::to_string(columns);
}

class LoadSTDSDEMTest : public ElevationTest {
 protected:
  // A whole transfer in `sub` (the working directory when empty); returns the catalog's name.
  std::string WriteTransfer(int rows, int columns, const std::vector<int> &values, const std::string &sub = "",
                            const std::vector<CatalogEntry> &entries = StandardEntries()) {
    std::string prefix = sub.empty() ? "" : sub + "/";
    if (!sub.empty()) std::filesystem::create_directories(dir.File(sub));
    Write(prefix + "CATD.DDF", Catalog(entries).Bytes());
    Write(prefix + "DDOM.DDF", Domain().Bytes());
    Write(prefix + "LDEF.DDF", Layout({{std::to_string(rows), std::to_string(columns)}}).Bytes());
    Write(prefix + "CEL0.DDF", Cells(values, size_t(columns)).Bytes());
    return prefix + "CATD.DDF";
  }
};

TEST_F(LoadSTDSDEMTest, CellsFillTheGridRowAfterRow) {
  const std::vector<int> values = Ramp(4, 5);
  WriteTransfer(4, 5, values);
  FBitmapHeight node;
  LoadResult r = Load(node, "CATD.DDF");
  EXPECT_TRUE(r.messages.empty());
  ASSERT_EQ(r.width, 5);
  ASSERT_EQ(r.height, 4);
  EXPECT_EQ(r.heights, Doubles(values));
  double v = 0;
  node.params[0]->Set(Vec2d(0.2 * 3, 0.25 * 2), &globalCore->defaultContext);
  node.Eval(v, &globalCore->defaultContext);
  EXPECT_DOUBLE_EQ(v, 123);
  // Values in records of any size, extremes of 16 bits included.
  std::vector<int> mixed = Ramp(5, 5);
  mixed[7] = 32767;
  mixed[12] = -32768;  // the one inner cell: stays
  WriteTransfer(5, 5, mixed);
  Write("CEL0.DDF", Cells(mixed, 3).Bytes());
  r = Load("CATD.DDF");
  EXPECT_EQ(r.heights, Doubles(mixed));
  EXPECT_FALSE(Exists("dem3.dat")) << "the transfer loader writes nothing";
}

struct CatalogCase {
  const char *what;
  std::vector<CatalogEntry> entries;
  const char *failsWith;  // null: loads
};

TEST_F(LoadSTDSDEMTest, CatalogNamesTheModules) {
  const std::vector<int> values = Ramp(3, 4);
  WriteTransfer(3, 4, values);
  Write("OTHER.DDF", Cells(Ramp(3, 4), 4).Bytes());
  std::vector<int> second(12, 7);
  Write("SECOND.DDF", Cells(second, 4).Bytes());
  const CatalogCase cases[] = {
      {"standard", StandardEntries(), nullptr},
      {"no domain entry", {{"LDEF", "LDEF.DDF"}, {"CEL0", "CEL0.DDF"}}, ""},
      {"lower-case module name", {{"ddom", "DDOM.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "CEL0.DDF"}}, ""},
      {"file before name", {{"DDOM", "DDOM.DDF"}, {"LDEF", "LDEF.DDF", true}, {"CEL0", "CEL0.DDF"}}, ""},
      {"domain missing", {{"DDOM", "NODOM.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "CEL0.DDF"}}, "NODOM.DDF"},
      {"layout missing", {{"DDOM", "DDOM.DDF"}, {"LDEF", "NOLDEF.DDF"}, {"CEL0", "CEL0.DDF"}}, "NOLDEF.DDF"},
      {"cells missing", {{"DDOM", "DDOM.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "NOCEL.DDF"}}, "NOCEL.DDF"},
      {"later entry replaces",
       {{"DDOM", "DDOM.DDF"}, {"CEL0", "NOCEL.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "CEL0.DDF"}},
       nullptr},
      {"later missing entry replaces",
       {{"DDOM", "DDOM.DDF"}, {"CEL0", "CEL0.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "NOCEL.DDF"}},
       "NOCEL.DDF"},
      {"empty file name", {{"DDOM", "DDOM.DDF"}, {"LDEF", ""}, {"CEL0", "CEL0.DDF"}}, ""},
      {"layout given as the domain", {{"DDOM", "LDEF.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "CEL0.DDF"}}, nullptr},
  };
  for (const CatalogCase &c : cases) {
    Write("CASE.DDF", Catalog(c.entries).Bytes());
    LoadResult r = Load("CASE.DDF");
    if (c.failsWith) {
      EXPECT_TRUE(r.Failed(c.failsWith)) << c.what << ": " << (r.messages.empty() ? "-" : r.messages[0]);
    } else {
      EXPECT_TRUE(r.messages.empty()) << c.what;
      EXPECT_EQ(r.heights, Doubles(values)) << c.what;
    }
  }
  // The second cell entry's own values are read.
  Write("CASE.DDF",
        Catalog({{"DDOM", "DDOM.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "CEL0.DDF"}, {"CEL0", "SECOND.DDF"}}).Bytes());
  EXPECT_EQ(Load("CASE.DDF").heights, Doubles(second));
  // No catalog at all, or a directory in its place.
  EXPECT_TRUE(Load("NOCATALOG.DDF").Failed("NOCATALOG.DDF"));
  std::filesystem::create_directory(dir.File("DIR.DDF"));
  EXPECT_TRUE(Load("DIR.DDF").Failed("DIR.DDF"));
  // Files that are no transfer open but name no module: the domain module is the first missing.
  Write("TEXT.DDF", "plain text, not a transfer\n");
  EXPECT_TRUE(Load("TEXT.DDF").Failed(""));
  Write("EMPTY.DDF", "");
  EXPECT_TRUE(Load("EMPTY.DDF").Failed(""));
}

struct PathCase {
  const char *what;
  std::string cellName;
  int loads;  // the set of values the grid gets (an index into the files below); -1: fails
};

// A relative module name is looked for in the working directory, then beside
// the catalog; an absolute one, or one that climbs out with "..", is taken as
// it stands, as the planet's own names of files are.
TEST_F(LoadSTDSDEMTest, ModuleNamesAreFoundInTheWorkingDirectoryThenBesideTheCatalog) {
  // dir/work is the working directory; the transfer lies in dir/xfer.
  const std::vector<int> values = Ramp(3, 3);
  const std::string catalog = dir.File(WriteTransfer(3, 3, values, "xfer"));
  std::filesystem::create_directories(dir.File("work"));
  std::filesystem::create_directories(dir.File("xfer/sub"));
  // A cell module of its own values in each place a name may lead to.
  const std::string places[] = {"work/CEL0.DDF", "xfer/CEL0.DDF", "xfer/sub/CEL0.DDF", "CEL0.DDF"};
  std::vector<std::vector<int>> cells;
  for (size_t i = 0; i < std::size(places); ++i) {
    std::vector<int> v = values;
    for (int &x : v) x += 1000 * int(i);
    Write(places[i], Cells(v, 3).Bytes());
    cells.push_back(v);
  }
  ASSERT_EQ(mkfifo(dir.File("xfer/PIPE.DDF").c_str(), 0600), 0);
  ScopedWorkingDirectory work(dir.File("work"));
  EXPECT_EQ(Load(catalog).heights, Doubles(cells[0])) << "the working directory's before the catalog's own";

  const PathCase cases[] = {
      {"plain name in both places", "CEL0.DDF", 0},
      {"dot", "./CEL0.DDF", 0},
      {"only beside the catalog", "sub/CEL0.DDF", 2},
      {"parent of the working directory", "../CEL0.DDF", 3},
      {"through a folder only the catalog has", "sub/../CEL0.DDF", 1},
      {"absolute", dir.File("xfer/sub/CEL0.DDF"), 2},
      {"absolute elsewhere", dir.File("CEL0.DDF"), 3},
      {"nowhere", "sub/NONE.DDF", -1},
      {"a device that never ends", "/dev/zero", -1},
      {"a pipe no one writes to", dir.File("xfer/PIPE.DDF"), -1},
      {"zero byte", std::string("CEL0.DDF\0.x", 11), -1},
  };
  for (const PathCase &c : cases) {
    std::vector<CatalogEntry> entries = {{"DDOM", "DDOM.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", c.cellName}};
    Write("xfer/CASE.DDF", Catalog(entries).Bytes());
    LoadResult r = Load(dir.File("xfer/CASE.DDF"));
    if (c.loads >= 0)
      EXPECT_EQ(r.heights, Doubles(cells[size_t(c.loads)])) << c.what;
    else
      EXPECT_TRUE(r.Failed(c.cellName)) << c.what;
  }
}

// A catalog alone in another directory: its modules are taken from the
// working directory, where older planets kept them.
TEST_F(LoadSTDSDEMTest, ACatalogAloneTakesItsModulesFromTheWorkingDirectory) {
  const std::vector<int> values = Ramp(3, 3);
  WriteTransfer(3, 3, values);
  std::filesystem::create_directories(dir.File("alone"));
  Write("alone/CATD.DDF", Catalog(StandardEntries()).Bytes());
  EXPECT_EQ(Load("alone/CATD.DDF").heights, Doubles(values));
  EXPECT_EQ(Load(dir.File("alone/CATD.DDF")).heights, Doubles(values));
  std::filesystem::remove(dir.File("LDEF.DDF"));
  EXPECT_TRUE(Load("alone/CATD.DDF").Failed("LDEF.DDF"));
}

struct BorderCase {
  const char *what;
  std::vector<std::pair<int, int>> negative;                  // (row, column) set to -32767 ...
  std::vector<std::pair<std::pair<int, int>, int>> set;       // ... or to a value
  std::vector<std::pair<std::pair<int, int>, int>> expected;  // cells that differ from the ramp afterwards
};

// On a 10 x 10 ramp (100 + 10 r + c): which cells the pass changes.
TEST_F(LoadSTDSDEMTest, BorderPassPatchesTheTwoOuterRings) {
  const int V = -32767;
  const BorderCase cases[] = {
      {"interior void stays", {{5, 5}}, {}, {{{5, 5}, V}}},
      {"inner corner stays", {{2, 2}}, {}, {{{2, 2}, V}}},
      {"edge takes the cell inside", {{0, 5}}, {{{1, 5}, 120}}, {{{0, 5}, 120}, {{1, 5}, 120}}},
      {"second ring first", {{0, 5}, {1, 5}}, {}, {{{0, 5}, 125}, {{1, 5}, 125}}},
      {"second-ring corner takes its diagonal first", {{1, 1}}, {}, {{{1, 1}, 122}}},
      {"corner after steps 1 and 3", {{0, 0}, {2, 2}}, {{{1, 1}, -5}}, {{{0, 0}, 121}, {{1, 1}, 121}, {{2, 2}, V}}},
      {"zero stays, minus one does not", {}, {{{0, 3}, 0}, {{0, 4}, -1}}, {{{0, 3}, 0}, {{0, 4}, 114}}},
      {"far corner", {{9, 9}, {8, 8}}, {}, {{{9, 9}, 177}, {{8, 8}, 177}}},
      {"left column", {{5, 0}, {5, 1}}, {}, {{{5, 0}, 152}, {{5, 1}, 152}}},
      {"bottom-left corner", {{9, 0}}, {}, {{{9, 0}, 181}}},
      {"top-right corner", {{0, 9}}, {}, {{{0, 9}, 118}}},
      {"second ring bottom-left", {{8, 1}}, {}, {{{8, 1}, 172}}},
      {"second ring top-right", {{1, 8}}, {}, {{{1, 8}, 127}}},
      {"bottom row", {{9, 5}, {8, 5}}, {}, {{{9, 5}, 175}, {{8, 5}, 175}}},
      {"right column", {{4, 9}, {4, 8}}, {}, {{{4, 9}, 147}, {{4, 8}, 147}}},
      {"negative source is copied", {{0, 6}, {1, 6}, {2, 6}}, {}, {{{0, 6}, V}, {{1, 6}, V}, {{2, 6}, V}}},
  };
  for (const BorderCase &c : cases) {
    std::vector<int> values = Ramp(10, 10);
    for (auto p : c.negative) values[p.first * 10 + p.second] = V;
    for (auto s : c.set) values[s.first.first * 10 + s.first.second] = s.second;
    std::vector<double> expected = Doubles(Ramp(10, 10));
    for (auto e : c.expected) expected[e.first.first * 10 + e.first.second] = e.second;
    WriteTransfer(10, 10, values);
    LoadResult r = Load("CATD.DDF");
    EXPECT_EQ(r.heights, expected) << c.what;
  }
}

struct SmallGrid {
  int rows, columns;
  std::vector<int> values, expected;
};

// Too small for three cells in from each edge: left as read. At 3 x 3 every
// outer cell takes the centre.
TEST_F(LoadSTDSDEMTest, BorderPassOnSmallGrids) {
  const SmallGrid cases[] = {
      {1, 1, {-1}, {-1}},
      {2, 2, {-1, -2, -3, 4}, {-1, -2, -3, 4}},
      {1, 5, {-1, 2, -3, 4, -5}, {-1, 2, -3, 4, -5}},
      {5, 2, {-1, 2, -3, 4, -5, 6, -7, 8, -9, 10}, {-1, 2, -3, 4, -5, 6, -7, 8, -9, 10}},
      {3, 3, {-1, -2, -3, -4, 50, -6, -7, -8, -9}, {50, 50, 50, 50, 50, 50, 50, 50, 50}},
      {3, 4, {-1, -1, -1, -1, -1, 60, 70, -1, -1, -1, -1, -1}, {60, 60, 70, 70, 60, 60, 70, 70, 60, 60, 70, 70}},
  };
  for (const SmallGrid &c : cases) {
    WriteTransfer(c.rows, c.columns, c.values);
    LoadResult r = Load("CATD.DDF");
    EXPECT_TRUE(r.messages.empty()) << c.rows << " x " << c.columns;
    EXPECT_EQ(r.width, c.columns);
    EXPECT_EQ(r.heights, Doubles(c.expected)) << c.rows << " x " << c.columns;
  }
}

struct CountCase {
  const char *what;
  std::vector<std::pair<std::string, std::string>> layout;
  std::vector<int> values;
  std::string failsWith;  // empty: a 4 x 5 grid of the values
};

TEST_F(LoadSTDSDEMTest, LayoutAndCellsMustAgree) {
  const std::vector<int> twenty = Ramp(4, 5);
  std::vector<int> nineteen(twenty.begin(), twenty.end() - 1), twentyOne = twenty;
  twentyOne.push_back(5);
  const std::string layout = BadLayout("LDEF.DDF");
  const CountCase cases[] = {
      {"agreeing", {{"4", "5"}}, twenty, ""},
      {"last counts win", {{"99", "99"}, {"4", "5"}}, twenty, ""},
      {"blank-padded counts", {{"   4", "5  "}}, twenty, ""},
      {"a value short", {{"4", "5"}}, nineteen, WrongCount("CEL0.DDF", 4, 5)},
      {"a value over", {{"4", "5"}}, twentyOne, WrongCount("CEL0.DDF", 4, 5)},
      {"no values", {{"4", "5"}}, {}, WrongCount("CEL0.DDF", 4, 5)},
      {"zero rows", {{"0", "5"}}, twenty, layout},
      {"negative columns", {{"4", "-5"}}, twenty, layout},
      {"rows not a number", {{"4x", "5"}}, twenty, layout},
      {"no counts", {}, twenty, layout},
      {"counts past 32 bits", {{"4294967300", "5"}}, twenty, layout},
      {"huge counts", {{"2000000000", "2000000000"}}, twenty, layout},
      {"more cells than any grid", {{"10000", "10000"}}, twenty, layout},
      {"more cells than the file holds", {{"1000", "1000"}}, twenty, WrongCount("CEL0.DDF", 1000, 1000)},
      {"one row too many", {{"5", "5"}}, twenty, WrongCount("CEL0.DDF", 5, 5)},
  };
  for (const CountCase &c : cases) {
    WriteTransfer(4, 5, twenty);
    Write("LDEF.DDF", Layout(c.layout).Bytes());
    Write("CEL0.DDF", Cells(c.values, 5).Bytes());
    LoadResult r = Load("CATD.DDF");
    if (!c.failsWith.empty()) {
      EXPECT_TRUE(r.FailedWith(c.failsWith)) << c.what << ": " << (r.messages.empty() ? "-" : r.messages[0]);
    } else {
      EXPECT_TRUE(r.messages.empty()) << c.what;
      EXPECT_EQ(r.width, 5) << c.what;
      EXPECT_EQ(r.heights, Doubles(c.values)) << c.what;
    }
  }
}

// Values not in 16-bit binary still take their cell: as written when they are
// integers in characters, otherwise 0.
TEST_F(LoadSTDSDEMTest, ValuesInOtherForms) {
  std::vector<int> values = Ramp(5, 5);
  values[12] = -120;  // the one inner cell
  WriteTransfer(5, 5, values);
  Write("CEL0.DDF", Cells(values, 5, CellForm::Characters).Bytes());
  EXPECT_EQ(Load("CATD.DDF").heights, Doubles(values));
  Write("CEL0.DDF", Cells(values, 5, CellForm::Binary32).Bytes());
  EXPECT_EQ(Load("CATD.DDF").heights, std::vector<double>(25, 0.0));
}

// Each module cut at every byte: what it held before the cut is read and the
// load goes on with it. The catalog must still name the three modules, the
// layout still give its counts and the cell module all its values; the
// domain module is only opened.
TEST_F(LoadSTDSDEMTest, ModulesCutShortGiveWhatTheyHeldBeforeTheCut) {
  const std::vector<int> values = Ramp(4, 5);
  const Module catalog = Catalog(StandardEntries());
  // Its data records: CATD, IDEN, DDOM, LDEF, CEL0, RSDF; it names all three once CEL0 is whole.
  const size_t catalogComplete = catalog.Boundaries()[5];
  struct CutModule {
    std::string file;
    Module module;
    std::string failsWith;  // empty: loads at every cut
  };
  const CutModule modules[] = {
      {"CATD.DDF", catalog, ""},
      {"DDOM.DDF", Domain(), ""},
      {"LDEF.DDF", Layout({{"4", "5"}}), BadLayout("LDEF.DDF")},
      {"CEL0.DDF", Cells(values, 5), WrongCount("CEL0.DDF", 4, 5)},
  };
  int loads = 0;
  for (const CutModule &p : modules) {
    const std::string bytes = p.module.Bytes();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      WriteTransfer(4, 5, values);
      Write(p.file, bytes.substr(0, cut));
      LoadResult r = Load("CATD.DDF");
      const bool unnamed = p.file == "CATD.DDF" && cut < catalogComplete;
      if (unnamed) {
        ASSERT_TRUE(r.Failed("")) << p.file << " cut at " << cut;
      } else if (!p.failsWith.empty()) {
        ASSERT_TRUE(r.FailedWith(p.failsWith))
            << p.file << " cut at " << cut << ": " << (r.messages.empty() ? "-" : r.messages[0]);
      } else {
        ASSERT_TRUE(r.messages.empty()) << p.file << " cut at " << cut << ": " << r.messages[0];
        ASSERT_EQ(r.heights, Doubles(values)) << p.file << " cut at " << cut;
        ++loads;
      }
    }
  }
  EXPECT_EQ(loads, int(catalog.Bytes().size() - catalogComplete + Domain().Bytes().size()));
}

struct DamageCase {
  const char *what;
  std::string file;
  Module module;
  bool beforeLast;        // the damage stands before the module's last record, else after all of them
  std::string failsWith;  // empty: loads
};

// A record that cannot be read ends its module where it stands; the records
// before it count and the load goes on.
TEST_F(LoadSTDSDEMTest, ADamagedRecordEndsItsModuleThere) {
  const std::vector<int> values = Ramp(4, 5);
  const std::string garbage = "00087D     00037   4" + std::string(30, '\x7f');
  const DamageCase cases[] = {
      {"catalog, after its entries", "CATD.DDF", Catalog(StandardEntries()), false, ""},
      {"catalog, before its last entry", "CATD.DDF", Catalog(StandardEntries()), true, ""},
      {"catalog, before the cell module's entry", "CATD.DDF",
       Catalog({{"DDOM", "DDOM.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "CEL0.DDF"}}), true, "Unable to open the file "},
      {"domain", "DDOM.DDF", Domain(), false, ""},
      {"domain, its only record", "DDOM.DDF", Domain(), true, ""},
      {"layout, after the counts", "LDEF.DDF", Layout({{"4", "5"}}), false, ""},
      {"layout, before the counts", "LDEF.DDF", Layout({{"4", "5"}}), true, BadLayout("LDEF.DDF")},
      {"layout, before the last counts", "LDEF.DDF", Layout({{"4", "5"}, {"9", "9"}}), true, ""},
      {"cells, after the values", "CEL0.DDF", Cells(values, 5), false, ""},
      {"cells, before the last row", "CEL0.DDF", Cells(values, 5), true, WrongCount("CEL0.DDF", 4, 5)},
  };
  for (const DamageCase &c : cases) {
    WriteTransfer(4, 5, values);
    Module damaged = c.module;
    damaged.records.insert(c.beforeLast ? damaged.records.end() - 1 : damaged.records.end(), garbage);
    Write(c.file, damaged.Bytes());
    LoadResult r = Load("CATD.DDF");
    if (c.failsWith.empty()) {
      EXPECT_TRUE(r.messages.empty()) << c.what << ": " << r.messages[0];
      EXPECT_EQ(r.heights, Doubles(values)) << c.what;
    } else {
      EXPECT_TRUE(r.FailedWith(c.failsWith)) << c.what << ": " << (r.messages.empty() ? "-" : r.messages[0]);
    }
  }
}

// Bytes of each module overwritten with garbage: the load either stands with
// the whole grid or fails with one warning, never anything between.
TEST_F(LoadSTDSDEMTest, GarbledModulesNeverCrash) {
  const std::vector<int> values = Ramp(4, 5);
  const std::string files[] = {"CATD.DDF", "DDOM.DDF", "LDEF.DDF", "CEL0.DDF"};
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  int failed = 0, stood = 0;
  for (const std::string &file : files) {
    WriteTransfer(4, 5, values);
    const std::string original = Contents(file);
    for (int round = 0; round < 150; ++round) {
      std::string bytes = original;
      const int flips = 1 + int(next() % 4);
      for (int k = 0; k < flips; ++k) bytes[next() % bytes.size()] = static_cast<char>(next() >> 24);
      Write(file, bytes);
      LoadResult r = Load("CATD.DDF");
      if (r.messages.empty()) {
        ++stood;
        EXPECT_GT(r.width, 0) << file << " round " << round;
        EXPECT_TRUE(r.hasArray) << file << " round " << round;
        EXPECT_EQ(r.heights.size(), size_t(r.width) * size_t(r.height));
      } else {
        ++failed;
        EXPECT_EQ(r.captions, std::vector<std::string>{"Couldn't load file"}) << file << " round " << round;
        EXPECT_FALSE(r.hasArray) << file << " round " << round;
        EXPECT_EQ(r.width, 0);
      }
    }
    Write(file, original);
  }
  EXPECT_GT(failed, 100);
  EXPECT_GT(stood, 0);
}

// A failed load leaves the node empty, whatever it held before.
TEST_F(LoadSTDSDEMTest, FailureEmptiesAGridLoadedBefore) {
  WriteTransfer(3, 3, Ramp(3, 3));
  FBitmapHeight node;
  ASSERT_EQ(Load(node, "CATD.DDF").width, 3);
  Write("BROKEN.DDF", Catalog({{"DDOM", "DDOM.DDF"}, {"LDEF", "LDEF.DDF"}, {"CEL0", "NOCEL.DDF"}}).Bytes());
  EXPECT_TRUE(Load(node, "BROKEN.DDF").Failed("NOCEL.DDF"));
  double v = 1;
  node.Eval(v, &globalCore->defaultContext);
  EXPECT_EQ(v, 0.0);
}

}  // namespace
