/*
 * Creates 1D monofractals and reports their class ID as its own.
 */
#include "F1DistortMonofracPlug.h"

#include "F1DistortMonofrac.h"

uint32_t F1DistortMonofracPlug::UniqueID() { return F1DistortMonofrac::kUniqueID; }

Plugged *F1DistortMonofracPlug::Create() { return new F1DistortMonofrac; }
