#include "Satellite.h"

#include <gtest/gtest.h>

namespace {

class Rock : public Satellite {
 public:
  uint32_t UniqueID() override { return 0x7E1004; }
  std::string ClassName() override { return "Rock"; }
  Vec3d Centre() override { return Origin(); }
  double Radius() override { return 10.0; }
};

TEST(Satellite, IsAPreviewObjectOfItsOwnTypeThatStaysPutByDefault) {
  Rock r;
  EXPECT_EQ(r.ObjectType(), OTYPE_SATELLITE);
  EXPECT_NE(dynamic_cast<PreviewObject *>(static_cast<ParamObj *>(&r)), nullptr);
  r.Translate(Vec3d(0, 5e8, 0));
  r.SetTime(0.1, 0.9);
  EXPECT_EQ(r.Centre(), Vec3d(0, 5e8, 0));
  EXPECT_EQ(r.UpdatePreview(nullptr, nullptr), 1);
  EXPECT_EQ(r.IsVisible(), 1);
}

}  // namespace
