#include "FPow.h"

#include "ParamMaker.h"

// These nodes tell the objects around them that they are going before the
// base destructors run.
namespace {
void TellGoing(ParamObj *o) {
  o->TellDependsOn(DEPEND_DELETED, nullptr);
  o->TellDependedOnBy(DEPEND_DELETED, nullptr);
}
}  // namespace

FPow::FPow() : UnaryFunction(2, "Base") {
  MakeParam<double>(*this, 1, 2.0, "Exponent", Attr().PerSample());
  name = ClassName();
}
FPow::~FPow() { TellGoing(this); }

FSqr::FSqr() : UnaryFunction(1, "Value") { name = ClassName(); }
FSqr::~FSqr() { TellGoing(this); }

FSqrt::FSqrt() : UnaryFunction(1, "Value") { name = ClassName(); }
FSqrt::~FSqrt() { TellGoing(this); }
