#pragma once
// The real-time view's fog of the radial and spectral fogs: exponential, of
// one fixed density whatever their parameters, in the given colour with
// alpha 1. OpenGL fog is neither enabled nor disabled.
#include "Color.h"

namespace atmos {

constexpr float kFixedFogDensity = 1.3862944e-9f;

void FixedGLFog(const Color &colour);

}  // namespace atmos
