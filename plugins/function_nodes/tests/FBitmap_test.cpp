// The image texture node: colours once and tiled, single and block, loading,
// retry, the locate dialog and its messages, and the older parameter sets.
#include "FBitmap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "Converter.h"
#include "Core.h"
#include "ImageFiles.h"
#include "NodeBoundCheck.h"
#include "NodeTestSupport.h"
#include "RampSource.h"
#include "StoredRecords.h"
#include "VaskOhNo.h"
#include "WxTestApp.h"

#include <wx/filedlg.h>

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;
// These are the node's parameter slots in stored order: they index params, are passed to Update as
// the changed parameter, and give the order in which the version tests write their records.
enum { kPoint = 0, kFileName = 1, kSize = 2, kOffset = 3, kTile = 4, kLoaded = 5 };
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

FunContext *Def() { return &globalCore->defaultContext; }

// An empty string stands for a failed getcwd. Tests call this after changing directory, so the
// expected path has the form the system reports, which may differ from dir.path if that goes
// through a symbolic link.
std::string Cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

// Each test gets its own directory and a new node without an image. The checks common to all tests
// sit in TearDown, so a test that only evaluates a block still proves that the scratch stack is
// balanced.
class FBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path.empty());
    // Empties the queue of anything left by an earlier test, because several tests compare the
    // whole queue or expect it to be empty.
    TakeQueuedMessages();
    depth = globalCore->memStack.Depth();
  }
  void TearDown() override {
    EXPECT_EQ(globalCore->memStack.Depth(), depth) << "scratch left on the stack";
    // The locate dialog tests see state 0 while the dialog is open, so this proves that the state
    // is put back on each way out, cancel included.
    EXPECT_EQ(globalCore->GetStableState(), 1);
  }
  // Loads `path` the way setting "File Name" does.
  void Load(const std::string &path) {
    // Set must come first: it only stores the name, and Update then reads the file named there.
    // OnlyTheFileNameAndAllParametersLoad relies on Set alone loading nothing.
    node.params[kFileName]->Set(path, Def());
    node.Update(kFileName, Def());
  }
  // The point stays in the parameter after the call, so a test may follow At with an Eval of
  // another type and read the same place.
  Color At(double x, double y) {
    node.params[kPoint]->Set(Vec2d(x, y), Def());
    Color c;
    node.Eval(c, Def());
    return c;
  }
  TempDir dir;
  FBitmap node;
  int depth = 0;
};

// The colour is copied first so that an argument such as At(x, y) is evaluated once and not once
// per component. The do-while makes the macro a single statement, which lets it be the body of a
// for without braces.
#define EXPECT_COLOR(c, R, G, B) \
  do {                           \
    Color c_ = (c);              \
    EXPECT_DOUBLE_EQ(c_.r, (R)); \
    EXPECT_DOUBLE_EQ(c_.g, (G)); \
    EXPECT_DOUBLE_EQ(c_.b, (B)); \
  } while (0)

TEST_F(FBitmapTest, NewNodeIsGreyInSamplesAndBlackInBlocks) {
  EXPECT_EQ(node.UniqueID(), 0x1000Cu);
  EXPECT_EQ(node.ClassName(), "Bitmap Node");
  EXPECT_EQ(node.Category(), "Utilities");
  EXPECT_EQ(node.IsValidGenerator(), 1);
  EXPECT_EQ(node.functionFlags, 0x104u);
  EXPECT_EQ(node.name, "Bitmap Node");
  EXPECT_EQ(node.ParamVersion(), 3);
  Color c;
  node.Eval(c, Def());
  EXPECT_COLOR(c, 0.2, 0.2, 0.2);
  double d;
  node.Eval(d, Def());
  EXPECT_EQ(d, 0.2);
  int i;
  // The double is 0.2 on a scale of 0 to 1, and the int on that same scale comes out as 0. Blocks
  // scale their ints differently, as UniformImageInBlocks shows.
  node.Eval(i, Def());
  EXPECT_EQ(i, 0);
  ColorA a;
  node.Eval(a, Def());
  EXPECT_EQ(a.a, 1.0);
  EXPECT_DOUBLE_EQ(a.r, 0.2);
  // Without an image a block is filled with black, not with the 0.2 grey of single samples.
  // Callers can see this difference, so the two paths are pinned separately.
  std::vector<FunContext> ctx = GridContexts(3, 2, 0.1, 0.1, 0.1, 0.1);
  Color block[6];
  node.SIMDEval(block, ctx.data(), 3, 2);
  for (const Color &b : block) EXPECT_COLOR(b, 0, 0, 0);
}

