/*
 * Builds the multifractal on a line and sets its name.
 */
#include "F1DistortMultifrac.h"

F1DistortMultifrac::F1DistortMultifrac() { name = ClassName(); }

F1DistortMultifrac::~F1DistortMultifrac() = default;
