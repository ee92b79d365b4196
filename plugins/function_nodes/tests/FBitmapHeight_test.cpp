// The heightfield node: the grid from an image, the loader each file name
// goes to, bilinear values, tiling and the wrapping neighbours.
#include "FBitmapHeight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "BoundSampler.h"
#include "Converter.h"
#include "Core.h"
#include "FSamplePosition.h"
#include "ImageFiles.h"
#include "NodeTestSupport.h"
#include "TestSupport.h"
#include "VaskOhNo.h"

namespace {

enum { kPoint = 0, kFileName = 1, kScale = 2, kHeightOffset = 3, kSize = 4, kOffset = 5, kTile = 6 };
FunContext *Def() { return &globalCore->defaultContext; }

// A node whose grid the test sets directly.
class GridNode : public FBitmapHeight {
 public:
  void SetGrid(int w, int h, const std::vector<double> &values) {
    ClearGrid();
    heights = new double[values.size()];
    for (size_t k = 0; k < values.size(); ++k) heights[k] = values[k];
    gridWidth = w;
    gridHeight = h;
    NoteRange();
  }
};

// Notes the core's stable state at every box.
class StableNotingServices : public RecordingUIServices {
 public:
  int ShowDialog(std::string message, std::string caption, int kind, int x, int y) override {
    stableAtBox.push_back(globalCore->GetStableState());
    return RecordingUIServices::ShowDialog(message, caption, kind, x, y);
  }
  std::vector<int> stableAtBox;
};

class HeightTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalUIServicesObject = &ui; }
  void TearDown() override {
    GlobalUIServicesObject = nullptr;
    EXPECT_EQ(globalCore->GetStableState(), 1);
  }
  double At(FBitmapHeight &n, double x, double y) {
    n.params[kPoint]->Set(Vec2d(x, y), Def());
    double v;
    n.Eval(v, Def());
    return v;
  }
  void Name(FBitmapHeight &n, const std::string &name) { n.params[kFileName]->Set(name, Def()); }
  StableNotingServices ui;
  TempDir dir;
};

TEST_F(HeightTest, NewNodeIsZero) {
  FBitmapHeight n;
  EXPECT_EQ(n.UniqueID(), 0x10018u);
  EXPECT_EQ(n.ClassName(), "Bitmap Heightfield");
  EXPECT_EQ(n.Category(), "Utilities");
  EXPECT_EQ(n.functionFlags, 4u);
  EXPECT_EQ(n.IsValidGenerator(), 1);
  EXPECT_EQ(n.Heights(), nullptr);
  EXPECT_EQ(At(n, 0.5, 0.5), 0.0);
  int i = 7;
  n.Eval(i, Def());
  EXPECT_EQ(i, 0);
}

struct ValueCase {
  double x, y;
  int tile;
  double expected;
};

// Row 0 holds 0, 10 and row 1 holds 20, 30; x runs along a row.
TEST_F(HeightTest, BilinearValuesPlacedOnceAndTiled) {
  GridNode n;
  n.SetGrid(2, 2, {0, 10, 20, 30});
  const ValueCase cases[] = {
      {0, 0, 0, 0},
      {0.5, 0, 0, 10},
      {0, 0.5, 0, 20},
      {0.5, 0.5, 0, 30},
      {0.25, 0.25, 0, 15},
      {0.75, 0.25, 0, 15},
      {0.25, 0, 0, 5},
      {0, 0.25, 0, 10},
      // The last column blends with column 0, the last row with row 0.
      {0.75, 0, 0, 5},
      {0, 0.75, 0, 10},
      {1.0, 0.5, 0, 0},
      {-0.01, 0.5, 0, 0},
      {0.5, 1.0, 0, 0},
      {0.5, -0.01, 2, 0},
      {-0.25, 0.25, 1, 15},
      {2.25, 3.25, 1, 15},
      {-1.5, 0, 1, 10},
      {0.5, -3.5, 1, 30},
      {1.0, 0.5, 1, 20},
      {1.0, 0.5, 2, 0},
  };
  for (const ValueCase &c : cases) {
    n.params[kTile]->Set(c.tile, Def());
    EXPECT_DOUBLE_EQ(At(n, c.x, c.y), c.expected) << c.x << ", " << c.y << " tile " << c.tile;
  }
}

