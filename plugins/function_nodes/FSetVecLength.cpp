/*
 * Declares the inputs of a node that rescales a vector to a requested length, and bounds its
 * result. A one-component request gets the length's own bound. Wider requests combine it with the
 * vector's box, whose distance from the origin decides whether a rate can be given.
 */
#include "FSetVecLength.h"

#include "ParamMaker.h"
#include "ValueBound.h"

// A second request for "Vector" keeps the input that is there (PolyFunction):
// replacing it would drop its value and generator link.
FSetVecLength::FSetVecLength() : TypedEval(2) {
  MakeParam<double>(*this, 0, 1.0, "Length", Attr().PerSample().Range(0.0, 1e50));
  DeclareInput(1, "Vector");
  name = ClassName();
}
FSetVecLength::~FSetVecLength() = default;

void FSetVecLength::Bound(const BoundRegion &region, int components, ValueBound &out) {
  out = ValueBound::Unknown();
  ValueBound length, v;
  ParamBound(params[0], region, 1, length);
  if (components == 1 || !length.Known()) {
    if (components == 1) out = length;
    return;
  }
  InputBound(0, region, components, v);
  if (!v.Known() || v.components != components || !length.Component(0).Finite()) return;
  const Bounded L = length.Component(0);
  double nearest = 0.0, centre[4] = {0, 0, 0, 0};
  for (int i = 0; i < components; ++i) {
    if (!v.Component(i).Finite()) return;
    // Together the gaps give the box's nearest point to the origin: [3, 5] and [-6, -4] give 3 and
    // 4, so nearest is 5.
    const double gap = v.lo[i] > 0 ? v.lo[i] : v.hi[i] < 0 ? -v.hi[i] : 0.0;
    nearest += gap * gap;
    centre[i] = v.value[i];
  }
  nearest = std::sqrt(nearest);
  double len = 0.0;
  for (int i = 0; i < components; ++i) len += centre[i] * centre[i];
  len = std::sqrt(len);
  out.components = components;
  for (int i = 0; i < components; ++i) {
    // The component's share of the vector's length, by the sign it keeps.
    const Bounded share{v.lo[i] >= 0 ? 0.0 : -1.0, v.hi[i] <= 0 ? 0.0 : 1.0, 0.0, 0.0};
    Bounded c = L * share;
    if (!(nearest > 0)) c = Hull(c, Bounded::Exactly(0.0));
    out.lo[i] = c.lo;
    out.hi[i] = c.hi;
    // Follows Rescale: centre (3, 0, 4) at length 10 becomes (6, 0, 8), and a zero centre stays
    // zero.
    out.value[i] = len == 0 ? centre[i] : centre[i] / len * length.value[0];
  }
  if (nearest > 0) {
    // Rescaling magnifies the vector's changes at most by this factor: length up to 10 and nearest
    // 5 double its rate.
    const double m = L.Magnitude() / nearest;
    out.rate = ScaledRate(m, v.rate) + L.rate;
    out.spread = ScaledRate(m, v.spread) + L.spread;
  }
}
