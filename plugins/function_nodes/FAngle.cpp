#include "FAngle.h"

#include "ParamMaker.h"

FAngle::FAngle() {
  SetParamCount(2);
  ParamMaker::Make<Vec3d>(this, 0, Vec3d(0, 0, 0), 1, "Vector 1");
  ParamMaker::Make<Vec3d>(this, 1, Vec3d(0, 0, 0), 1, "Vector 2");
  name = ClassName();
}

FAngle::~FAngle() {
  TellDependsOn(DEPEND_DELETED, nullptr);
  TellDependedOnBy(DEPEND_DELETED, nullptr);
}
