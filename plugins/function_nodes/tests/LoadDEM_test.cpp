// The elevation-model text reader: its number format, the profiles placed as
// grid rows, the text dump, and damaged files.
#include "FLoadDEM.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DemWriter.h"
#include "ElevationTestSupport.h"

namespace {

using namespace dem_writer;

Dem ThreeProfiles() {
  Dem d;
  d.profiles = {{0, {1234, -5, 0, 1234567}}, {0, {7, 8, 9}}, {0, {-32767, 42}}};
  return d;
}

class LoadDEMTest : public ElevationTest {};

// The warning for a file that opened but could not be read.
std::string Damaged(const std::string &name) { return "The file " + name + " is damaged or holds no elevation model"; }

struct NumberCase {
  const char *text;
  double first;
};

TEST(DEMNumbers, WordsInTheFilesNotation) {
  const NumberCase cases[] = {
      {"0.300000000000000D+02", 30.0},
      {"0.300000000000000E+02", 30.0},
      {"0.123400000000000D+04", 1234.0},
      {"0.123400000000000d+04", 0.1234},  // a lower-case d is no exponent
      {"  \n\t-2.5D-1", -0.25},
      {"1D2D3", 100.0},  // only the first D
      {"1E2D3", 100.0},  // the look ends at the E
      {"D5", 0.0},       // the first character is not looked at
      {"+4.", 4.0},
      {".5", 0.5},
      {"12.5abc", 12.5},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"-", 0.0},
      {"abc", 0.0},
      {"inf", 0.0},
      {"nan", 0.0},
      {"0x10", 0.0},
      {"", 0.0},
      {"   ", 0.0},
  };
  for (const NumberCase &c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(FLoadDEM::GetDEMDouble(in), c.first) << c.text;
  }
  // Words follow each other; a word with no number still moves the stream on.
  std::istringstream in("1D1 x 2.5E0");
  EXPECT_EQ(FLoadDEM::GetDEMDouble(in), 10.0);
  EXPECT_EQ(FLoadDEM::GetDEMDouble(in), 0.0);
  EXPECT_EQ(FLoadDEM::GetDEMDouble(in), 2.5);
  EXPECT_EQ(FLoadDEM::GetDEMDouble(in), 0.0);
  // A long word is read to its end.
  std::istringstream longWord("x" + std::string(100000, '7') + " 3");
  EXPECT_EQ(FLoadDEM::GetDEMDouble(longWord), 0.0);
  EXPECT_EQ(FLoadDEM::GetDEMDouble(longWord), 3.0);
}

TEST_F(LoadDEMTest, FileStreamReadsLikeTextStream) {
  Write("numbers.txt", "0.123400000000000D+04 0.5d1 -7");
  std::ifstream in("numbers.txt");
  EXPECT_EQ(FLoadDEM::GetDEMDouble(in), 1234.0);
  EXPECT_EQ(FLoadDEM::GetDEMDouble(in), 0.5);
  EXPECT_EQ(FLoadDEM::GetDEMDouble(in), -7.0);
  EXPECT_EQ(FLoadDEM::GetDEMDouble(in), 0.0);
}

TEST_F(LoadDEMTest, ProfilesBecomeRowsAndTheDumpFollows) {
  Write("three.dem", ThreeProfiles().Text());
  FBitmapHeight node;
  LoadResult r = Load(node, "three.dem");
  EXPECT_TRUE(r.messages.empty());
  ASSERT_EQ(r.width, 4);
  ASSERT_EQ(r.height, 3);
  EXPECT_EQ(r.heights, (std::vector<double>{1234, -5, 0, 1234567, 7, 8, 9, 0, -32767, 42, 0, 0}));
  EXPECT_EQ(Contents("dem3.dat"), "0\n1234 -5 0 1.23457e+06 \n1\n7 8 9 0 \n2\n-32767 42 0 0 \n");
  // The node samples what was read: row 1, column 2 at P = (2/4, 1/3).
  node.params[0]->Set(Vec2d(0.5, 1.0 / 3.0), &globalCore->defaultContext);
  double v = 0;
  node.Eval(v, &globalCore->defaultContext);
  EXPECT_NEAR(v, 9.0, 1e-9);
  // No temporary file is left beside the dump.
  for (const auto &entry : std::filesystem::directory_iterator("."))
    EXPECT_TRUE(entry.path().filename() == "three.dem" || entry.path().filename() == "dem3.dat") << entry.path();
}

