/*
 * Names the object through ClassName once its wrapper base is built.
 */
#include "F4DistortMultifrac.h"

F4DistortMultifrac::F4DistortMultifrac() { name = ClassName(); }

F4DistortMultifrac::~F4DistortMultifrac() = default;