// Every pixel (255, 51, 102) and P = (0.5, 0.5).
TEST_F(FBitmapTest, UniformImageInEveryType) {
  // Divided by 255 the bytes are 1, 0.2 and 0.4. Since all pixels are equal, blending between
  // neighbours cannot change the result, and only the conversion to each type is tested.
  WritePng(dir.File("u.png"), UniformImage(8, 8, 255, 51, 102));
  Load(dir.File("u.png"));
  ASSERT_TRUE(node.HasImage());
  node.params[kPoint]->Set(Vec2d(0.5, 0.5), Def());
  Color c;
  node.Eval(c, Def());
  EXPECT_COLOR(c, 1, 0.2, 0.4);
  double d;
  node.Eval(d, Def());
  // The double is the mean of the components: (1 + 0.2 + 0.4) / 3, about 0.533.
  EXPECT_DOUBLE_EQ(d, 1.6 / 3);
  int i;
  node.Eval(i, Def());
  EXPECT_EQ(i, 0);
  Vec2d v2;
  node.Eval(v2, Def());
  // A single sample puts blue second: Vec2d is red and blue, while Vec3d, Vec4d and Quaternion
  // continue with green. The 0.4 in y is therefore blue and the 0.2 in z is green.
  EXPECT_EQ(v2.x, 1);
  EXPECT_DOUBLE_EQ(v2.y, 0.4);
  Vec3d v3;
  node.Eval(v3, Def());
  EXPECT_DOUBLE_EQ(v3.y, 0.4);
  EXPECT_DOUBLE_EQ(v3.z, 0.2);
  Vec4d v4;
  node.Eval(v4, Def());
  EXPECT_DOUBLE_EQ(v4.y, 0.4);
  EXPECT_DOUBLE_EQ(v4.z, 0.2);
  EXPECT_EQ(v4.w, 0);
  Quaternion q;
  node.Eval(q, Def());
  EXPECT_EQ(q.x, 1);
  EXPECT_DOUBLE_EQ(q.y, 0.4);
  EXPECT_DOUBLE_EQ(q.z, 0.2);
  EXPECT_EQ(q.w, 0);
  ColorA a;
  node.Eval(a, Def());
  EXPECT_DOUBLE_EQ(a.g, 0.2);
  EXPECT_DOUBLE_EQ(a.b, 0.4);
  EXPECT_EQ(a.a, 1);
  std::string s, expected;
  node.Eval(s, Def());
  // The expected text comes from the same converter, so the test does not depend on how many
  // digits a colour is printed with.
  Converter::convert(Color(1, 51 / 255.0, 102 / 255.0), expected);
  EXPECT_EQ(s, expected);
}

// Samples far closer than a pixel: the block int is the 0..255 mean and the
// block Vec3d keeps the colour order, unlike the single sample.
TEST_F(FBitmapTest, UniformImageInBlocks) {
  WritePng(dir.File("u.png"), UniformImage(8, 8, 255, 51, 102));
  Load(dir.File("u.png"));
  RampSource ramp;
  node.params[kPoint]->SetFunction(&ramp);
  const int nx = 3, ny = 2, n = nx * ny;
  // The step of 1e-6 is tiny against a pixel width of 1/8, so the spacing gives no cause to read a
  // reduced level.
  std::vector<FunContext> ctx = GridContexts(nx, ny, 0.5, 0.5, 1e-6, 1e-6);
  // Switches off one sample in the middle of the block. The int and double arrays start
  // uninitialised, so the zeros expected in slot 4 must be written by the node and are not simply
  // left over.
  ctx[4].active = 0;
  int ints[n];
  node.SIMDEval(ints, ctx.data(), nx, ny);
  Vec3d v3[n];
  node.SIMDEval(v3, ctx.data(), nx, ny);
  double ds[n];
  node.SIMDEval(ds, ctx.data(), nx, ny);
  Quaternion qs[n];
  node.SIMDEval(qs, ctx.data(), nx, ny);
  ColorA as[n];
  node.SIMDEval(as, ctx.data(), nx, ny);
  std::string ss[n];
  node.SIMDEval(ss, ctx.data(), nx, ny);
  std::string text;
  Converter::convert(Color(1, 0.2, 0.4), text);
  std::string blackText;
  Converter::convert(Color(0, 0, 0), blackText);
  for (int k = 0; k < n; ++k) {
    if (k == 4) {  // not to be evaluated
      EXPECT_EQ(ints[k], 0);
      EXPECT_EQ(v3[k].x, 0);
      EXPECT_EQ(ds[k], 0);
      EXPECT_EQ(qs[k].w, 0);
      EXPECT_EQ(qs[k].x, 0);
      EXPECT_EQ(as[k].r, 0);
      EXPECT_EQ(as[k].a, 1);
      EXPECT_EQ(ss[k], blackText);
      continue;
    }
    // The mean of the bytes is (255 + 51 + 102) / 3 = 136, where the single sample gave 0.
    EXPECT_EQ(ints[k], 136) << k;
    EXPECT_EQ(v3[k].x, 1);
    EXPECT_DOUBLE_EQ(v3[k].y, 0.2);
    EXPECT_DOUBLE_EQ(v3[k].z, 0.4);
    EXPECT_DOUBLE_EQ(ds[k], 1.6 / 3);
    // Quaternion keeps blue second in blocks as well, unlike the Vec3d checked above.
    EXPECT_DOUBLE_EQ(qs[k].y, 0.4);
    EXPECT_EQ(qs[k].w, 0);
    EXPECT_DOUBLE_EQ(as[k].b, 0.4);
    EXPECT_EQ(ss[k], text);
  }
  // The ramp is a local and the node belongs to the fixture, so the node outlives it. Without this
  // the parameter would keep a pointer to a destroyed object.
  node.params[kPoint]->SetFunction(nullptr);
}

