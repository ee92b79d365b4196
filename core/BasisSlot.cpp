/*
 * Redoes the cast when a slot's object or type changes, caching a null result as well.
 */
#include "BasisSlot.h"

void BasisSlot::Look(ParamObj *o, const std::type_info *type) {
  object_ = o;
  type_ = type;
  noise_ = dynamic_cast<Noise *>(o);
}
