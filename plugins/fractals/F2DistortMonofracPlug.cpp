/*
 * Creates 2D monofractals and reports their class ID as its own.
 */
#include "F2DistortMonofracPlug.h"

#include "F2DistortMonofrac.h"

uint32_t F2DistortMonofracPlug::UniqueID() { return F2DistortMonofrac::kUniqueID; }

Plugged *F2DistortMonofracPlug::Create() { return new F2DistortMonofrac; }
