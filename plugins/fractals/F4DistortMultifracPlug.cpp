/*
 * Allocates the 4D distorted multifractal and answers with that class's id.
 */
#include "F4DistortMultifracPlug.h"

#include "F4DistortMultifrac.h"

uint32_t F4DistortMultifracPlug::UniqueID() { return F4DistortMultifrac::kUniqueID; }

Plugged *F4DistortMultifracPlug::Create() { return new F4DistortMultifrac; }
