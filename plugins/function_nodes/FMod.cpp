#include "FMod.h"

FMod::FMod() : TypedEval(2) {
  DeclareInput(0, "Modulo Value");
  DeclareInput(1, "Modulo Base");
  name = ClassName();
}
FMod::~FMod() = default;
