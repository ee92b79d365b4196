/*
 * Creates 3D heterofractals and reports their class ID as its own.
 */
#include "F3DistortHeterofracPlug.h"

#include "F3DistortHeterofrac.h"

uint32_t F3DistortHeterofracPlug::UniqueID() { return F3DistortHeterofrac::kUniqueID; }

Plugged *F3DistortHeterofracPlug::Create() { return new F3DistortHeterofrac; }
