#include "FSetVecLength.h"

#include "ParamMaker.h"

// A second request for "Vector" keeps the input that is there (PolyFunction):
// replacing it would drop its value and generator link.
FSetVecLength::FSetVecLength() : TypedEval(2) {
  MakeParam<double>(*this, 0, 1.0, "Length", Attr().PerSample().Range(0.0, 1e50));
  DeclareInput(1, "Vector");
  name = ClassName();
}
FSetVecLength::~FSetVecLength() = default;