// A 4 x 4 image whose every pixel differs; P at a pixel's centre gives it exactly.
class KnownPixels : public FBitmapTest {
 protected:
  // The largest blue is 15 * 15 = 225, so all values fit a byte. Blue alone identifies a pixel,
  // while red gives the column and green the row: pixel (3, 2) is (180, 120, 165).
  void SetUp() override {
    FBitmapTest::SetUp();
    WritePng(dir.File("k.png"), MakeImage(4, 4, [](int x, int y, unsigned char *p) {
               p[0] = static_cast<unsigned char>(x * 60);
               p[1] = static_cast<unsigned char>(y * 60);
               p[2] = static_cast<unsigned char>(15 * (x + 4 * y));
             }));
    Load(dir.File("k.png"));
    // A fatal failure in SetUp keeps the test body from running, so the derived tests may rely on
    // an image being there.
    ASSERT_TRUE(node.HasImage());
  }
  static Color Pixel(int x, int y) { return Color(x * 60 / 255.0, y * 60 / 255.0, 15 * (x + 4 * y) / 255.0); }
  // The unit-square point at the centre of pixel (x, y), y from the top.
  static Vec2d Centre(int x, int y) { return Vec2d((x + 0.5) / 4, 1 - (y + 0.5) / 4); }
};

TEST_F(KnownPixels, PlacedOnceAndTiled) {
  struct Case {
    // In these cases 1 repeats the image, while 0 and 2 both place it once.
    int tile;
    // The shifts are whole image widths, so tiling must return the same pixel. Pixel (0, 0) has x
    // = 0.125; shifted by -1 it is -0.875, which has to fold up to 0.125, so a plain signed
    // remainder is not enough.
    Vec2d shift;  // added to the pixel centre
    bool black;
  } cases[] = {
      {0, {0, 0}, false},  {2, {0, 0}, false}, {1, {0, 0}, false}, {1, {3, -2}, false}, {1, {-1, 0}, false},
      {1, {-7, 5}, false}, {0, {1, 0}, true},  {0, {0, -1}, true}, {2, {-1, 0}, true},
  };
  for (const Case &c : cases) {
    node.params[kTile]->Set(c.tile, Def());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        Vec2d p = Centre(x, y);
        Color got = At(p.x + c.shift.x, p.y + c.shift.y);
        Color want = c.black ? Color(0, 0, 0) : Pixel(x, y);
        EXPECT_NEAR(got.r, want.r, 1e-12) << "tile " << c.tile << " pixel " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 1e-12) << "tile " << c.tile << " pixel " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 1e-12) << "tile " << c.tile << " pixel " << x << "," << y;
      }
  }
}

TEST_F(KnownPixels, SizeAndOffsetPlaceTheImage) {
  // The image now covers (1, 1) to (3, 5), the unit coordinate being (P - offset) / size. The
  // centre (0.125, 0.875) of pixel (0, 0) is therefore reached at P = (1.25, 4.5).
  node.params[kSize]->Set(Vec2d(2, 4), Def());
  node.params[kOffset]->Set(Vec2d(1, 1), Def());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      Vec2d c = Centre(x, y);
      Color got = At(1 + 2 * c.x, 1 + 4 * c.y);
      // Blue differs for each of the 16 pixels, so this one component is enough to show that the
      // right pixel was read.
      EXPECT_NEAR(got.b, Pixel(x, y).b, 1e-12) << x << "," << y;
    }
}

TEST_F(KnownPixels, BoundsAreInclusiveWithoutTiling) {
  // (1, 1) is the top right corner, looked up; just beyond any edge is black.
  Color corner = At(1, 1);
  // The top right pixel has red 180, so any red at all tells a real lookup from the black outside
  // the image.
  EXPECT_GT(corner.r, 0.0);
  // P has its origin at the bottom left while image rows count from the top, so (0, 0) reads the
  // last row: pixel (0, 3), which is (0, 180, 180) in bytes.
  EXPECT_COLOR(At(0, 0), Pixel(0, 3).r, Pixel(0, 3).g, Pixel(0, 3).b);
  for (Vec2d p : {Vec2d(1.0001, 0.5), Vec2d(-0.0001, 0.5), Vec2d(0.5, 1.0001), Vec2d(0.5, -0.0001)})
    EXPECT_COLOR(At(p.x, p.y), 0, 0, 0);
  double d;
  // Outside a loaded image the double is 0, not the 0.2 that a node without an image gives.
  node.params[kPoint]->Set(Vec2d(2, 2), Def());
  node.Eval(d, Def());
  EXPECT_EQ(d, 0.0);
}

