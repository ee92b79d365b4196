/*
 * Checks the conversion between RGB and HSL at three levels: the plain functions rgb2hsl and
 * hsl2rgb, the two nodes that apply them to an input, and the same nodes created from the plug-in
 * module. Tables of known pairs fix the conventions, and round trips show that the two directions
 * agree. The node tests compare single samples with blocks. A node has no input until one is
 * created for it, directly or by connecting its output, so that step comes before any use of
 * params[0].
 */
#include "FColourcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Electrician.h"
#include "NodeCheck.h"
#include "RampSource.h"
#include "SParam.h"
#include "TypedValues.h"

using namespace nodecheck;

namespace {

const double kTol = 1e-12;

// The result is a Color used as a plain triple: hue in r, saturation in g and lightness in b, with
// hue counted in whole turns.
Color ToHsl(const Color &c) {
  Color k;
  rgb2hsl(c.r, c.g, c.b, k.r, k.g, k.b);
  return k;
}
Color ToRgb(const Color &c) {
  Color k;
  hsl2rgb(c.r, c.g, c.b, k.r, k.g, k.b);
  return k;
}

// ---- the converters ----

TEST(FColourcon, Rgb2Hsl) {
  // For (0.2, 0.4, 0.6) the extremes are 0.6 and 0.2, so lightness is 0.4 and saturation 0.4 / 0.8
  // = 0.5. Blue is largest, so hue is (4 + (0.2 - 0.4) / 0.4) / 6 = 3.5 / 6. The last row differs
  // by only 4e-7 between components and still counts as grey.
  const struct {
    Color rgb, hsl;
  } cases[] = {
      {Color(0.2, 0.4, 0.6), Color(3.5 / 6, 0.5, 0.4)},
      {Color(1, 0, 0), Color(1.0, 1, 0.5)},  // red's hue is a whole turn
      {Color(0, 1, 0), Color(1.0 / 3, 1, 0.5)},
      {Color(0, 0, 1), Color(2.0 / 3, 1, 0.5)},
      {Color(0.5, 0.25, 0.75), Color(0.75, 0.5, 0.5)},
      {Color(1, 0, 1), Color(5.0 / 6, 1, 0.5)},
      // greys, dark and light, keep their lightness and have no hue or saturation
      {Color(0, 0, 0), Color(0, 0, 0)},
      {Color(0.3, 0.3, 0.3), Color(0, 0, 0.3)},
      {Color(0.8, 0.8, 0.8), Color(0, 0, 0.8)},
      {Color(1, 1, 1), Color(0, 0, 1)},
      {Color(0.8, 0.8000004, 0.8), Color(0, 0, 0.8000002)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Show(c.rgb));
    Color k = ToHsl(c.rgb);
    EXPECT_TRUE(NearValue(k, c.hsl, kTol)) << Show(k);
    // Greys have no spread between their components, and dividing by it would give a value that is
    // not a number.
    EXPECT_FALSE(std::isnan(k.r) || std::isnan(k.g) || std::isnan(k.b));
  }
  EXPECT_EQ(ToHsl(Color(1, 0, 0)).r, 1.0);  // exactly
}

TEST(FColourcon, Hsl2Rgb) {
  // Hue times 6 selects the sextant. 1/12 gives 0.5, halfway through the first, so green has risen
  // to 0.5; 1.25 folds to 0.25 and gives 1.5, where red has fallen to 0.5. The row with -0.05
  // shows that results are not clamped to 0..1.
  const struct {
    Color hsl, rgb;
  } cases[] = {
      {Color(1.0 / 12, 1, 0.5), Color(1, 0.5, 0)},
      {Color(0.5, 1, 0.25), Color(0, 0.5, 0.5)},
      {Color(0.3, 0, 0.7), Color(0.7, 0.7, 0.7)},
      {Color(0, 0, 0), Color(0, 0, 0)},
      {Color(3.5 / 6, 0.5, 0.4), Color(0.2, 0.4, 0.6)},
      {Color(-0.05, 1, 0.5), Color(1, -0.3, 0)},  // sextant 0 with a negative fraction
      // whole turns fold away
      {Color(1.0, 1, 0.5), Color(1, 0, 0)},
      {Color(1.25, 1, 0.5), Color(0.5, 1, 0)},
      {Color(-0.75, 1, 0.5), Color(0.5, 1, 0)},
      {Color(3.0, 0.5, 0.5), Color(0.75, 0.25, 0.25)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Show(c.hsl));
    Color k = ToRgb(c.hsl);
    EXPECT_TRUE(NearValue(k, c.rgb, kTol)) << Show(k);
  }
}

TEST(FColourcon, Hsl2RgbAlwaysWritesItsResults) {
  for (double h : {0.0, 0.5, 0.999, 1.0, 2.5, -3.0, 1e300, -1e300, std::nan("")}) {
    SCOPED_TRACE(h);
    // The 99 is a marker for an output that was never assigned. A result that is not a number also
    // differs from it, so this test asks only that something is written, even for hues too large
    // for an int.
    double r = 99, g = 99, b = 99;
    hsl2rgb(h, 1, 0.5, r, g, b);
    EXPECT_NE(r, 99);
    EXPECT_NE(g, 99);
    EXPECT_NE(b, 99);
  }
}

TEST(FColourcon, RoundTripsComeBack) {
  const Color colours[] = {Color(1, 0, 0),       Color(0, 1, 0),          Color(0, 0, 1),       Color(1, 1, 0),
                           Color(0, 1, 1),       Color(1, 0, 1),          Color(0.2, 0.4, 0.6), Color(0.9, 0.1, 0.3),
                           Color(0.8, 0.8, 0.8), Color(0.95, 0.95, 0.95), Color(1, 1, 1),       Color(0.3, 0.3, 0.3),
                           Color(0, 0, 0),       Color(0.6, 0.59, 0.61)};
  for (const Color &c : colours) {
    SCOPED_TRACE(Show(c));
    Color back = ToRgb(ToHsl(c));
    EXPECT_TRUE(NearValue(back, c, kTol)) << Show(back);
  }
}

// ---- the nodes ----

std::unique_ptr<FRgb2Hsl> Rgb2HslOf(PTYPE t, const char *value) {
  auto node = std::make_unique<FRgb2Hsl>();
  // The input has to exist before it can be set, and its type decides how the text is read.
  node->CreateDefaultParameter(0, t);
  node->params[0]->Set(std::string(value), Ctx());
  return node;
}

TEST(FColourcon, InputsAreMadeOnDemandWithoutAValue) {
  FRgb2Hsl to;
  FHsl2Rgb from;
  for (PolyFunction *node : {static_cast<PolyFunction *>(&to), static_cast<PolyFunction *>(&from)}) {
    ASSERT_EQ(node->numParams, 1);
    EXPECT_EQ(node->params[0], nullptr);
    // The driven parameter holds (1, 1, 1) so that the test can tell that the new input takes over
    // its type but not its value.
    SParam<Vec3d> driven(nullptr, Vec3d(1, 1, 1));
    node->SetOverriddenParam(&driven);
    ASSERT_NE(node->params[0], nullptr);
    EXPECT_EQ(node->params[0]->Type(), PTYPE_VEC3D);
    EXPECT_EQ(node->params[0]->GetBaseVec3d(), Vec3d(0, 0, 0));
  }
  EXPECT_EQ(to.params[0]->name, "RGB");
  EXPECT_EQ(from.params[0]->name, "HSL");
}

TEST(FColourcon, Rgb2HslNodeGivesEveryType) {
  const double h = 3.5 / 6, s = 0.5, l = 0.4;
  // Int is the mean on the 0..255 scale: 0.49444 * 255 is about 126.08, giving 126. The vector
  // types hold hue, lightness, saturation in that order, while Color keeps hue, saturation,
  // lightness.
  const struct {
    PTYPE type;
    std::string expected;
  } cases[] = {
      {PTYPE_INT, "126"},
      {PTYPE_VEC2D, "0.58333333333333 0.4"},
      {PTYPE_VEC3D, "0.58333333333333 0.4 0.5"},
      {PTYPE_VEC4D, "0.58333333333333 0.4 0.5 0"},
      {PTYPE_QUATERNION, "0.58333333333333 0.4 0.5 0"},
      {PTYPE_COLOR, "0.58333333333333 0.5 0.4"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    auto node = Rgb2HslOf(PTYPE_COLOR, "0.2 0.4 0.6");
    ExpectSingleAndBlock(*node, c.type, c.expected, 1e-6);
  }
  // The mean of the converted components, with its own factor.
  auto node = Rgb2HslOf(PTYPE_COLOR, "0.2 0.4 0.6");
  // The expected value repeats the node's own factor. Dividing by 3 instead would differ by about
  // 5e-14, more than the tolerance of 1e-15.
  ExpectSingleAndBlock<double>(*node, ((h + l) + s) * 0.3333333333333, 1e-15);
  double mean;
  node->Eval(mean, Ctx());
  EXPECT_NEAR(mean, 0.4944444, 1e-7);
  // Text: the input's own, unconverted.
  ExpectSingleAndBlock<std::string>(*node, node->params[0]->GetString(Ctx()));
  // A ColorA keeps the input's alpha.
  auto withAlpha = Rgb2HslOf(PTYPE_COLORA, "1 0 0 0.25");
  ExpectSingleAndBlock(*withAlpha, PTYPE_COLORA, "1 1 0.5 0.25");
}

TEST(FColourcon, Hsl2RgbNodeKeepsAlphaAndText) {
  auto node = std::make_unique<FHsl2Rgb>();
  node->CreateDefaultParameter(0, PTYPE_COLORA);
  node->params[0]->Set(std::string("0.5 1 0.25 0.3"), Ctx());
  ExpectSingleAndBlock(*node, PTYPE_COLORA, "0 0.5 0.5 0.3", kTol);
  ExpectSingleAndBlock(*node, PTYPE_COLOR, "0 0.5 0.5", kTol);
  ExpectSingleAndBlock(*node, PTYPE_VEC3D, "0 0.5 0.5", kTol);  // red, blue, green
  FHsl2Rgb text;
  text.CreateDefaultParameter(0, PTYPE_STRING);
  // The text could not be read as a colour, so its unchanged return shows that strings bypass the
  // conversion.
  text.params[0]->Set(std::string("not a colour"), Ctx());
  ExpectSingleAndBlock<std::string>(text, "not a colour");
}

TEST(FColourcon, ChainedNodesGiveRedBackAndKeepLightGreys) {
  // Red goes in, through hue 1.0, and red comes out; a light grey stays itself.
  for (const char *colour : {"1 0 0", "0.8 0.8 0.8", "0.95 0.95 0.95", "0.2 0.4 0.6"}) {
    SCOPED_TRACE(colour);
    FRgb2Hsl to;
    FHsl2Rgb from;
    SParam<Color> target(nullptr, Color());
    // Connecting an output creates the node's input, so the chain is built from the target
    // backwards: from.params[0] exists only after this call, and to.params[0] only after the next.
    ConnectGenerator(&target, &from);
    ConnectGenerator(from.params[0], &to);
    to.params[0]->Set(std::string(colour), Ctx());
    ExpectSingleAndBlock(from, PTYPE_COLOR, colour, kTol);
    target.SetFunction(nullptr);
  }
}

TEST(FColourcon, BlocksMatchSingleSamples) {
  for (int which = 0; which < 2; ++which) {
    for (PTYPE t : kAllTypes) {
      SCOPED_TRACE(std::to_string(which) + " type " + std::to_string(t));
      std::unique_ptr<PolyFunction> node;
      if (which == 0) {
        node = std::make_unique<FRgb2Hsl>();
      } else {
        node = std::make_unique<FHsl2Rgb>();
      }
      RampSource input(0.25);
      std::unique_ptr<Param> target(NewDefaultParameter(nullptr, t, 1, "target"));
      ConnectGenerator(target.get(), node.get());
      node->params[0]->SetFunction(&input);
      // The depth is taken before the block is evaluated, so the depth the input sees during it
      // shows how many scratch arrays the node was holding at that moment.
      const int depth = globalCore->memStack.Depth();
      ExpectBlockMatchesSingle(*node, t);
      // Colours convert in place; the other numeric types take one scratch array.
      const bool inPlace = t == PTYPE_COLOR || t == PTYPE_COLORA || t == PTYPE_STRING;
      EXPECT_EQ(input.depthInBlock, inPlace ? depth : depth + 1);
      ExpectEmptyBlocksWriteNothing(*node, t);
      target->SetFunction(nullptr);
    }
  }
}

TEST(FColourcon, TheModulesNodesConvertTheSameWay) {
  const char *dir = std::getenv("VASK_PLUGIN_DIR");
  // Declared before the nodes and so destroyed after them, which matters because their code
  // belongs to the module loaded here.
  Electrician registry;
  ASSERT_TRUE(registry.LoadModule(std::string(dir ? dir : "plugins") + "/function_nodes.so"));
  std::unique_ptr<Function> to(dynamic_cast<Function *>(registry.Create(0x10013)));
  std::unique_ptr<Function> from(dynamic_cast<Function *>(registry.Create(0x10014)));
  // A failed creation or a cast to the wrong type leaves a null pointer, which must stop the test
  // before the nodes are connected.
  ASSERT_TRUE(to && from);
  SParam<Color> target(nullptr, Color());
  ConnectGenerator(&target, from.get());
  ConnectGenerator(from->GetParam(0), to.get());
  to->GetParam(0)->Set(Color(1, 0, 0), Ctx());
  // Reading the target pulls the value through both nodes: red becomes hue 1.0 in the first and
  // comes back as red from the second.
  Color single = target.GetColor(Ctx());
  EXPECT_TRUE(NearValue(single, Color(1, 0, 0), kTol)) << Show(single);
  std::vector<FunContext> ctx = Contexts(4);
  Color block[4];
  target.SIMDGetColor(block, ctx.data(), 2, 2);
  for (const Color &c : block) EXPECT_TRUE(NearValue(c, Color(1, 0, 0), kTol)) << Show(c);
  target.SetFunction(nullptr);
}

}  // namespace
