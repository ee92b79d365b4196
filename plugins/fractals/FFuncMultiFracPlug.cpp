/*
 * Creates the function multifractal and reports the id its class declares.
 */
#include "FFuncMultiFracPlug.h"

#include "FFuncMultiFrac.h"

uint32_t FFuncMultiFracPlug::UniqueID() { return FFuncMultiFrac::kUniqueID; }

Plugged *FFuncMultiFracPlug::Create() { return new FFuncMultiFrac; }