// Tiling folds by the remainder, so far-off points still land on a pixel and
// points that are not finite land on none.
TEST_F(KnownPixels, TilingAtHugeAndNonFiniteCoordinates) {
  node.params[kTile]->Set(1, Def());
  const double inf = std::numeric_limits<double>::infinity();
  Color origin = At(0, Centre(0, 0).y);
  // Doubles this large are all whole numbers, so the remainder is 0 and the point folds onto x =
  // 0, the place sampled as origin. The values are far beyond the range of an int, so the fold has
  // to be done in floating point.
  EXPECT_COLOR(At(1e17, Centre(0, 0).y), origin.r, origin.g, origin.b);
  EXPECT_COLOR(At(-1e300, Centre(0, 0).y), origin.r, origin.g, origin.b);
  for (Vec2d p : {Vec2d(inf, 0.5), Vec2d(0.5, -inf), Vec2d(kNaN, 0.5)}) EXPECT_COLOR(At(p.x, p.y), 0, 0, 0);
  // Blocks of the same points.
  RampSource ramp;
  node.params[kPoint]->SetFunction(&ramp);
  std::vector<FunContext> ctx = GridContexts(4, 1, 0, 0.1, 1, 0);
  // The grid only supplies valid contexts; their points are then replaced by the extreme ones,
  // which the ramp passes on as P.
  ctx[0].point = Vec3d(1e17, Centre(0, 0).y, 0);
  ctx[1].point = Vec3d(inf, 0.5, 0);
  ctx[2].point = Vec3d(kNaN, 0.5, 0);
  ctx[3].point = Vec3d(-1e300, Centre(0, 0).y, 0);
  Color out[4];
  node.SIMDEval(out, ctx.data(), 4, 1);
  EXPECT_COLOR(out[1], 0, 0, 0);
  EXPECT_COLOR(out[2], 0, 0, 0);
  for (int k : {0, 3}) EXPECT_NEAR(out[k].r, origin.r, 1.0 / 255) << k;
  node.params[kPoint]->SetFunction(nullptr);
}

// A "Bitmap Size" of 0 makes the coordinate infinite or undefined: black, in
// both modes, single and block, and never a value that is not a number.
TEST_F(KnownPixels, ZeroSizeGivesBlack) {
  RampSource ramp;
  for (Vec2d size : {Vec2d(0, 1), Vec2d(1, 0), Vec2d(0, 0)})
    for (int tile : {0, 1}) {
      node.params[kSize]->Set(size, Def());
      node.params[kTile]->Set(tile, Def());
      // With a size of 0 these points cover the different divisions by zero: 0 / 0 is not a
      // number, while 0.5 and -0.5 give infinities of either sign.
      for (Vec2d p : {Vec2d(0, 0), Vec2d(0.5, 0.5), Vec2d(-0.5, 0.25)}) {
        EXPECT_COLOR(At(p.x, p.y), 0, 0, 0);
        double d;
        node.Eval(d, Def());
        EXPECT_EQ(d, 0.0);
      }
      node.params[kPoint]->SetFunction(&ramp);
      // The grid starts at (0, 0), so one block mixes the undefined coordinate of its first sample
      // with the infinite ones of its neighbours.
      std::vector<FunContext> ctx = GridContexts(3, 3, 0, 0, 0.01, 0.01);
      Color out[9];
      node.SIMDEval(out, ctx.data(), 3, 3);
      for (const Color &c : out) EXPECT_COLOR(c, 0, 0, 0);
      node.params[kPoint]->SetFunction(nullptr);
    }
}

// Widely spaced samples read the small levels: a fine checkerboard averages to grey.
TEST_F(FBitmapTest, BlockSpacingChoosesCoarseLevels) {
  WritePng(dir.File("c.png"),
           MakeImage(64, 64, [](int x, int y, unsigned char *p) { p[0] = p[1] = p[2] = ((x + y) % 2) ? 255 : 0; }));
  Load(dir.File("c.png"));
  RampSource ramp;
  node.params[kPoint]->SetFunction(&ramp);
  // A step of 0.5 is 32 pixels, so the samples fall on the centres of pixels 16 and 48 in each
  // direction, far enough apart to call for a reduced level.
  std::vector<FunContext> wide = GridContexts(2, 2, 16.5 / 64, 16.5 / 64, 0.5, 0.5);  // pixel centres
  int out[4];
  node.SIMDEval(out, wide.data(), 2, 2);
  // Any 2 x 2 patch of the board has two black and two white pixels, whose mean of 127.5 becomes
  // 127. A read of the full image would give 0 or 255 instead.
  for (int v : out) EXPECT_EQ(v, 127);
  // The same points one at a time read the full image: a pixel, black or white.
  for (const FunContext &c : wide) {
    Color k;
    FunContext one = c;
    node.Eval(k, &one);
    EXPECT_TRUE(k.r == 0 || k.r == 1) << k.r;
  }
  node.params[kPoint]->SetFunction(nullptr);
}

