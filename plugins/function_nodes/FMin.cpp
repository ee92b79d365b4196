#include "FMin.h"

FMin::FMin() : PolyFunction(2) {
  DeclareInput(0, "Min Value 1");
  DeclareInput(1, "Min Value 2");
  name = ClassName();
}
FMin::~FMin() = default;

FMax::FMax() : PolyFunction(2) {
  DeclareInput(0, "Max Value 1");
  DeclareInput(1, "Max Value 2");
  name = ClassName();
}
FMax::~FMax() = default;
