/*
 * Builds the heterofractal in space and sets its name.
 */
#include "F3DistortHeterofrac.h"

F3DistortHeterofrac::F3DistortHeterofrac() { name = ClassName(); }

F3DistortHeterofrac::~F3DistortHeterofrac() = default;
