/*
 * Creates 1D heterofractals and reports their class ID as its own.
 */
#include "F1DistortHeterofracPlug.h"

#include "F1DistortHeterofrac.h"

uint32_t F1DistortHeterofracPlug::UniqueID() { return F1DistortHeterofrac::kUniqueID; }

Plugged *F1DistortHeterofracPlug::Create() { return new F1DistortHeterofrac; }
