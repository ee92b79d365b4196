#include "SceneObject.h"

#include <gtest/gtest.h>

#include <memory>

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
  b.M = Matrix::Scale(2, 2, 2) * Matrix::Translation(Vec3d(1, -2, 3));
  EXPECT_EQ(&b.GetMatrix(), &b.M);
  Vec3d p(1, 1, 1);
  p *= b.GetMatrix();
  EXPECT_EQ(p, Vec3d(3, 0, 5));
}

}  // namespace
