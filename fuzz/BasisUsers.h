#pragma once
// The registry's noise bases and the functions that take one in a sub-plug
// slot (the fractals): what the seeds put together so that the targets
// evaluate every basis, and what a check of the seeds looks for.
#include <vector>

class Electrician;
class Function;
class ParamObj;
class Plugin;

namespace fuzz {

// Whether the object's sub-plug slot takes a noise basis.
bool TakesNoise(ParamObj &object, int slot);

struct BasisUsers {
  std::vector<Plugin *> bases, fractals;  // in registry order
};
BasisUsers FindBasisUsers(Electrician &registry);

// A new fractal of the class with a new basis of the other class in every
// slot that takes a noise basis, its other slots given their defaults; null
// when the class makes no function.
Function *FractalWithBasis(Plugin *fractal, Plugin *basis);

}  // namespace fuzz
