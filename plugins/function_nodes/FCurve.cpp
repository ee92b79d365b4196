#include "FCurve.h"

#include "ParamMaker.h"

FCurve::FCurve() {
  SetParamCount(1);
  ParamMaker::Make<double>(this, 0, 0.0, 1, "Curve position");
  numCurves = 1;
  curves = new CurveHolder *[1];
  curves[0] = new CurveHolder(1, "Curve");
  name = ClassName();
}
FCurve::~FCurve() = default;
