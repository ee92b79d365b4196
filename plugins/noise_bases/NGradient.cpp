/*
 * Names the gradient basis; construction otherwise rests with the base classes.
 */
#include "NGradient.h"

NGradient::NGradient() { name = kClassName; }

NGradient::~NGradient() = default;