TEST_F(FBitmapTest, EmptyBlocksWriteNothingAndBalanceTheStack) {
  // The values are markers that would show any write. The contexts are null as well, so a node
  // that looked at even one sample before checking the counts would crash; either count may be the
  // zero one.
  Color out[1] = {Color(5, 5, 5)};
  std::string texts[1] = {"kept"};
  node.SIMDEval(out, nullptr, 0, 3);
  node.SIMDEval(texts, nullptr, 4, 0);
  EXPECT_EQ(out[0].r, 5);
  EXPECT_EQ(texts[0], "kept");
}

// --- loading ---------------------------------------------------------------------

TEST_F(FBitmapTest, OnlyTheFileNameAndAllParametersLoad) {
  const std::string path = dir.File("red.png");
  WritePng(path, UniformImage(4, 4, 255, 0, 0));
  node.params[kFileName]->Set(path, Def());
  // An update for any other single parameter must not touch the file, even though a valid name is
  // already waiting. The -1 below means all parameters and does load.
  for (int index : {0, 2, 3, 4, 5}) node.Update(index, Def());
  EXPECT_FALSE(node.HasImage());
  node.Update(-1, Def());
  EXPECT_EQ(At(0.5, 0.5).r, 1.0);
  // The same name loads again: the file's new contents show.
  WritePng(path, UniformImage(4, 4, 0, 255, 0));
  // The name has not changed, so this fails if the node skips a load because it already knows the
  // name.
  node.Update(kFileName, Def());
  EXPECT_EQ(At(0.5, 0.5).g, 1.0);
  WritePng(path, UniformImage(4, 4, 0, 0, 255));
  node.Update(-1, Def());
  EXPECT_EQ(At(0.5, 0.5).b, 1.0);
  EXPECT_EQ(IntParam(&node, kLoaded), 1);
  EXPECT_TRUE(TakeQueuedMessages().empty());
}

TEST_F(FBitmapTest, RelativeNameBecomesTheFullPath) {
  WritePng(dir.File("rel.png"), UniformImage(4, 4, 1, 2, 3));
  ScopedWorkingDirectory in(dir.path);
  Load("rel.png");
  EXPECT_TRUE(node.HasImage());
  // The stored name must be absolute, or it would stop working once the working directory changes.
  // Cwd is read while the test's directory is still the current one.
  EXPECT_EQ(StringParam(&node, kFileName), Cwd() + "/rel.png");
}

TEST_F(FBitmapTest, MissingFileWhenTheNameIsSetIsReportedOnce) {
  const std::string path = dir.File("absent.png");
  Load(path);
  EXPECT_FALSE(node.HasImage());
  EXPECT_EQ(IntParam(&node, kLoaded), 0);
  // The name that failed is kept when it was set directly; only cancelling the locate dialog
  // empties it.
  EXPECT_EQ(StringParam(&node, kFileName), path);
  // The message is compared letter for letter, so a change to the node's wording has to be made
  // here too. Comparing the whole list also proves that nothing else was queued.
  EXPECT_EQ(TakeQueuedMessages(),
            (Messages{{"Error loading image file", "An error occured loading the file " + path}}));
  Color c;
  node.Eval(c, Def());
  EXPECT_COLOR(c, 0.2, 0.2, 0.2);
}

TEST_F(FBitmapTest, DamagedFileIsAFailedLoad) {
  const std::string path = dir.File("damaged.png");
  // The text begins with the eight-byte PNG signature, so a check of the leading bytes alone would
  // accept it; the failure has to be caught while decoding.
  WriteText(path, "\x89PNG\r\n\x1a\n but nothing after");
  Load(path);
  EXPECT_FALSE(node.HasImage());
  EXPECT_EQ(IntParam(&node, kLoaded), 0);
  EXPECT_EQ(TakeQueuedMessages().size(), 1u);
}

