/*
 * Creates the function heterofractal and reports the id its class declares.
 */
#include "FFuncHeteroFracPlug.h"

#include "FFuncHeteroFrac.h"

uint32_t FFuncHeteroFracPlug::UniqueID() { return FFuncHeteroFrac::kUniqueID; }

Plugged *FFuncHeteroFracPlug::Create() { return new FFuncHeteroFrac; }
