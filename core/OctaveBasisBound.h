#pragma once
// One octave of a fractal over a region (ValueBound.h): its basis at an
// octave point that moves by at most `scale` x (rate x radius + spread) over
// the region, where rate and spread are those of the fractal's position
// after its own mapping (the first octave's). Written once for every
// fractal family: the basis's bound over that ball around the centre's
// octave point (Noise::BoundsNear), held within the basis's range nb, and
// its gradient bound times `scale` the rate and the spread.
#include "Noise.h"
#include "ValueBound.h"

// centre: the octave point at the region's centre, `dimensions` coordinates.
Bounded OctaveBasisBound(Noise *basis, const NoiseBound &nb, int dimensions, const double *centre, double scale,
                         double rate, double spread, double radius);
