/*
 * Creates 4D heterofractals and reports their class ID as its own.
 */
#include "F4DistortHeterofracPlug.h"

#include "F4DistortHeterofrac.h"

uint32_t F4DistortHeterofracPlug::UniqueID() { return F4DistortHeterofrac::kUniqueID; }

Plugged *F4DistortHeterofracPlug::Create() { return new F4DistortHeterofrac; }
