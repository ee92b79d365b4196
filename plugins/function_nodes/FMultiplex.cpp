#include "FMultiplex.h"

#include "ParamMaker.h"

FMultiplex::FMultiplex() {
  SetParamCount(4);
  ParamMaker::Make<double>(this, 0, 0.0, 1, "X component");
  ParamMaker::Make<double>(this, 1, 0.0, 1, "Y component");
  ParamMaker::Make<double>(this, 2, 0.0, 1, "Z component");
  ParamMaker::Make<double>(this, 3, 0.0, 1, "W component");
  name = ClassName();
}
FMultiplex::~FMultiplex() = default;

FDeMultiplex::FDeMultiplex() {
  SetParamCount(2);
  ParamMaker::Make<Vec4d>(this, 0, Vec4d(0, 0, 0, 0), 1, "Vector");
  ParamMaker::Make<int>(this, 1, 0, 1, "Component");
  name = ClassName();
}
FDeMultiplex::~FDeMultiplex() = default;
