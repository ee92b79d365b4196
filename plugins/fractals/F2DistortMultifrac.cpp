/*
 * Builds the multifractal in the plane and sets its name.
 */
#include "F2DistortMultifrac.h"

F2DistortMultifrac::F2DistortMultifrac() { name = ClassName(); }

F2DistortMultifrac::~F2DistortMultifrac() = default;