TEST_F(FBitmapTest, FailureRemovesTheImageAndSuccessRestoresIt) {
  const std::string good = dir.File("g.png"), bad = dir.File("none.png");
  WritePng(good, UniformImage(4, 4, 0, 255, 0));
  Load(good);
  EXPECT_EQ(At(0.5, 0.5).g, 1.0);
  Load(bad);
  EXPECT_FALSE(node.HasImage());
  EXPECT_EQ(IntParam(&node, kLoaded), 0);
  // The earlier green image must not linger after the failed load: the node looks like a new one
  // again.
  EXPECT_COLOR(At(0.5, 0.5), 0.2, 0.2, 0.2);
  Load(good);
  EXPECT_TRUE(node.HasImage());
  EXPECT_EQ(IntParam(&node, kLoaded), 1);
  EXPECT_EQ(At(0.5, 0.5).g, 1.0);
  TakeQueuedMessages();
}

// The planet's directory is gone but the image lies in the working directory.
TEST_F(FBitmapTest, AllParametersRetryTheBareFileName) {
  WritePng(dir.File("moved.png"), UniformImage(4, 4, 0, 0, 255));
  ScopedWorkingDirectory in(dir.path);
  // The stored path fails, so the node tries just "moved.png", which is found in the working
  // directory. The parameter then holds the new full path, and neither a message nor a dialog is
  // expected.
  node.params[kFileName]->Set(std::string("/no/longer/there/moved.png"), Def());
  node.Update(-1, Def());
  EXPECT_TRUE(node.HasImage());
  EXPECT_EQ(IntParam(&node, kLoaded), 1);
  EXPECT_EQ(StringParam(&node, kFileName), Cwd() + "/moved.png");
  EXPECT_TRUE(TakeQueuedMessages().empty());
}

// --- the locate dialog (real, under the test's X display) --------------------------

class LocateDialog : public FBitmapTest {
 protected:
  void SetUp() override {
    FBitmapTest::SetUp();
    NEEDS_DISPLAY();
    GlobalUIServicesObject = &ui;
  }
  void TearDown() override {
    // The global points at a member of this fixture, so it is cleared before the fixture is
    // destroyed.
    GlobalUIServicesObject = nullptr;
    // TearDown runs even when SetUp stopped early, so the toolkit is touched only if it was
    // started.
    if (WxTestApp::Started()) {
      Pump();
      EXPECT_EQ(CountDialogs(), 0);
    }
    FBitmapTest::TearDown();
  }
  // Ends the dialog with `id`, after putting `path` in it when given; notes
  // the core's stable state and the queued messages while it is open.
  DialogCloser::Handler Answer(int id, const std::string &path = "") {
    // The handler is called repeatedly while the dialog is open, and this flag carries its
    // progress from call to call. It is shared so that copies of the handler see the same
    // progress.
    auto pathSet = std::make_shared<bool>(false);
    return [this, id, path, pathSet](wxDialog *d) -> int {
      wxFileDialog *f = wxDynamicCast(d, wxFileDialog);
      // A dialog of any other kind is cancelled, so an unexpected one cannot hold up the test.
      if (!f) return wxID_CANCEL;
      // After SetPath the dialog may need time to show the new path. Ending it earlier could
      // return the old selection, so the handler waits until GetPath agrees.
      if (*pathSet) return f->GetPath() == wxString::FromUTF8(path) ? id : DialogCloser::kNotYet;
      ui.Record("Dialog");
      stableWhileOpen = globalCore->GetStableState();
      suggested = f->GetFilename().utf8_string();
      // Taking the messages here also empties the queue, so a later check for an empty queue means
      // that nothing was added after the dialog closed.
      queuedWhileOpen = TakeQueuedMessages();
      if (path.empty()) return id;
      f->SetPath(wxString::FromUTF8(path));
      *pathSet = true;
      return DialogCloser::kNotYet;
    };
  }
  RecordingUIServices ui;
  // The -1 is neither of the states the tests see, so it reveals a handler that never ran.
  int stableWhileOpen = -1;
  std::string suggested;
  Messages queuedWhileOpen;
};

TEST_F(LocateDialog, NewNodeAsksForTheEmptyName) {
  // The closer has to exist before Update, which does not return until the dialog has been
  // answered.
  DialogCloser closer(Answer(wxID_CANCEL));
  node.Update(-1, Def());
  EXPECT_TRUE(closer.handled);
  EXPECT_FALSE(closer.timedOut);
  EXPECT_EQ(queuedWhileOpen, (Messages{{"Couldn't find image file", "Please locate the file "}}));
  EXPECT_EQ(stableWhileOpen, 0);
  EXPECT_EQ(StringParam(&node, kFileName), "");
  EXPECT_EQ(IntParam(&node, kLoaded), 0);
  EXPECT_FALSE(node.HasImage());
}

