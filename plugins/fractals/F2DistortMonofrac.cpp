/*
 * Builds the monofractal in the plane and sets its name.
 */
#include "F2DistortMonofrac.h"

F2DistortMonofrac::F2DistortMonofrac() { name = ClassName(); }

F2DistortMonofrac::~F2DistortMonofrac() = default;
