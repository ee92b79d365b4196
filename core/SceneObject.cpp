#include "SceneObject.h"

// Out of line so the class's type information lives in the library and
// plug-ins can recognise a scene object among their sub-plugs.
Object::~Object() = default;

ParamObj *Object::Clone() {
  ParamObj *c = ParamObj::Clone();
  if (auto *o = dynamic_cast<Object *>(c)) o->M = M;
  return c;
}

int Object::Save(VaskOutputStream &out) {
  return SaveFramed(out, [this](VaskOutputStream &b) { SavePlacement(b); });
}

int Object::Load(VaskInputStream &in) {
  return LoadFramed(in, [this](VaskInputStream &b) { return LoadPlacement(b); });
}

void Object::SavePlacement(VaskOutputStream &out) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out << M(i, j);
}

int Object::LoadPlacement(VaskInputStream &in) {
  // Bodies stored before objects kept their placement end here.
  if (in.Remaining() == 0) return 1;
  Matrix m = M;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) in >> m(i, j);
  if (!in.good()) return 0;
  M = m;
  return 1;
}

void Object::Translate(const Vec3d &offset) {
  M(3, 0) += offset.x;
  M(3, 1) += offset.y;
  M(3, 2) += offset.z;
}

// The axis rows carry no translation, so acting on them alone is the
// transform about the origin; the fourth column stays as it is.
void Object::Scale(const Vec3d &factors) {
  for (int i = 0; i < 3; ++i) {
    M(i, 0) *= factors.x;
    M(i, 1) *= factors.y;
    M(i, 2) *= factors.z;
  }
}

void Object::Rotate(const Quaternion &rotation) {
  Matrix r = Matrix::FromQuaternion(rotation);
  for (int i = 0; i < 3; ++i) {
    Vec3d row = r.TransformDirection(Vec3d(M(i, 0), M(i, 1), M(i, 2)));
    M(i, 0) = row.x;
    M(i, 1) = row.y;
    M(i, 2) = row.z;
  }
}
