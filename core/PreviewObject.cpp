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
