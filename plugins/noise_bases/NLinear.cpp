/*
 * Names the linear basis; its noise code stays in the header.
 */
#include "NLinear.h"

NLinear::NLinear() { name = kClassName; }

NLinear::~NLinear() = default;
