/*
 * Creates distorted 3D monofractals and reports their class ID as its own.
 */
#include "F3DistortMonofracPlug.h"

#include "F3DistortMonofrac.h"

uint32_t F3DistortMonofracPlug::UniqueID() { return F3DistortMonofrac::kUniqueID; }

Plugged *F3DistortMonofracPlug::Create() { return new F3DistortMonofrac; }
