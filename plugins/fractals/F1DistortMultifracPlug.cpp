/*
 * Creates 1D multifractals and reports their class ID as its own.
 */
#include "F1DistortMultifracPlug.h"

#include "F1DistortMultifrac.h"

uint32_t F1DistortMultifracPlug::UniqueID() { return F1DistortMultifrac::kUniqueID; }

Plugged *F1DistortMultifracPlug::Create() { return new F1DistortMultifrac; }