TEST_F(LoadDEMTest, TwoRowDumpAndExponentForms) {
  Dem d;
  d.profiles = {{0, {1, 2}}, {0, {3, 4}}};
  for (char e : {'D', 'E'}) {
    d.exponent = e;
    Write("two.dem", d.Text());
    LoadResult r = Load("two.dem");
    EXPECT_EQ(r.heights, (std::vector<double>{1, 2, 3, 4})) << e;
    EXPECT_EQ(Contents("dem3.dat"), "0\n1 2 \n1\n3 4 \n") << e;
  }
}

TEST_F(LoadDEMTest, FixedLengthRecordsWithoutLineEnds) {
  Dem d = ThreeProfiles();
  d.profiles[0].samples.resize(300, 11);  // spans a record
  Write("fixed.DEM", d.FixedRecords());
  LoadResult r = Load("fixed.DEM");
  EXPECT_TRUE(r.messages.empty());
  ASSERT_EQ(r.width, 300);
  ASSERT_EQ(r.height, 3);
  EXPECT_EQ(r.heights[0], 1234);
  EXPECT_EQ(r.heights[299], 11);
  EXPECT_EQ(r.heights[300], 7);
  EXPECT_EQ(r.heights[302], 9);
  EXPECT_EQ(r.heights[303], 0);
  EXPECT_EQ(r.heights[601], 42);
}

struct PlacementCase {
  double y;
  std::vector<double> row;  // the second row
};

// The west and east edges are 400 long and the longest profile has 4 samples:
// an offset of more than five spacings ends the row with the profile.
TEST_F(LoadDEMTest, ProfilesStartingAwayFromTheCornerEndTheirRow) {
  const PlacementCase cases[] = {
      {600, {0, 0, 21, 22}}, {500, {21, 22, 0, 0}}, {-600, {0, 0, 21, 22}},
      {0, {21, 22, 0, 0}},   {549, {21, 22, 0, 0}}, {550, {0, 0, 21, 22}},
  };
  for (const PlacementCase &c : cases) {
    Dem d;
    d.profiles = {{0, {1, 2, 3, 4}}, {c.y, {21, 22}}};
    Write("place.dem", d.Text());
    LoadResult r = Load("place.dem");
    ASSERT_EQ(r.heights.size(), 8u) << c.y;
    EXPECT_EQ(std::vector<double>(r.heights.begin() + 4, r.heights.end()), c.row) << c.y;
  }
  // Corners without a length place every profile at the corner.
  Dem d;
  for (double &c : d.corners) c = 7;
  d.profiles = {{0, {1, 2, 3, 4}}, {1e6, {21, 22}}};
  Write("flat.dem", d.Text());
  LoadResult r = Load("flat.dem");
  EXPECT_EQ(r.heights, (std::vector<double>{1, 2, 3, 4, 21, 22, 0, 0}));
}

TEST_F(LoadDEMTest, NoProfilesGiveAnEmptyGridAndDump) {
  Dem d;
  Write("none.dem", d.Text());
  Write("dem3.dat", "old contents");
  LoadResult r = Load("none.dem");
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.width, 0);
  EXPECT_EQ(r.height, 0);
  EXPECT_FALSE(r.hasArray);
  EXPECT_TRUE(Exists("dem3.dat"));
  EXPECT_EQ(Contents("dem3.dat"), "");
  // Profiles that hold no samples (a negative count among them) make no cells either.
  d.profiles = {{0, {}}, {0, {}, -3}};
  Write("empty.dem", d.Text());
  r = Load("empty.dem");
  EXPECT_TRUE(r.messages.empty());
  EXPECT_FALSE(r.hasArray);
  EXPECT_EQ(r.width, 0);
}

TEST_F(LoadDEMTest, MissingFileIsReportedAndWritesNoDump) {
  LoadResult r = Load("nowhere.dem");
  EXPECT_TRUE(r.Failed("nowhere.dem"));
  EXPECT_FALSE(Exists("dem3.dat"));
}

