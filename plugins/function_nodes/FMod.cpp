#include "FMod.h"

FMod::FMod() : PolyFunction(2) {
  DeclareInput(0, "Modulo Value");
  DeclareInput(1, "Modulo Base");
  name = ClassName();
}
FMod::~FMod() = default;
