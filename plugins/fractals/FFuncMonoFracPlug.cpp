/*
 * Creates the function monofractal and reports the id its class declares.
 */
#include "FFuncMonoFracPlug.h"

#include "FFuncMonoFrac.h"

uint32_t FFuncMonoFracPlug::UniqueID() { return FFuncMonoFrac::kUniqueID; }

Plugged *FFuncMonoFracPlug::Create() { return new FFuncMonoFrac; }
