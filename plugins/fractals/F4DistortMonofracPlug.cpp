/*
 * Makes the 4D distorted monofractal and reports the id its class declares.
 */
#include "F4DistortMonofracPlug.h"

#include "F4DistortMonofrac.h"

uint32_t F4DistortMonofracPlug::UniqueID() { return F4DistortMonofrac::kUniqueID; }

Plugged *F4DistortMonofracPlug::Create() { return new F4DistortMonofrac; }
