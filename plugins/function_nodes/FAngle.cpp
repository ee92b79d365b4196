#include "FAngle.h"

#include "ParamMaker.h"

FAngle::FAngle() {
  SetParamCount(2);
  MakeParam<Vec3d>(*this, 0, Vec3d(0, 0, 0), "Vector 1", Attr().PerSample());
  MakeParam<Vec3d>(*this, 1, Vec3d(0, 0, 0), "Vector 2", Attr().PerSample());
  name = ClassName();
}

FAngle::~FAngle() {
  TellDependsOn(DEPEND_DELETED, nullptr);
  TellDependedOnBy(DEPEND_DELETED, nullptr);
}