// The dump is renamed over its name: a link standing there is replaced, not
// written through, and a name that cannot take the file leaves the load standing.
TEST_F(LoadDEMTest, DumpIsReplacedNotFollowed) {
  Write("two.dem", [] {
    Dem d;
    d.profiles = {{0, {1, 2}}, {0, {3, 4}}};
    return d.Text();
  }());
  Write("target.txt", "keep me");
  ASSERT_EQ(symlink("target.txt", "dem3.dat"), 0);
  LoadResult r = Load("two.dem");
  EXPECT_EQ(r.width, 2);
  EXPECT_EQ(Contents("target.txt"), "keep me");
  struct stat st;
  ASSERT_EQ(lstat("dem3.dat", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "an ordinary file's permissions, not the temporary file's";
  EXPECT_EQ(Contents("dem3.dat"), "0\n1 2 \n1\n3 4 \n");

  std::filesystem::remove("dem3.dat");
  std::filesystem::create_directory("dem3.dat");
  r = Load("two.dem");
  EXPECT_TRUE(r.messages.empty()) << "an unwritable dump is not reported";
  EXPECT_EQ(r.heights, (std::vector<double>{1, 2, 3, 4}));
  int files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 2) << "no temporary file is left";
}

// Every cut before the last elevation's text loses a value the file promised.
TEST_F(LoadDEMTest, TruncatedFilesFailAtEveryCut) {
  const std::string text = ThreeProfiles().Text();
  const size_t lastValue = text.find_last_not_of(" \n", text.find_last_of("0123456789"));
  const size_t lastStart = text.find_last_of(' ', lastValue) + 1;
  FBitmapHeight node;
  Write("good.dem", text);
  ASSERT_EQ(Load(node, "good.dem").width, 4);
  int cuts = 0;
  for (size_t cut = 0; cut < lastStart; cut += (cut < 200 ? 7 : 1)) {
    Write("cut.dem", text.substr(0, cut));
    std::filesystem::remove("dem3.dat");
    LoadResult r = Load(node, cut % 2 ? "cut.dem" : "./cut.dem");
    ASSERT_TRUE(r.FailedWith(Damaged(cut % 2 ? "cut.dem" : "./cut.dem"))) << "cut at " << cut;
    EXPECT_FALSE(Exists("dem3.dat")) << "cut at " << cut;
    ++cuts;
  }
  EXPECT_GT(cuts, 300);
}

struct DamageCase {
  const char *what;
  std::string text;
};

std::string Replace(std::string s, const std::string &from, const std::string &to) {
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

std::vector<DamageCase> DamagedFiles() {
  const Dem good = ThreeProfiles();
  const std::string text = good.Text();
  std::vector<DamageCase> cases;
  cases.push_back({"empty file", ""});
  cases.push_back({"empty first line", "\n" + text});
  cases.push_back({"short first line", "name only\n1 2 3"});
  cases.push_back({"image bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(300, '\x7f')});
  cases.push_back({"binary zeros", std::string(2000, '\0')});
  std::string header = good.HeaderText();
  cases.push_back({"level code not a number", Replace(text, header.substr(144, 6), "   abc")});
  Dem d = good;
  d.profileCount = "    -1";
  cases.push_back({"negative profile count", d.Text()});
  d.profileCount = "2147483647";
  cases.push_back({"huge profile count", d.Text()});
  d.profileCount = Int(1000000);
  cases.push_back({"profile count past the file", d.Text()});
  d.profileCount = " 99999999999";
  cases.push_back({"profile count past int", d.Text()});
  d.profileCount = "      ";
  cases.push_back({"no profile count", d.Text()});
  d = good;
  d.profiles[1].count = 2000000000;
  cases.push_back({"huge elevation count", d.Text()});
  d.profiles[1].count = 100000;
  cases.push_back({"elevation count past the file", d.Text()});
  d = good;
  d.profiles.pop_back();
  d.profileCount = Int(3);
  cases.push_back({"a profile missing", d.Text()});
  cases.push_back({"elevation not a number", Replace(text, Int(8), "    8a")});
  cases.push_back({"elevation past int", Replace(text, Int(8), "99999999999")});
  cases.push_back({"elevation a real", Replace(text, Int(8), "   8.5")});
  cases.push_back({"zero byte in a profile", Replace(text, Int(8), std::string("  \0  8", 6))});
  // A few thousand samples that ask for a grid of more than 2^26 cells.
  d = Dem();
  d.profiles.assign(8200, Profile{0, {1}});
  d.profiles[0].samples.assign(8200, 5);
  cases.push_back({"grid far larger than its samples", d.Text()});
  return cases;
}

struct NoNumberCase {
  const char *what;
  std::string real;            // the first real written so is replaced by a word that is no number
  std::vector<double> second;  // the second row then
};

// A real that is no number reads as 0.0; the file loads without a word said.
TEST_F(LoadDEMTest, RealsThatAreNoNumberReadAsZero) {
  Dem d;
  d.profiles = {{0, {1, 2, 3, 4}}, {600, {21, 22}}};
  const std::string text = d.Text();
  const std::vector<double> asWritten = {0, 0, 21, 22};
  const NoNumberCase cases[] = {
      {"a projection parameter", Real(0.0), asWritten},
      {"the header's highest elevation", Real(5000.0), asWritten},
      {"a profile's x", Real(100.0), asWritten},
      {"a profile's y: it starts at the corner", Real(600.0), {21, 22, 0, 0}},
      // The north-east corner at x = 0: the mean edge grows to 640 long.
      {"a corner: the profile is 3.75 spacings from the corner", Real(1000.0), {21, 22, 0, 0}},
  };
  for (const NoNumberCase &c : cases) {
    SCOPED_TRACE(c.what);
    for (const char *word : {"nope", "--", "D+02"}) {
      Write("words.dem", Replace(text, c.real, std::string(20, ' ') + word));
      std::filesystem::remove("dem3.dat");
      LoadResult r = Load("words.dem");
      EXPECT_TRUE(r.messages.empty()) << word << ": " << (r.messages.empty() ? "" : r.messages[0]);
      ASSERT_EQ(r.width, 4) << word;
      ASSERT_EQ(r.height, 2) << word;
      EXPECT_EQ(std::vector<double>(r.heights.begin(), r.heights.begin() + 4), (std::vector<double>{1, 2, 3, 4}));
      EXPECT_EQ(std::vector<double>(r.heights.begin() + 4, r.heights.end()), c.second) << word;
      EXPECT_TRUE(Exists("dem3.dat")) << word;
    }
  }
}

TEST_F(LoadDEMTest, DamagedFilesFailWithTheWarning) {
  FBitmapHeight node;
  for (const DamageCase &c : DamagedFiles()) {
    Write("good.dem", ThreeProfiles().Text());
    ASSERT_EQ(Load(node, "good.dem").width, 4);
    std::filesystem::remove("dem3.dat");
    Write("bad.dem", c.text);
    LoadResult r = Load(node, "bad.dem");
    EXPECT_TRUE(r.FailedWith(Damaged("bad.dem"))) << c.what << ": " << (r.messages.empty() ? "-" : r.messages[0]);
    EXPECT_FALSE(Exists("dem3.dat")) << c.what;
    // The node evaluates its empty grid.
    double v = 1;
    node.Eval(v, &globalCore->defaultContext);
    EXPECT_EQ(v, 0.0) << c.what;
  }
}

TEST_F(LoadDEMTest, ReaderIsEmptyAfterAFailure) {
  Write("good.dem", ThreeProfiles().Text());
  Write("bad.dem", "nothing here");
  FLoadDEM reader;
  std::ifstream good("good.dem");
  ASSERT_TRUE(reader.LoadFile(good));
  EXPECT_EQ(reader.NumberProfiles(), 3);
  EXPECT_EQ(reader.MaxProfile(), 4);
  double *data = reader.GetData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[3], 1234567);
  delete[] data;
  std::ifstream bad("bad.dem");
  EXPECT_FALSE(reader.LoadFile(bad));
  EXPECT_EQ(reader.Elevations(), nullptr);
  EXPECT_EQ(reader.NumberProfiles(), 0);
  EXPECT_EQ(reader.GetData(), nullptr);
}

}  // namespace
