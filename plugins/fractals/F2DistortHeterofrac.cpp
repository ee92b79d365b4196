/*
 * Builds the heterofractal in the plane and sets its name.
 */
#include "F2DistortHeterofrac.h"

F2DistortHeterofrac::F2DistortHeterofrac() { name = ClassName(); }

F2DistortHeterofrac::~F2DistortHeterofrac() = default;
