/*
 * Checks how a scene object keeps and changes its placement, using a minimal concrete subclass.
 * Points are row vectors multiplied by the object's matrix, so the left factor of a product acts
 * first and the position sits in row 3. The transform tests set M directly, apply an operation and
 * compare transformed points or matrix entries with expected values.
 */
#include "SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Core.h"
#include "TestRegistry.h"

namespace {

class Box : public Object {
 public:
  uint32_t UniqueID() override { return 0x7E1001; }
  std::string ClassName() override { return "Box"; }
};

TEST(SceneObject, IsASceneObjectPlacedAtTheOriginWhenNew) {
  std::unique_ptr<ParamObj> o(new Box);
  EXPECT_EQ(o->ObjectType(), OTYPE_OBJECT);
  Object *object = dynamic_cast<Object *>(o.get());
  ASSERT_NE(object, nullptr);
  Vec3d origin(0, 0, 0);
  origin *= object->GetMatrix();
  EXPECT_EQ(origin, Vec3d(0, 0, 0));
}

TEST(SceneObject, MatrixTakesLocalPointsIntoTheWorld) {
  Box b;
  // The scale is on the left and acts first: (1, 1, 1) becomes (2, 2, 2), then (3, 0, 5).
  b.M = Matrix::Scale(2, 2, 2) * Matrix::Translation(Vec3d(1, -2, 3));
  EXPECT_EQ(&b.GetMatrix(), &b.M);
  Vec3d p(1, 1, 1);
  p *= b.GetMatrix();
  EXPECT_EQ(p, Vec3d(3, 0, 5));
}

}  // namespace

namespace {

constexpr double kQuarter = 1.57079632679489661923;  // 90 degrees

// Turns first, then moves: local (1, 0, 0) goes to (0, 1, 0) and then to (5, 1, 0).
Matrix TurnedAndPlaced() { return Matrix::AxisAngle(Vec3d(0, 0, 1), kQuarter) * Matrix::Translation(Vec3d(5, 0, 0)); }

// kQuarter is a rounded pi / 2, so its computed cosine is not exactly 0 and turned points need a
// tolerance.
void ExpectNear(const Vec3d &got, const Vec3d &want) {
  EXPECT_NEAR(got.x, want.x, 1e-12);
  EXPECT_NEAR(got.y, want.y, 1e-12);
  EXPECT_NEAR(got.z, want.z, 1e-12);
}

// World positions worked out by hand: rotations and scales act in world axes
// about the origin (row 3), which they leave in place.
TEST(SceneObject, TransformsMoveTheMatrixAsRowVectorTransforms) {
  struct Case {
    const char *what;
    Matrix start;
    std::function<void(Object &)> op;
    Vec3d local, world, origin;
  };
  // In the world-axes cases the start lays local x along world y. Scaling by (2, 3, 4) therefore
  // stretches that offset by 3 and gives (5, 3, 0); scaling in local axes would give (5, 2, 0).
  const Case cases[] = {
      {"translate adds to row 3",
       Matrix(),
       [](Object &o) { o.Translate(Vec3d(1, -2, 3)); },
       {1, 1, 1},
       {2, -1, 4},
       {1, -2, 3}},
      {"translations add up",
       Matrix::Translation(Vec3d(1, 1, 1)),
       [](Object &o) { o.Translate(Vec3d(0.5, 0, -1)); },
       {0, 0, 0},
       {1.5, 1, 0},
       {1.5, 1, 0}},
      {"translate keeps the axes",
       TurnedAndPlaced(),
       [](Object &o) { o.Translate(Vec3d(0, 0, 2)); },
       {1, 0, 0},
       {5, 1, 2},
       {5, 0, 2}},
      {"rotate about the origin",
       Matrix::Translation(Vec3d(5, 0, 0)),
       [](Object &o) { o.Rotate(Quaternion::FromAxisAngle(Vec3d(0, 0, 1), kQuarter)); },
       {1, 0, 0},
       {5, 1, 0},
       {5, 0, 0}},
      {"rotate in world axes",
       TurnedAndPlaced(),
       [](Object &o) { o.Rotate(Quaternion::FromAxisAngle(Vec3d(1, 0, 0), kQuarter)); },
       {1, 0, 0},
       {5, 0, 1},
       {5, 0, 0}},
      {"scale about the origin",
       Matrix::Translation(Vec3d(5, 0, 0)),
       [](Object &o) { o.Scale(Vec3d(2, 3, 4)); },
       {1, 1, 1},
       {7, 3, 4},
       {5, 0, 0}},
      {"scale in world axes",
       TurnedAndPlaced(),
       [](Object &o) { o.Scale(Vec3d(2, 3, 4)); },
       {1, 0, 0},
       {5, 3, 0},
       {5, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Box b;
    b.M = c.start;
    c.op(b);
    ExpectNear(c.local * b.M, c.world);
    ExpectNear(b.Origin(), c.origin);
    // The last column must stay 0, 0, 0, 1, or the matrix would no longer be affine.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.M(i, 3), 0.0);
    EXPECT_EQ(b.M(3, 3), 1.0);
    EXPECT_EQ(b.FindTransformCentre(), Vec3d(0, 0, 0));
  }
}

TEST(SceneObject, StandsAloneAndTheRemainingTransformStepsChangeNothing) {
  Box b;
  b.M = TurnedAndPlaced();
  EXPECT_EQ(b.GroupMember(), nullptr);
  // A non-null argument is what gives the next check its meaning: the object still reports no
  // group.
  b.SetGroupMembership(&b);
  EXPECT_EQ(b.GroupMember(), nullptr);
  EXPECT_EQ(b.CanBeGroupMember(), 0);
  EXPECT_EQ(b.IsTwoSided(), 0);
  b.SetUnitScale();
  b.TransformEnd();
  b.ConformMatrices();
  b.TranslatePivot(Vec3d(1, 2, 3));
  b.RotatePivot(Quaternion::FromAxisAngle(Vec3d(0, 1, 0), 1.0));
  // Built by the same function as the start, so exact equality holds unless one of the steps
  // altered the matrix.
  Matrix want = TurnedAndPlaced();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(b.M(r, c), want(r, c)) << r << "," << c;
}

TEST(SceneObject, CloneKeepsThePlacement) {
  // The plug carries the same id that Box::UniqueID returns, and it is registered before Clone is
  // called.
  globalCore->GetElectrician().Register(new LocalPlug<Box, 0x7E1001, OTYPE_OBJECT>);
  Box b;
  b.M = TurnedAndPlaced();
  b.Scale(Vec3d(2, 2, 2));
  std::unique_ptr<ParamObj> c(b.Clone());
  auto *copy = dynamic_cast<Box *>(c.get());
  ASSERT_NE(copy, nullptr);
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(copy->M(r, col), b.M(r, col));
}

}  // namespace
