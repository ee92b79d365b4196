/*
 * Creates 2D multifractals and reports their class ID as its own.
 */
#include "F2DistortMultifracPlug.h"

#include "F2DistortMultifrac.h"

uint32_t F2DistortMultifracPlug::UniqueID() { return F2DistortMultifrac::kUniqueID; }

Plugged *F2DistortMultifracPlug::Create() { return new F2DistortMultifrac; }
