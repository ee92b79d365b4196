#pragma once
// A scene object placed on or around the planet: its transformation takes
// points from the object's own frame into the world.
#include "ParamObj.h"
#include "Vectors.h"

class Object : public ParamObj {
 public:
  ~Object() override;
  OTYPE ObjectType() override { return OTYPE_OBJECT; }

  // Local to world for row vectors (p * M); row 3 holds the translation, so
  // the object's origin lies at that row's first three elements.
  Matrix M;
  const Matrix &GetMatrix() const { return M; }
};
