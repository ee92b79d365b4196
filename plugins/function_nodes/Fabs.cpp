#include "Fabs.h"

FAbs::FAbs() : PolyFunction(1) {
  DeclareInput(0, "Abs point");
  name = ClassName();
}
FAbs::~FAbs() = default;
