#include "FOceanDepth.h"

#include "ParamMaker.h"

FOceanDepth::FOceanDepth() {
  SetParamCount(1);
  ParamMaker::Make<Vec3d>(this, 0, Vec3d(0, 0, 0), 1, "Position");
  name = ClassName();
}
FOceanDepth::~FOceanDepth() = default;
