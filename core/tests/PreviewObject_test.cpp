/*
 * Checks what a preview object does when its class overrides nothing but its identity: mouse,
 * drawing and hit calls do nothing, and the preview is complete at once. It also fixes the
 * starting values of the object and its records, and the state that Clone must carry over.
 */
#include "PreviewObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "Core.h"
#include "TestRegistry.h"

namespace {

constexpr uint32_t kMarkerID = 0x7E1002;

// Only the id and class name are overridden, so the other answers tested here come from the base
// classes.
class Marker : public PreviewObject {
 public:
  uint32_t UniqueID() override { return kMarkerID; }
  std::string ClassName() override { return "Marker"; }
};

TEST(PreviewObject, AnswersItsNeutralValues) {
  Marker m;
  FunContext *ctx = &globalCore->defaultContext;
  EXPECT_EQ(m.ObjectType(), OTYPE_PREVIEWOBJECT);
  // Going through a ParamObj pointer makes this a run-time check that the object is also an
  // Object.
  EXPECT_NE(dynamic_cast<Object *>(static_cast<ParamObj *>(&m)), nullptr);
  EXPECT_EQ(m.CanMouseConstruct(), 0);
  EXPECT_EQ(m.MouseDown(Vec3d(1, 2, 3), ctx, Matrix()), 0);
  EXPECT_EQ(m.MouseDrag(Vec3d(1, 2, 3), ctx), 0);
  EXPECT_EQ(m.MouseUp(Vec3d(1, 2, 3), ctx), 0);
  m.PreparePreview(nullptr, ctx);
  EXPECT_EQ(m.UpdatePreview(nullptr, ctx), 1);  // complete at once
  DrawingContext dc;
  dc.highlight = 1;
  dc.context = ctx;
  m.WireDraw(&dc);
  m.ShadeDraw(&dc);
  m.TextureDraw(&dc);
  HitInfo hit;
  hit.position = Vec3d(7, 8, 9);
  EXPECT_EQ(m.HitTest(nullptr, Vec2d(0.5, 0.5), hit), 0);
  EXPECT_EQ(hit.position, Vec3d(7, 8, 9));  // a miss leaves the record alone
  m.DeletePreview();
  EXPECT_EQ(m.FindTransformCentre(), Vec3d(0, 0, 0));
}

TEST(PreviewObject, StartsWithItsColoursFlagsAndFactor) {
  Marker m;
  EXPECT_EQ(m.wireColor, Color(0.8, 0.8, 0.3));
  EXPECT_EQ(m.highlightColor, Color(0.95, 0.45, 0.0));
  EXPECT_EQ(m.previewChanged, 1);
  EXPECT_EQ(m.previewFactor, 1.0);
  EXPECT_EQ(m.IsVisible(), 1);
  m.SetVisible(0);
  EXPECT_EQ(m.IsVisible(), 0);
  m.SetVisible(1);
  EXPECT_EQ(m.IsVisible(), 1);
  m.SetPreviewQuality(3);
  EXPECT_EQ(m.previewQuality, 3);
}

TEST(PreviewObject, BoundBoxIsTheOriginTwice) {
  Marker m;
  // The translation follows the scale and is not multiplied by it, so both corners are (10, -20,
  // 30) and not (40, -80, 120). The corners start at other values, so a call that wrote nothing
  // would fail.
  m.M = Matrix::Scale(4, 4, 4);
  m.Translate(Vec3d(10, -20, 30));
  Vec3d lo(1, 1, 1), hi(2, 2, 2);
  m.PrimBoundBox(lo, hi);
  EXPECT_EQ(lo, Vec3d(10, -20, 30));
  EXPECT_EQ(hi, Vec3d(10, -20, 30));
}

TEST(PreviewObject, RecordsStartEmpty) {
  DrawingContext dc;
  EXPECT_EQ(dc.highlight, 0);
  EXPECT_EQ(dc.camera, nullptr);
  EXPECT_EQ(dc.context, nullptr);
  HitInfo hit;
  EXPECT_EQ(hit.position, Vec3d(0, 0, 0));
}

TEST(PreviewObject, CloneKeepsPlacementAndPreviewState) {
  // Marker is registered under its id before Clone is called, so that the core is able to create
  // one.
  globalCore->GetElectrician().Register(new LocalPlug<Marker, kMarkerID, OTYPE_PREVIEWOBJECT>);
  Marker m;
  m.Translate(Vec3d(1, 2, 3));
  // The visibility, changed flag, factor and wire colour all move off their starting values, so a
  // newly built Marker that copied nothing would fail the checks below.
  m.SetVisible(0);
  m.previewChanged = 0;
  m.previewFactor = 2.5;
  m.SetPreviewQuality(2);
  m.wireColor = Color(0, 1, 0);
  std::unique_ptr<ParamObj> c(m.Clone());
  auto *copy = dynamic_cast<Marker *>(c.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Origin(), Vec3d(1, 2, 3));
  EXPECT_EQ(copy->IsVisible(), 0);
  EXPECT_EQ(copy->previewChanged, 0);
  EXPECT_EQ(copy->previewFactor, 2.5);
  EXPECT_EQ(copy->previewQuality, 2);
  EXPECT_EQ(copy->wireColor, Color(0, 1, 0));
  EXPECT_EQ(copy->highlightColor, m.highlightColor);
}

}  // namespace
