/*
 * Builds the distorted monofractal in space and sets its name.
 */
#include "F3DistortMonofrac.h"

F3DistortMonofrac::F3DistortMonofrac() { name = ClassName(); }

F3DistortMonofrac::~F3DistortMonofrac() = default;
