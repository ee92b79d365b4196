/*
 * Builds the monofractal in four dimensions and sets its name.
 */
#include "F4DistortMonofrac.h"

F4DistortMonofrac::F4DistortMonofrac() { name = ClassName(); }

F4DistortMonofrac::~F4DistortMonofrac() = default;
