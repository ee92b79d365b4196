/*
 * Sets up one per-sample position input and the single curve that evaluation and bounds read.
 */
#include "FCurve.h"

#include "ParamMaker.h"

FCurve::FCurve() {
  SetParamCount(1);
  MakeParam<double>(*this, 0, 0.0, "Curve position", Attr().PerSample());
  numCurves = 1;
  curves = new CurveHolder *[1];
  curves[0] = new CurveHolder(1, "Curve");
  name = ClassName();
}
FCurve::~FCurve() = default;
