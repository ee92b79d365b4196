/*
 * Builds the monofractal on a line and sets its name.
 */
#include "F1DistortMonofrac.h"

F1DistortMonofrac::F1DistortMonofrac() { name = ClassName(); }

F1DistortMonofrac::~F1DistortMonofrac() = default;
