/*
 * Builds the multifractal in space and sets its name.
 */
#include "F3DistortMultifrac.h"

F3DistortMultifrac::F3DistortMultifrac() { name = ClassName(); }

F3DistortMultifrac::~F3DistortMultifrac() = default;
