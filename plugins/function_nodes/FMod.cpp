/*
 * Declares the two inputs and bounds their remainder component by component. Inputs that are
 * unknown or differ in component count leave the result unknown.
 */
#include "FMod.h"

FMod::FMod() : TypedEval(2) {
  DeclareInput(0, "Modulo Value");
  DeclareInput(1, "Modulo Base");
  name = ClassName();
}
FMod::~FMod() = default;

void FMod::Bound(const BoundRegion &region, int components, ValueBound &out) {
  ValueBound a, b;
  InputBound(0, region, components, a);
  InputBound(1, region, components, b);
  out = ValueBound::Unknown();
  if (!a.Known() || !b.Known() || a.components != b.components) return;
  out.components = a.components;
  // Start from zero, because the loop can only raise these to the largest component's figure.
  out.rate = out.spread = 0.0;
  for (int i = 0; i < out.components; ++i) {
    const Bounded r = modulo::RemainderBound(a.Component(i), b.Component(i));
    out.lo[i] = r.lo;
    out.hi[i] = r.hi;
    out.value[i] = modulo::Remainder(a.value[i], b.value[i]);
    out.rate = std::fmax(out.rate, r.rate);
    out.spread = std::fmax(out.spread, r.spread);
  }
}
