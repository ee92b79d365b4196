/*
 * Finds candidate classes by building one trial object of every function class and asking its
 * slots which types they accept, since the factory is asked only for its own type. The registry
 * scan and the builder share one slot test, so a class listed as a fractal has at least one slot
 * that the builder fills with a basis.
 */
#include "BasisUsers.h"

#include <memory>

#include "Electrician.h"
#include "Function.h"
#include "Plugin.h"
#include "VaskTypes.h"

namespace fuzz {

bool TakesNoise(ParamObj &object, int slot) {
  TList<OTYPE> types;
  object.SubPlugType(slot, types);
  for (auto *n = types.head; n; n = n->next)
    if (n->item == OTYPE_NOISE) return true;
  return false;
}

BasisUsers FindBasisUsers(Electrician &registry) {
  BasisUsers found;
  for (int i = 0; i < registry.NumPlugins(); ++i) {
    Plugin *factory = registry.GetByIndex(i);
    if (factory->Type() == OTYPE_NOISE) found.bases.push_back(factory);
    if (factory->Type() != OTYPE_FUNCTION) continue;
    std::unique_ptr<Plugged> made(factory->Create());
    auto *object = dynamic_cast<ParamObj *>(made.get());
    for (int k = 0; object && k < object->numSubPlugs; ++k)
      if (TakesNoise(*object, k)) {
        found.fractals.push_back(factory);
        // One matching slot is enough; going on would list a class with two noise slots twice.
        break;
      }
  }
  return found;
}

Function *FractalWithBasis(Plugin *fractal, Plugin *basis) {
  auto *f = dynamic_cast<Function *>(fractal->Create());
  if (!f) return nullptr;
  for (int k = 0; k < f->numSubPlugs; ++k)
    if (TakesNoise(*f, k))
      f->SetSubPlug(k, dynamic_cast<ParamObj *>(basis->Create()));
    else if (ParamObj *sub = f->SubPlugCreate(k))
      f->SetSubPlug(k, sub);
  return f;
}

}  // namespace fuzz
