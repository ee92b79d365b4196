#pragma once
// A scene object the real-time view shows: it prepares and updates its
// preview for a camera, draws itself, answers hit tests and may be placed
// with the mouse. The base draws nothing and is never hit.
#include "Color.h"
#include "DrawingContext.h"
#include "HitInfo.h"
#include "SceneObject.h"

class Camera;

class PreviewObject : public Object {
 public:
  ~PreviewObject() override;
  OTYPE ObjectType() override { return OTYPE_PREVIEWOBJECT; }
  ParamObj *Clone() override;
  // Object's body and M, then i32 visible and i32 previewChanged, inside the
  // object's frame; a body without the flags keeps them as they are.
  int Load(VaskInputStream &in) override;
  int Save(VaskOutputStream &out) override;

  virtual int CanMouseConstruct() { return 0; }
  // Mouse placement; each answers non-zero when it took the event.
  virtual int MouseDown(Vec3d, FunContext *, const Matrix &) { return 0; }
  virtual int MouseDrag(Vec3d, FunContext *) { return 0; }
  virtual int MouseUp(Vec3d, FunContext *) { return 0; }
  virtual void PreparePreview(Camera *, FunContext *) {}
  // Non-zero once the preview is complete; callers repeat it until then.
  virtual int UpdatePreview(Camera *, FunContext *) { return 1; }
  virtual void SetPreviewQuality(int quality) { previewQuality = quality; }
  virtual void DeletePreview() {}
  virtual void WireDraw(DrawingContext *) {}
  virtual void ShadeDraw(DrawingContext *) {}
  virtual void TextureDraw(DrawingContext *) {}
  // Non-zero on a hit at the view position, with its world position in hit.
  virtual int HitTest(Camera *, Vec2d, HitInfo &) { return 0; }
  // The box the object's own geometry spans; the base has only its origin.
  virtual void PrimBoundBox(Vec3d &min, Vec3d &max) { min = max = Origin(); }
  virtual int IsVisible() { return visible_; }
  virtual void SetVisible(int visible) { visible_ = visible; }

  Color wireColor{0.8, 0.8, 0.3};
  Color highlightColor{0.95, 0.45, 0.0};
  int previewChanged = 1;  // the preview must be rebuilt
  int previewQuality = 0;
  double previewFactor = 1.0;  // detail setting of the main preview object

 private:
  int visible_ = 1;
};
