/*
 * Creates the 4D monofractal and reports the id its class declares.
 */
#include "F4MonofractalPlug.h"

#include "F4Monofractal.h"

uint32_t F4MonofractalPlug::UniqueID() { return F4Monofractal::kUniqueID; }

Plugged *F4MonofractalPlug::Create() { return new F4Monofractal; }