TEST_F(LocateDialog, CancelEmptiesTheFileName) {
  const std::string path = "/no/such/place/lost.png";
  node.params[kFileName]->Set(path, Def());
  DialogCloser closer(Answer(wxID_CANCEL));
  node.Update(-1, Def());
  EXPECT_TRUE(closer.handled);
  EXPECT_EQ(suggested, path);  // the name is suggested as it was stored
  EXPECT_EQ(queuedWhileOpen, (Messages{{"Couldn't find image file", "Please locate the file " + path}}));
  // Idle processing must stop before the dialog opens and start again after it, on cancel too. The
  // middle entry is recorded by the handler in Answer.
  EXPECT_EQ(ui.log, (std::vector<std::string>{"StopIdleProcessing", "Dialog", "StartIdleProcessing"}));
  EXPECT_TRUE(ui.kinds.empty());  // no box: the message waits in the queue
  EXPECT_EQ(StringParam(&node, kFileName), "");
  EXPECT_EQ(IntParam(&node, kLoaded), 0);
  EXPECT_COLOR(At(0.5, 0.5), 0.2, 0.2, 0.2);
  EXPECT_TRUE(TakeQueuedMessages().empty());
}

TEST_F(LocateDialog, LocatedFileIsLoaded) {
  const std::string found = dir.File("found.png");
  WritePng(found, UniformImage(4, 4, 255, 51, 102));
  // Only the bare name matches the file in the test's directory, which is not made the working
  // directory here, so the retry fails and the dialog has to supply the path.
  node.params[kFileName]->Set(std::string("/no/such/place/found.png"), Def());
  DialogCloser closer(Answer(wxID_OK, found));
  node.Update(-1, Def());
  EXPECT_TRUE(closer.handled);
  EXPECT_FALSE(closer.timedOut);
  EXPECT_EQ(stableWhileOpen, 0);
  EXPECT_EQ(StringParam(&node, kFileName), found);
  EXPECT_EQ(IntParam(&node, kLoaded), 1);
  EXPECT_COLOR(At(0.5, 0.5), 1, 0.2, 0.4);
  EXPECT_TRUE(TakeQueuedMessages().empty());
}

// The user's choice stays in "File Name" even when it cannot be read, and is not reported again.
TEST_F(LocateDialog, LocatedFileThatCannotBeReadIsKept) {
  const std::string chosen = dir.File("notanimage.png");
  WriteText(chosen, "plain text");
  // An image is loaded first so that the test can show it being dropped when the chosen file turns
  // out to be unreadable.
  WritePng(dir.File("old.png"), UniformImage(4, 4, 9, 9, 9));
  Load(dir.File("old.png"));
  node.params[kFileName]->Set(std::string("/no/such/place/x.png"), Def());
  DialogCloser closer(Answer(wxID_OK, chosen));
  node.Update(-1, Def());
  EXPECT_TRUE(closer.handled);
  EXPECT_EQ(StringParam(&node, kFileName), chosen);
  EXPECT_EQ(IntParam(&node, kLoaded), 0);
  EXPECT_FALSE(node.HasImage());
  EXPECT_EQ(queuedWhileOpen.size(), 1u);
  EXPECT_TRUE(TakeQueuedMessages().empty());
}

// --- older parameter sets ----------------------------------------------------------

TEST_F(FBitmapTest, ParameterCountsByVersion) {
  EXPECT_EQ(node.OldVersionNumParams(1), 2);
  EXPECT_EQ(node.OldVersionNumParams(2), 5);
  EXPECT_EQ(node.OldVersionNumParams(3), 6);
}

// Settings a version 1 planet did not have start as a new node's, marks cleared.
TEST_F(FBitmapTest, VersionOneReadsPointAndName) {
  // The marks and the values below differ from a new node's, so the test can tell a slot that was
  // reset from one that was never touched.
  for (int slot : {kSize, kOffset, kTile, kLoaded}) node.params[slot]->aux1 = 77;
  node.params[kSize]->Set(Vec2d(5, 5), Def());
  node.params[kOffset]->Set(Vec2d(3, 3), Def());
  node.params[kTile]->Set(1, Def());
  node.params[kLoaded]->Set(1, Def());
  StoredRecords r;
  r.Add(Vec2d(0.25, 0.75)).Add(std::string("/old/planet/rock.png"));
  std::istringstream bytes(r.Object(1));
  VaskInputStream in(bytes);
  ASSERT_EQ(node.Load(in), 1);
  EXPECT_EQ(node.params[kPoint]->GetBaseVec2d().x, 0.25);
  EXPECT_EQ(node.params[kPoint]->GetBaseVec2d().y, 0.75);
  EXPECT_EQ(StringParam(&node, kFileName), "/old/planet/rock.png");
  EXPECT_EQ(node.params[kSize]->GetBaseVec2d().x, 1);
  EXPECT_EQ(node.params[kSize]->GetBaseVec2d().y, 1);
  EXPECT_EQ(node.params[kOffset]->GetBaseVec2d().x, 0);
  EXPECT_EQ(IntParam(&node, kTile), 0);
  EXPECT_EQ(IntParam(&node, kLoaded), 0);
  for (int slot : {kSize, kOffset, kTile, kLoaded}) EXPECT_EQ(node.params[slot]->aux1, 0u) << slot;
  EXPECT_FALSE(node.HasImage());  // loading waits for Update
}

