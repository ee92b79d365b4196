/*
 * Creates 3D multifractals and reports their class ID as its own.
 */
#include "F3DistortMultifracPlug.h"

#include "F3DistortMultifrac.h"

uint32_t F3DistortMultifracPlug::UniqueID() { return F3DistortMultifrac::kUniqueID; }

Plugged *F3DistortMultifracPlug::Create() { return new F3DistortMultifrac; }
