/*
 * Creates undistorted 3D monofractals and reports their class ID as its own.
 */
#include "F3MonofractalPlug.h"

#include "F3Monofractal.h"

uint32_t F3MonofractalPlug::UniqueID() { return F3Monofractal::kUniqueID; }

Plugged *F3MonofractalPlug::Create() { return new F3Monofractal; }
