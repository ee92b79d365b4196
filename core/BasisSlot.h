#pragma once
// The noise basis held in a sub-plug slot. A cast across modules compares
// type names, which costs more than a sample's octave loop: the answer is
// kept for the object and its dynamic type, and worked out again only when
// either changes. The classic and the domain fractals keep one per slot.
#include <typeinfo>
#include "Noise.h"

class BasisSlot {
 public:
  // o as a noise basis; null when o is null or no basis.
  Noise *Get(ParamObj *o) {
    if (!o) return nullptr;
    const std::type_info *type = &typeid(*o);
    if (o != object_ || type != type_) Look(o, type);
    return noise_;
  }

 private:
  void Look(ParamObj *o, const std::type_info *type);

  ParamObj *object_ = nullptr;
  const std::type_info *type_ = nullptr;
  Noise *noise_ = nullptr;
};