TEST_F(FBitmapTest, VersionTwoWithAndWithoutTheLoadedRecord) {
  for (bool withLoaded : {true, false}) {
    FBitmap n;
    // The slot starts as 1 with a mark, so the pass without a sixth record proves that it is
    // actively cleared.
    n.params[kLoaded]->Set(1, Def());
    n.params[kLoaded]->aux1 = 77;
    StoredRecords r;
    r.Add(Vec2d(0.5, 0.5)).Add(std::string("a.png")).Add(Vec2d(2, 3)).Add(Vec2d(-1, -2)).Add(1);
    // The length is noted before the optional sixth record is added, since it marks where the
    // stream must stand when that record is missing.
    const size_t fiveRecords = r.Bytes().size();
    if (withLoaded) r.Add(1);
    std::istringstream bytes(r.Bytes());
    VaskInputStream in(bytes);
    ASSERT_EQ(n.OldVersionParamLoad(2, in), 1);
    EXPECT_EQ(n.params[kSize]->GetBaseVec2d().y, 3);
    EXPECT_EQ(n.params[kOffset]->GetBaseVec2d().x, -1);
    EXPECT_EQ(IntParam(&n, kTile), 1);
    EXPECT_EQ(StringParam(&n, kFileName), "a.png");
    if (withLoaded) {
      EXPECT_EQ(IntParam(&n, kLoaded), 1);
    } else {
      EXPECT_EQ(in.tellg(), static_cast<int64_t>(fiveRecords)) << "the stream stands where the sixth would begin";
      // Looking for the sixth record runs into the end of the data, and the stream must still be
      // usable afterwards so that the caller can go on reading.
      EXPECT_TRUE(in.good());
      EXPECT_EQ(IntParam(&n, kLoaded), 0);
      EXPECT_EQ(n.params[kLoaded]->aux1, 0u);
    }
  }
}

TEST_F(FBitmapTest, UnknownVersionReadsNothing) {
  StoredRecords r;
  r.Add(Vec2d(0.5, 0.5));
  std::istringstream bytes(r.Bytes());
  VaskInputStream in(bytes);
  EXPECT_EQ(node.OldVersionParamLoad(4, in), 0);
  EXPECT_EQ(node.OldVersionParamLoad(0, in), 0);
  // Both refused versions must leave the stream where it was, without consuming the record that is
  // there.
  EXPECT_EQ(in.tellg(), 0);
  // Through the object's own load the object fails as a whole.
  std::istringstream whole(r.Object(4));
  VaskInputStream win(whole);
  EXPECT_EQ(node.Load(win), 0);
}

TEST_F(FBitmapTest, CurrentVersionRoundTrip) {
  node.params[kFileName]->Set(std::string("/p/q.png"), Def());
  node.params[kSize]->Set(Vec2d(2, 4), Def());
  node.params[kTile]->Set(1, Def());
  std::ostringstream out;
  VaskOutputStream o(out);
  ASSERT_EQ(node.Save(o), 1);
  std::istringstream back(out.str());
  VaskInputStream in(back);
  int32_t version = 0;
  in >> version;
  EXPECT_EQ(version, 3);
  // Reading the version moved the stream, and Load expects to read that number itself, so the data
  // is rewound first.
  back.seekg(0);
  VaskInputStream again(back);
  FBitmap copy;
  ASSERT_EQ(copy.Load(again), 1);
  EXPECT_EQ(StringParam(&copy, kFileName), "/p/q.png");
  EXPECT_EQ(copy.params[kSize]->GetBaseVec2d().y, 4);
  EXPECT_EQ(IntParam(&copy, kTile), 1);
}

// A number over the image, placed once and tiled, and without one.
TEST_F(KnownPixels, BoundsHoldOverBalls) {
  // P has two components, so the remaining two waves of the source are filled with zeros.
  const WaveSource::Wave none{0, 0, {0, 0, 0}};
  WaveSource point({0.5, 0.8, {0.01, 0, 0.005}}, {0.5, 0.8, {0, 0.01, 0.005}}, none, none);
  node.params[kPoint]->SetFunction(&point);
  for (int tile : {0, 1}) {
    SCOPED_TRACE(tile);
    node.params[kTile]->Set(tile, Def());
    nodebound::ExpectBound(node, 1, nodebound::kInterval);
  }
  node.params[kPoint]->SetFunction(nullptr);
  FBitmap empty;
  // A node without an image gives the same value everywhere, and its bound is checked as kRate,
  // not as the kInterval used with an image.
  nodebound::ExpectBound(empty, 1, nodebound::kRate);
}

}  // namespace
