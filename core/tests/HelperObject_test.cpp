/*
 * Checks what a helper object answers when its mapping functions are not overridden, that
 * overrides are reached through a base reference, and that a clone keeps its type, origin and
 * visibility. Patch adds only an id and a name, so it shows the base behaviour; Square builds on
 * it and overrides the mapping.
 */
#include "HelperObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "Core.h"
#include "TestRegistry.h"

namespace {

constexpr uint32_t kPatchID = 0x7E1006;

class Patch : public HelperObject {
 public:
  uint32_t UniqueID() override { return kPatchID; }
  std::string ClassName() override { return "Patch"; }
};

TEST(HelperObject, IsAPreviewObjectOfTypeSix) {
  Patch p;
  EXPECT_EQ(p.ObjectType(), OTYPE_HELPEROBJECT);
  EXPECT_EQ(static_cast<int>(p.ObjectType()), 6);
  // Going up to ParamObj first makes the dynamic_cast a real run-time check; straight from Patch
  // it would be an upcast settled when compiling.
  EXPECT_NE(dynamic_cast<PreviewObject *>(static_cast<ParamObj *>(&p)), nullptr);
  EXPECT_EQ(p.IsVisible(), 1);
}

TEST(HelperObject, BaseMapsNothingAndLeavesTheOutputsAlone) {
  Patch p;
  HelperObject &h = p;
  // Starting values that differ from the point passed in, so that any write to the outputs would
  // show.
  Vec2d uv(0.25, -0.75);
  double blend = 42.0;
  EXPECT_EQ(h.WorldToLocal(Vec3d(1, 2, 3), uv, &blend), 0);
  EXPECT_EQ(uv, Vec2d(0.25, -0.75));
  EXPECT_EQ(blend, 42.0);
  EXPECT_EQ(h.WorldToLocal(Vec3d(1, 2, 3), uv, nullptr), 0);
  Vec3d w(5, 6, 7);
  h.LocalToWorld(Vec2d(0.5, 0.5), w);
  EXPECT_EQ(w, Vec3d(5, 6, 7));
  EXPECT_EQ(h.BlendVal(Vec3d(1, 2, 3)), 0.0);
  EXPECT_EQ(h.BlendVal(Vec2d(0.1, 0.2)), 0.0);
  EXPECT_EQ(h.GetAspectRatio(), 1.0);
}

// A derived helper is reached through the base's slots, each overload apart.
class Square : public Patch {
 public:
  int WorldToLocal(const Vec3d &p, Vec2d &uv, double *blend) override {
    uv = Vec2d(p.x, p.y);
    // A Vec2d argument picks the second overload: (0.5, 0.25) gives 0.75, where the Vec3d one
    // would give 3. The pointer may be null when the caller wants no blend value.
    if (blend) *blend = BlendVal(uv);
    return 1;
  }
  void LocalToWorld(const Vec2d &uv, Vec3d &p) override { p = Vec3d(uv.x, uv.y, 0); }
  double BlendVal(const Vec3d &) override { return 3.0; }
  double BlendVal(const Vec2d &uv) override { return uv.x + uv.y; }
  double GetAspectRatio() override { return 2.0; }
};

TEST(HelperObject, DerivedAnswersComeThroughTheBase) {
  Square s;
  HelperObject &h = s;
  Vec2d uv;
  double blend = 0;
  EXPECT_EQ(h.WorldToLocal(Vec3d(0.5, 0.25, 9), uv, &blend), 1);
  EXPECT_EQ(uv, Vec2d(0.5, 0.25));
  EXPECT_EQ(blend, 0.75);
  Vec3d w;
  h.LocalToWorld(Vec2d(1, 2), w);
  EXPECT_EQ(w, Vec3d(1, 2, 0));
  EXPECT_EQ(h.BlendVal(Vec3d(0, 0, 0)), 3.0);
  EXPECT_EQ(h.BlendVal(Vec2d(1, 1)), 2.0);
  EXPECT_EQ(h.GetAspectRatio(), 2.0);
}

TEST(HelperObject, CloneKeepsTypeAndPlacement) {
  // Patch has no Clone of its own, so the inherited one makes the copy; the class is registered
  // under its id before that call.
  globalCore->GetElectrician().Register(new LocalPlug<Patch, kPatchID, OTYPE_HELPEROBJECT>);
  Patch p;
  p.Translate(Vec3d(1, 2, 3));
  p.SetVisible(0);
  std::unique_ptr<ParamObj> c(p.Clone());
  auto *copy = dynamic_cast<HelperObject *>(c.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ObjectType(), OTYPE_HELPEROBJECT);
  EXPECT_EQ(copy->Origin(), Vec3d(1, 2, 3));
  EXPECT_EQ(copy->IsVisible(), 0);
}

}  // namespace
