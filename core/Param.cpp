/*
 * Links parameters to the functions that drive them, creates default parameters by type and steps
 * over stored records. A link has two sides, the generator pointer here and the function's list of
 * driven parameters, and SetFunction and the destructor keep them in step.
 */
#include "Param.h"

#include "Function.h"
#include "SParam.h"

Param::Param(ParamObj *o)
    : generator(nullptr),
      owner(o),
      valueRef(nullptr),
      numKeys(0),
      maxKeys(0),
      keyPositions(nullptr),
      converter(&globalConverter),
      aux2(0),
      aux3(0),
      aux4(0),
      aux5(-1),
      aux6(kDefaultEditor),
      aux8(0),
      aux9(0),
      aux10(0) {
  functionList.DeleteList();
}

Param::~Param() {
  // A generator that outlives us must not keep pointing here.
  if (generator) generator->RemoveDrivenParam(this);
  functionList.DeleteList();
}

bool Param::SetFunction(Function *f) {
  if (generator == f) return true;
  // Checked before the old link is touched, so a refused function leaves the current generator in
  // place. Null skips the check and simply unlinks.
  if (f && ParamObj::CheckLink(owner, f) != LinkCheck::kAllowed) return false;
  if (generator) generator->RemoveDrivenParam(this);
  generator = f;
  if (f) f->AddDrivenParam(this);
  return true;
}

// Gives null for a type without a case here, so the result must be tested before use.
Param *NewDefaultParameter(ParamObj *owner, PTYPE type, int /*keys*/, const std::string &name) {
  Param *p = nullptr;
  switch (type) {
    case PTYPE_INT:
      p = new SParam<int>(owner, 0);
      break;
    case PTYPE_DOUBLE:
      p = new SParam<double>(owner, 0.0);
      break;
    case PTYPE_VEC2D:
      p = new SParam<Vec2d>(owner, Vec2d());
      break;
    case PTYPE_VEC3D:
      p = new SParam<Vec3d>(owner, Vec3d());
      break;
    case PTYPE_VEC4D:
      p = new SParam<Vec4d>(owner, Vec4d());
      break;
    case PTYPE_QUATERNION:
      // The identity rotation; an all-zero quaternion would describe no rotation.
      p = new QuaternionParam(owner, Vec4d(0, 0, 0, 1));
      break;
    case PTYPE_COLOR:
      p = new SParam<Color>(owner, Color());
      break;
    case PTYPE_COLORA:
      p = new SParam<ColorA>(owner, ColorA());
      break;
    case PTYPE_STRING:
      p = new SParam<std::string>(owner, std::string());
      break;
    default:
      return nullptr;
  }
  p->name = name;
  return p;
}

bool PeekParamRecord(VaskInputStream &in, PTYPE &type) {
  int64_t pos = in.tellg();
  uint32_t tag = 0;
  in >> tag >> type;
  bool ok = in.good() && tag == kParamRecordTag && (type == PTYPE_EMPTY || IsValidPTYPE(type));
  // A short read leaves the stream failed, so its state is cleared before seeking back. The
  // verdict was taken beforehand.
  in.clear();
  in.seekg(pos);
  return ok;
}

bool SkipParamRecord(VaskInputStream &in) {
  uint32_t tag = 0, length = 0;
  PTYPE type = PTYPE_EMPTY;
  in >> tag >> type;
  if (!in.good() || tag != kParamRecordTag) return false;
  // An empty record ends after its type and carries no length.
  if (type == PTYPE_EMPTY) return true;
  if (!IsValidPTYPE(type)) return false;
  in >> length;
  // Compared with what remains, because seeking past the end need not fail by itself.
  if (!in.good() || length > in.Remaining()) return false;
  in.seekg(static_cast<int64_t>(length), std::ios_base::cur);
  return in.good();
}
