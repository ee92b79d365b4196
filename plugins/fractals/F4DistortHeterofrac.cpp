/*
 * Builds the heterofractal in four dimensions and sets its name.
 */
#include "F4DistortHeterofrac.h"

F4DistortHeterofrac::F4DistortHeterofrac() { name = ClassName(); }

F4DistortHeterofrac::~F4DistortHeterofrac() = default;
