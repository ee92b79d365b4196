#pragma once
// A scene object placed on or around the planet: its transformation takes
// points from the object's own frame into the world.
#include "ParamObj.h"
#include "Vectors.h"

class Object : public ParamObj {
 public:
  ~Object() override;
  OTYPE ObjectType() override { return OTYPE_OBJECT; }
  // A copy keeps the placement too.
  ParamObj *Clone() override;
  // The base body, then M (16 doubles, row by row) inside the object's frame;
  // a stored body without it keeps M as it is.
  int Load(VaskInputStream &in) override;
  int Save(VaskOutputStream &out) override;

  // Objects stand alone: no object is a group or belongs to one.
  virtual Object *GroupMember() { return nullptr; }
  virtual void SetGroupMembership(Object *) {}
  virtual int CanBeGroupMember() { return 0; }
  virtual int IsTwoSided() { return 0; }
  // Moves the object by a world offset.
  virtual void Translate(const Vec3d &offset);
  // Scale and rotation in world axes about the object's origin, applied after
  // M as row vectors are: the origin stays where it is.
  virtual void Scale(const Vec3d &factors);
  virtual void Rotate(const Quaternion &rotation);
  virtual void SetUnitScale() {}
  // The end of an interactive transformation.
  virtual void TransformEnd() {}
  virtual void ConformMatrices() {}
  virtual void TranslatePivot(const Vec3d &) {}
  virtual void RotatePivot(const Quaternion &) {}
  // Where transformations centre, in the object's own frame.
  virtual Vec3d FindTransformCentre() { return Vec3d(0, 0, 0); }

  // Local to world for row vectors (p * M); row 3 holds the translation, so
  // the object's origin lies at that row's first three elements.
  Matrix M;
  const Matrix &GetMatrix() const { return M; }
  Vec3d Origin() const { return Vec3d(M(3, 0), M(3, 1), M(3, 2)); }

 protected:
  void SavePlacement(VaskOutputStream &out);
  int LoadPlacement(VaskInputStream &in);
};