TEST_F(HeightTest, ScaleOffsetSizeAndPlacement) {
  GridNode n;
  n.SetGrid(2, 2, {0, 10, 20, 30});
  n.params[kScale]->Set(2.0, Def());
  n.params[kHeightOffset]->Set(5.0, Def());
  EXPECT_EQ(At(n, 0.5, 0), 25);
  EXPECT_EQ(At(n, 1.5, 0), 0.0) << "outside: neither scale nor offset";
  n.params[kSize]->Set(Vec2d(4, 2), Def());
  n.params[kOffset]->Set(Vec2d(-1, 1), Def());
  EXPECT_EQ(At(n, 1, 2), 2 * 30 + 5);
}

TEST_F(HeightTest, ValueInEveryType) {
  GridNode n;
  n.SetGrid(1, 1, {12.5});
  n.params[kPoint]->Set(Vec2d(0.5, 0.5), Def());
  Color c;
  n.Eval(c, Def());
  EXPECT_EQ(c, Color(12.5, 12.5, 12.5));
  ColorA a;
  n.Eval(a, Def());
  EXPECT_EQ(a.r, 12.5);
  EXPECT_EQ(a.a, 1);
  Vec4d v4;
  n.Eval(v4, Def());
  EXPECT_EQ(v4.x, 12.5);
  EXPECT_EQ(v4.z, 12.5);
  EXPECT_EQ(v4.w, 0);
  Quaternion q;
  n.Eval(q, Def());
  EXPECT_EQ(q.z, 12.5);
  EXPECT_EQ(q.w, 0);
  Vec2d v2;
  n.Eval(v2, Def());
  EXPECT_EQ(v2.y, 12.5);
  Vec3d v3;
  n.Eval(v3, Def());
  EXPECT_EQ(v3.z, 12.5);
  std::string s, expected;
  n.Eval(s, Def());
  Converter::convert(Color(12.5, 12.5, 12.5), expected);
  EXPECT_EQ(s, expected);
  n.SetGrid(1, 1, {-3.7});
  int i;
  n.Eval(i, Def());
  EXPECT_EQ(i, -3);
  // Blocks are the engine's sample by sample.
  std::vector<FunContext> ctx(3);
  ctx[1].active = 0;
  double out[3];
  n.SIMDEval(out, ctx.data(), 3, 1);
  EXPECT_DOUBLE_EQ(out[0], -3.7);
  EXPECT_EQ(out[1], 0.0);
}

// Far-off, infinite and undefined grid coordinates convert to no index: tiling
// folds finite ones onto the grid and gives 0 for the rest.
TEST_F(HeightTest, HugeAndNonFiniteCoordinates) {
  GridNode n;
  n.SetGrid(2, 2, {5, 10, 20, 30});
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (int tile : {0, 1}) {
    n.params[kTile]->Set(tile, Def());
    for (Vec2d p : {Vec2d(inf, 0), Vec2d(-inf, 0), Vec2d(nan, 0), Vec2d(0, nan)})
      EXPECT_EQ(At(n, p.x, p.y), 0.0) << "tile " << tile;
    EXPECT_EQ(At(n, 1e17, 0), tile ? 5.0 : 0.0);
    EXPECT_EQ(At(n, -1e300, 1e300), tile ? 5.0 : 0.0);
    EXPECT_EQ(At(n, 3e9, 0), tile ? 5.0 : 0.0);
    // A zero "Bitmap Size" puts the point on no cell.
    n.params[kSize]->Set(Vec2d(0, 1), Def());
    EXPECT_EQ(At(n, 0.25, 0.25), 0.0) << "tile " << tile;
    EXPECT_EQ(At(n, 0, 0.25), 0.0) << "tile " << tile;
    n.params[kSize]->Set(Vec2d(1, 1), Def());
  }
}

TEST_F(HeightTest, GridWithoutSamplesIsZero) {
  GridNode n;
  n.SetGrid(0, 3, {});
  n.params[kTile]->Set(1, Def());
  EXPECT_EQ(At(n, 0.5, 0.5), 0.0);
  n.SetGrid(3, 0, {});
  EXPECT_EQ(At(n, 0.5, 0.5), 0.0);
}

