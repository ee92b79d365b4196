#include "Ftrig.h"

FTan::FTan() : PolyFunction(1) {
  DeclareInput(0, "Tangent point");
  name = ClassName();
}
FTan::~FTan() = default;

FSine::FSine() : PolyFunction(1) {
  DeclareInput(0, "Sine point");
  name = ClassName();
}
FSine::~FSine() = default;

FCosine::FCosine() : PolyFunction(1) {
  DeclareInput(0, "Cosine point");
  name = ClassName();
}
FCosine::~FCosine() = default;
