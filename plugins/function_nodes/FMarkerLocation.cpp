/*
 * Turns the object plugged into the single slot into a position. The Vec3d form does the lookup,
 * and the other output types call it and convert or copy its result, so a change there reaches
 * them all.
 */
#include "FMarkerLocation.h"

#include "ParamConvert.h"
#include "SceneObject.h"

FMarkerLocation::FMarkerLocation() {
  numSubPlugs = 1;
  // The trailing () nulls the slot, so an unconnected node holds no stray pointer.
  subPlugs = new ParamObj *[1]();
  subPlugNames = new std::string[1];
  subPlugNames[0] = "Marker Object";
  name = ClassName();
}
FMarkerLocation::~FMarkerLocation() = default;

// Each is pushed at the front of the list.
void FMarkerLocation::SubPlugType(int, TList<OTYPE> &types) {
  types.Add(OTYPE_HELPEROBJECT);
  types.Add(OTYPE_LIGHT);
  types.Add(OTYPE_SATELLITE);
  types.Add(OTYPE_OBJECT);
  types.Add(OTYPE_PREVIEWOBJECT);
}

// A plugged object that is not a scene object has no matrix to read: it
// counts as no marker.
void FMarkerLocation::Eval(Vec3d &out, FunContext *) {
  out = Vec3d(0, 0, 0);
  // Rotation and scale leave the zero vector unchanged, so only the matrix's translation shows in
  // the result. The cast also gives null for an empty slot, which keeps the origin.
  if (Object *marker = dynamic_cast<Object *>(GetSubPlug(0))) out *= marker->GetMatrix();
}

template <class T>
void FMarkerLocation::EvalFromPosition(T &out, FunContext *ctx) {
  Vec3d p;
  Eval(p, ctx);
  paramconv::Convert(p, out);
}

void FMarkerLocation::Eval(int &o, FunContext *c) { EvalFromPosition(o, c); }
void FMarkerLocation::Eval(double &o, FunContext *c) { EvalFromPosition(o, c); }
void FMarkerLocation::Eval(Vec2d &o, FunContext *c) { EvalFromPosition(o, c); }
void FMarkerLocation::Eval(Vec4d &o, FunContext *c) { EvalFromPosition(o, c); }
void FMarkerLocation::Eval(Color &o, FunContext *c) { EvalFromPosition(o, c); }
void FMarkerLocation::Eval(ColorA &o, FunContext *c) { EvalFromPosition(o, c); }
void FMarkerLocation::Eval(std::string &o, FunContext *c) { EvalFromPosition(o, c); }

// w keeps whatever the caller had in it.
void FMarkerLocation::Eval(Quaternion &out, FunContext *ctx) {
  Vec3d p;
  Eval(p, ctx);
  out.x = p.x;
  out.y = p.y;
  out.z = p.z;
}