// The bound over a ball of positions holds the heights there: the texels
// the ball reaches (fewer than the grid's where it is small), 0 where it
// leaves a grid placed once, the whole grid's range where it reaches too
// many texels or lies at a position in no period; no rate, and for a ball
// wholly off a grid placed once, 0 exactly.
TEST_F(HeightTest, BoundsHoldTheHeightsOfTheTexelsABallReaches) {
  constexpr int kW = 16, kH = 12;
  std::vector<double> values(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) values[y * kW + x] = 100 * std::sin(1.7 * x) + 37 * y - 150;
  const double low = *std::min_element(values.begin(), values.end());
  const double high = *std::max_element(values.begin(), values.end());
  struct Case {
    const char *what;
    Vec3d centre;
    double radius;
    int tile;
    bool narrower;  // than the grid's range
    bool zeroOnly;
    bool rate;  // a finite one: the ball keeps to the grid or its tiles
  };
  const Case table[] = {
      {"inside", {40, 30, 0}, 6, 0, true, false, true},
      {"across the edge, placed once", {0, 50, 0}, 8, 0, true, false, false},
      {"across the edge, tiled", {0, 50, 0}, 8, 1, true, false, true},
      {"far off, tiled", {-8035, 12345, 7}, 5, 1, true, false, true},
      {"wholly off, placed once", {300, 30, 0}, 20, 0, false, true, true},
      {"many tiles", {0, 0, 0}, 5000, 1, false, false, true},
      {"past exact cells", {1e20, 3, 0}, 1, 1, false, false, false},
  };
  for (const Case &c : table) {
    SCOPED_TRACE(c.what);
    GridNode n;
    n.SetGrid(kW, kH, values);
    FSamplePosition position;
    n.params[kPoint]->SetFunction(&position);
    n.params[kSize]->Set(Vec2d(80, 60), Def());
    n.params[kScale]->Set(2.0, Def());
    n.params[kHeightOffset]->Set(-30.0, Def());
    n.params[kTile]->Set(c.tile, Def());
    FunContext at = *Def();
    at.point = c.centre;
    at.basisPointSet = 0;
    at.dP = 1.0;
    const BoundSampler::Found f = BoundSampler::CheckNode(n, at, c.radius, 1.0, 2.0, 1);
    EXPECT_TRUE(f.Holds()) << f.first;
    const Bounded b = f.bound.Component(0);
    EXPECT_TRUE(b.Finite());
    if (c.zeroOnly) {
      EXPECT_EQ(b.lo, 0.0);
      EXPECT_EQ(b.hi, 0.0);
      EXPECT_EQ(b.rate, 0.0);
    } else {
      EXPECT_EQ(std::isfinite(b.rate), c.rate) << b.rate;
      EXPECT_EQ(b.hi - b.lo < 2 * (high - low), c.narrower) << b.lo << " " << b.hi;
    }
    n.params[kPoint]->SetFunction(nullptr);
  }
}

// An empty node gives its 0, exactly.
TEST_F(HeightTest, BoundsOfAnEmptyNode) {
  FBitmapHeight empty;
  FunContext at = *Def();
  at.dP = 1.0;
  ValueBound b;
  BoundRegion region{&at, 10.0, 1.0, 1.0};
  empty.Bound(region, 1, b);
  ASSERT_TRUE(b.Known());
  EXPECT_EQ(b.lo[0], 0.0);
  EXPECT_EQ(b.hi[0], 0.0);
  EXPECT_EQ(b.rate, 0.0);
}

TEST_F(HeightTest, ImagePixelMeansWithTheTopRowFirst) {
  WritePng(dir.File("row.png"), MakeImage(3, 1, [](int x, int, unsigned char *p) {
             const unsigned char px[3][3] = {{255, 0, 0}, {0, 0, 0}, {90, 90, 90}};
             p[0] = px[x][0], p[1] = px[x][1], p[2] = px[x][2];
           }));
  FBitmapHeight n;
  Name(n, dir.File("row.png"));
  n.Update(kFileName, Def());
  ASSERT_EQ(n.GridWidth(), 3);
  ASSERT_EQ(n.GridHeight(), 1);
  EXPECT_EQ(n.Heights()[0], 85);
  EXPECT_EQ(n.Heights()[1], 0);
  EXPECT_EQ(n.Heights()[2], 90);
  // The top-left pixel is P = (0, 0); the top row lies along P.y = 0.
  WritePng(dir.File("tl.png"), MakeImage(2, 2, [](int x, int y, unsigned char *p) {
             p[0] = p[1] = p[2] = static_cast<unsigned char>(x == 0 && y == 0 ? 240 : 30 * (1 + x + 2 * y));
           }));
  Name(n, dir.File("tl.png"));
  n.Update(kFileName, Def());
  EXPECT_EQ(At(n, 0, 0), 240);
  EXPECT_EQ(At(n, 0.5, 0), 60);
  EXPECT_EQ(At(n, 0, 0.5), 90);
  EXPECT_TRUE(ui.log.empty());
}

struct Dispatch {
  std::string name;
  bool image;           // read by the image loader
  bool warned;          // handed to one of the elevation loaders, which report it
  std::string message;  // what they say; empty: "Unable to open the file " and the name
};

