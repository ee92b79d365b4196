/*
 * Sets only the display name; the evaluation is inline in the header.
 */
#include "NSteps.h"

NSteps::NSteps() { name = kClassName; }

NSteps::~NSteps() = default;
