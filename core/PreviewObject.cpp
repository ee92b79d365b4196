/*
 * Copies, saves and loads the view settings a previewed scene object adds to Object. Save and Load
 * work inside the object's frame, placement first and then the two flags, so their order must stay
 * matched.
 */
#include "PreviewObject.h"

PreviewObject::~PreviewObject() = default;

ParamObj *PreviewObject::Clone() {
  ParamObj *c = Object::Clone();
  if (auto *p = dynamic_cast<PreviewObject *>(c)) {
    p->wireColor = wireColor;
    p->highlightColor = highlightColor;
    p->previewChanged = previewChanged;
    p->previewQuality = previewQuality;
    p->previewFactor = previewFactor;
    p->visible_ = visible_;
  }
  return c;
}

int PreviewObject::Save(VaskOutputStream &out) {
  return SaveFramed(out, [this](VaskOutputStream &b) {
    SavePlacement(b);
    b << static_cast<int32_t>(visible_) << static_cast<int32_t>(previewChanged);
  });
}

int PreviewObject::Load(VaskInputStream &in) {
  return LoadFramed(in, [this](VaskInputStream &b) {
    if (!LoadPlacement(b)) return 0;
    if (b.Remaining() == 0) return 1;
    int32_t visible = 1, changed = 1;
    b >> visible >> changed;
    // Checked before the members are set, so a cut-off body changes neither flag.
    if (!b.good()) return 0;
    visible_ = visible;
    previewChanged = changed;
    return 1;
  });
}
