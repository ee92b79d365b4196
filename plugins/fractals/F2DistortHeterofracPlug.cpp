/*
 * Creates 2D heterofractals and reports their class ID as its own.
 */
#include "F2DistortHeterofracPlug.h"

#include "F2DistortHeterofrac.h"

uint32_t F2DistortHeterofracPlug::UniqueID() { return F2DistortHeterofrac::kUniqueID; }

Plugged *F2DistortHeterofracPlug::Create() { return new F2DistortHeterofrac; }