TEST_F(HeightTest, TheNameEndingChoosesTheLoader) {
  Bitmap picture = UniformImage(2, 2, 30, 60, 90);
  WritePng(dir.File("a.PNG"), picture);
  ASSERT_TRUE(WriteImageFile(dir.File("a.Tga"), picture, ImageFormat::TGA, false));
  ASSERT_TRUE(WriteImageFile(dir.File("a.BMP"), picture, ImageFormat::BMP, false));
  ASSERT_TRUE(WriteImageFile(dir.File("a.jpg"), picture, ImageFormat::JPEG, false));
  ASSERT_TRUE(WriteImageFile(dir.File("a.tif"), picture, ImageFormat::TIFF, false));
  // Image bytes under names the image loader is not given.
  WritePng(dir.File("a.jpeg"), picture);
  WritePng(dir.File("a.ddf"), picture);
  WritePng(dir.File("a.DEM"), picture);
  const Dispatch cases[] = {
      {dir.File("a.PNG"), true, false, ""},
      {dir.File("a.Tga"), true, false, ""},
      {dir.File("a.BMP"), true, false, ""},
      {dir.File("a.jpg"), true, false, ""},
      {dir.File("a.tif"), true, false, ""},
      // Image bytes name no module of a transfer and hold no elevation model.
      {dir.File("a.jpeg"), false, true, "Unable to open the file "},
      {dir.File("a.ddf"), false, true, "Unable to open the file "},
      {dir.File("a.DEM"), false, true, "The file " + dir.File("a.DEM") + " is damaged or holds no elevation model"},
      {"ab", false, true, ""},
      {"x", false, true, ""},
      {dir.File("gone.png"), false, false, ""},
  };
  for (const Dispatch &c : cases) {
    FBitmapHeight n;
    ui.log.clear();
    ui.messages.clear();
    ui.captions.clear();
    Name(n, c.name);
    n.Update(kFileName, Def());
    EXPECT_EQ(n.Heights() != nullptr, c.image) << c.name;
    if (c.image) {
      EXPECT_EQ(n.GridWidth(), 2) << c.name;
      EXPECT_NEAR(At(n, 0.25, 0.25), 60, 1.5) << c.name;  // the JPEG may shift a byte
    } else {
      EXPECT_EQ(n.GridWidth(), 0) << c.name;
      EXPECT_EQ(At(n, 0.25, 0.25), 0.0) << c.name;
    }
    if (c.warned) {
      EXPECT_EQ(ui.captions, std::vector<std::string>{"Couldn't load file"}) << c.name;
      EXPECT_EQ(ui.messages,
                std::vector<std::string>{c.message.empty() ? "Unable to open the file " + c.name : c.message})
          << c.name;
    } else {
      EXPECT_TRUE(ui.log.empty()) << c.name << ": an image that cannot be read shows nothing";
    }
  }
  for (int s : ui.stableAtBox) EXPECT_EQ(s, 0);
}

// An unnamed node has no file to read: no loader, no box.
TEST_F(HeightTest, EmptyNameReadsNothing) {
  FBitmapHeight n;
  n.PostLoad(nullptr);
  n.Update(-1, Def());
  EXPECT_EQ(n.Heights(), nullptr);
  EXPECT_TRUE(ui.log.empty());
}

// Each reload of an elevation name shows one box, so the boxes count the reloads.
TEST_F(HeightTest, ReloadsWhenTheNameChangesAndAfterALoad) {
  FBitmapHeight n;
  const std::string dem = dir.File("terrain.dem");
  Name(n, dem);
  n.Update(0, Def());
  EXPECT_EQ(ui.log.size(), 0u) << "index 0 never reloads";
  n.Update(kFileName, Def());
  EXPECT_EQ(ui.log.size(), 1u);
  EXPECT_EQ(n.FileName(), dem);
  n.Update(kFileName, Def());
  n.Update(-1, Def());
  EXPECT_EQ(ui.log.size(), 1u) << "an unchanged name does not reload";
  n.PostLoad(nullptr);
  n.PostLoad(nullptr);
  EXPECT_EQ(ui.log.size(), 3u) << "PostLoad always reloads";
  // A grid from an image is replaced by the next load, or emptied when it fails.
  WritePng(dir.File("h.png"), UniformImage(2, 2, 10, 10, 10));
  Name(n, dir.File("h.png"));
  n.Update(-1, Def());
  EXPECT_EQ(At(n, 0.5, 0.5), 10);
  Name(n, dir.File("H.png"));
  n.Update(kFileName, Def());
  EXPECT_EQ(n.Heights(), nullptr) << "the name differs in case: another file, missing";
  EXPECT_EQ(At(n, 0.5, 0.5), 0.0);
}

}  // namespace
