// The marker location node: the plugged scene object's origin in every type.
#include "FMarkerLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Core.h"
#include "Electrician.h"
#include "FArithmetic.h"
#include "SceneObject.h"
#include "TypedValues.h"

namespace {

// The marker node's result does not depend on the sample's point, so the default context serves
// for nearly all single evaluations here.
FunContext *Ctx() { return &globalCore->defaultContext; }

// The smallest scene object that can be plugged in. Its matrix M comes from Object, and the tests
// move the marker by assigning to it.
class Marker : public Object {
 public:
  // A virtual call in a constructor reaches the class being constructed, so the name here is this
  // class's own.
  Marker() { name = ClassName(); }
  uint32_t UniqueID() override { return 0x7E0002; }
  std::string ClassName() override { return "Test Marker"; }
};

// A type with its expected value as text, so that one list can hold values of different C++ types.
// ExpectForms parses the text once the type is known.
struct Form {
  PTYPE type;
  const char *expected;
};

// Every type of the node against the texts of the expected values.
void ExpectForms(FMarkerLocation &node, const std::vector<Form> &forms) {
  for (const Form &f : forms) {
    SCOPED_TRACE("type " + std::to_string(f.type));
    WithType(f.type, [&](auto tag) {
      using T = typename decltype(tag)::type;
      const T expected = Parse<T>(f.expected);
      T v{};
      node.Eval(v, Ctx());
      EXPECT_TRUE(SameValue(v, expected)) << Show(v) << " expected " << Show(expected);
    });
  }
}

TEST(FMarkerLocation, SlotTakesFiveObjectTypesPushedAtTheFront) {
  FMarkerLocation node;
  EXPECT_EQ(node.numParams, 0);
  ASSERT_EQ(node.numSubPlugs, 1);
  EXPECT_EQ(node.subPlugNames[0], "Marker Object");
  EXPECT_EQ(node.GetSubPlug(0), nullptr);
  const OTYPE expected[] = {OTYPE_PREVIEWOBJECT, OTYPE_OBJECT, OTYPE_SATELLITE, OTYPE_LIGHT, OTYPE_HELPEROBJECT};
  // The index is not checked by the node: the valid slot 0 and indices outside the range get the
  // same list.
  for (int index : {0, 1, -1, 99}) {
    SCOPED_TRACE(index);
    // A new list for each index, since SubPlugType adds to what it is given.
    TList<OTYPE> types;
    types.Add(OTYPE_CAMERA);  // already there: stays behind the five
    node.SubPlugType(index, types);
    // Five types from the node plus the camera that was there before.
    ASSERT_EQ(types.Count(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(types.Get(i), expected[i]) << i;
    EXPECT_EQ(types.Get(5), OTYPE_CAMERA);
    EXPECT_EQ(node.SubPlugCreate(index), nullptr);
  }
}

TEST(FMarkerLocation, TranslatedMarkerInEveryType) {
  FMarkerLocation node;
  Marker marker;
  marker.M = Matrix::Translation(Vec3d(10, 20, 30));
  ASSERT_EQ(node.SetSubPlug(0, &marker), 1);
  // Types with fewer components take the leading ones, so int and double get x = 10. Missing
  // components are filled in: 0 for the fourth of a Vec4d, 1 for alpha.
  ExpectForms(node, {{PTYPE_VEC3D, "10 20 30"},
                     {PTYPE_INT, "10"},
                     {PTYPE_DOUBLE, "10"},
                     {PTYPE_VEC2D, "10 20"},
                     {PTYPE_VEC4D, "10 20 30 0"},
                     {PTYPE_COLOR, "10 20 30"},
                     {PTYPE_COLORA, "10 20 30 1"}});
  std::string text, expected;
  node.Eval(text, Ctx());
  // The text is compared with the converter's own output for the same vector, so the test does not
  // fix a number format.
  Converter::convert(Vec3d(10, 20, 30), expected);
  EXPECT_EQ(text, expected);
  // The quaternion's fourth component is the caller's.
  Quaternion q(-1, -2, -3, 0.25);
  node.Eval(q, Ctx());
  EXPECT_TRUE(SameValue(q, Quaternion(10, 20, 30, 0.25))) << Show(q);
  // The marker is declared after the node and so is destroyed first. The slot is emptied while the
  // marker still exists.
  node.SetSubPlug(0, nullptr);
}

TEST(FMarkerLocation, PositionIsTheMarkersOriginWhateverItsTurnAndScale) {
  FMarkerLocation node;
  Marker marker;
  // The translation is applied last, so the scale and the turn leave it alone and the origin ends
  // up at exactly (-4, 5, 6.5).
  marker.M = Matrix::Scale(3, 3, 3) * Matrix::AxisAngle(Vec3d(0, 0, 1), 1.0) * Matrix::Translation(Vec3d(-4, 5, 6.5));
  node.SetSubPlug(0, &marker);
  Vec3d p;
  node.Eval(p, Ctx());
  EXPECT_EQ(p, Vec3d(-4, 5, 6.5));
  node.SetSubPlug(0, nullptr);
}

TEST(FMarkerLocation, MovingTheMarkerMovesTheResultAndEverySampleGetsIt) {
  FMarkerLocation node;
  Marker marker;
  node.SetSubPlug(0, &marker);
  // The nines must be overwritten, which tells a written zero from an untouched variable.
  Vec3d p(9, 9, 9);
  node.Eval(p, Ctx());
  EXPECT_EQ(p, Vec3d(0, 0, 0));  // a new object sits at the origin
  // The matrix changes while the marker stays plugged, so the node has to read it at each
  // evaluation and may not keep a copy from the first.
  marker.M = Matrix::Translation(Vec3d(1, 2, 3));
  FunContext elsewhere;
  // A far-off sample point must make no difference to the result.
  elsewhere.point = Vec3d(500, -7, 2);
  node.Eval(p, &elsewhere);
  EXPECT_EQ(p, Vec3d(1, 2, 3));

  // Block evaluation: active samples get the position, unmarked ones zero.
  std::vector<FunContext> ctx(4);
  for (int i = 0; i < 4; ++i) ctx[i].point = Vec3d(i * 10.0, -i, i);
  // Unlike the crater and curve nodes, this one gives an inactive sample zero instead of computing
  // it.
  ctx[2].active = 0;
  Vec3d block[4];
  const int depth = globalCore->memStack.Depth();
  node.SIMDEval(block, ctx.data(), 2, 2);
  EXPECT_EQ(globalCore->memStack.Depth(), depth);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(block[i], i == 2 ? Vec3d(0, 0, 0) : Vec3d(1, 2, 3)) << i;
  double xs[4];
  // The same contexts as one row of doubles: active samples get x = 1, and the third gets 0.
  node.SIMDEval(xs, ctx.data(), 4, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(xs[i], i == 2 ? 0.0 : 1.0) << i;
  node.SetSubPlug(0, nullptr);
}

TEST(FMarkerLocation, EmptySlotGivesTheOrigin) {
  FMarkerLocation node;
  // An empty slot gives the same forms as a marker at (0, 0, 0), so alpha is still 1.
  ExpectForms(node, {{PTYPE_VEC3D, "0 0 0"},
                     {PTYPE_INT, "0"},
                     {PTYPE_DOUBLE, "0"},
                     {PTYPE_VEC2D, "0 0"},
                     {PTYPE_VEC4D, "0 0 0 0"},
                     {PTYPE_COLOR, "0 0 0"},
                     {PTYPE_COLORA, "0 0 0 1"}});
  Quaternion q(5, 6, 7, 8);
  node.Eval(q, Ctx());
  // Without a marker w is left to the caller as well, so the 8 survives.
  EXPECT_TRUE(SameValue(q, Quaternion(0, 0, 0, 8)));
  std::vector<FunContext> ctx(3);
  // The block starts as ones, so the zeros have to be written even though there is no marker.
  Vec3d block[3] = {Vec3d(1, 1, 1), Vec3d(1, 1, 1), Vec3d(1, 1, 1)};
  node.SIMDEval(block, ctx.data(), 3, 1);
  for (const Vec3d &b : block) EXPECT_EQ(b, Vec3d(0, 0, 0));
}

TEST(FMarkerLocation, PluggedObjectThatIsNotASceneObjectCountsAsNoMarker) {
  // It has no matrix to read; the node must not treat it as if it had one.
  FMarkerLocation node;
  // A function node, which can be plugged by pointer but is no scene object.
  FAdd notAnObject;
  node.SetSubPlug(0, &notAnObject);
  Vec3d p(9, 9, 9);
  node.Eval(p, Ctx());
  EXPECT_EQ(p, Vec3d(0, 0, 0));
  node.SetSubPlug(0, nullptr);
}

TEST(FMarkerLocation, DeletedMarkerLeavesTheSlotEmpty) {
  FMarkerLocation node;
  auto marker = std::make_unique<Marker>();
  marker->M = Matrix::Translation(Vec3d(4, 4, 4));
  node.SetSubPlug(0, marker.get());
  // The marker is deleted while still plugged in. The slot must then read as null, or the next
  // evaluation would follow a pointer to freed memory.
  marker.reset();
  EXPECT_EQ(node.GetSubPlug(0), nullptr);
  Vec3d p(9, 9, 9);
  node.Eval(p, Ctx());
  EXPECT_EQ(p, Vec3d(0, 0, 0));
}

TEST(FMarkerLocation, NodeFromTheModuleReadsTheMarkersMatrix) {
  // The module must recognise a scene object made outside it.
  Electrician registry;
  ASSERT_TRUE(registry.LoadModule(std::string(std::getenv("VASK_PLUGIN_DIR")) + "/function_nodes.so"));
  // Declared after the registry and so destroyed before it.
  std::unique_ptr<Function> node(dynamic_cast<Function *>(registry.Create(FMarkerLocation::kUniqueID)));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Category(), "Leaf Nodes");
  Marker marker;
  marker.M = Matrix::Translation(Vec3d(10, 20, 30));
  // The marker's class is defined in this test, so the module knows it only through the base class
  // Object.
  node->SetSubPlug(0, &marker);
  Vec3d p;
  node->Eval(p, Ctx());
  EXPECT_EQ(p, Vec3d(10, 20, 30));
  Vec2d v;
  node->Eval(v, Ctx());
  EXPECT_EQ(v, Vec2d(10, 20));
  node->SetSubPlug(0, nullptr);
}

}  // namespace
