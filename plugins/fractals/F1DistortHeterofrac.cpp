/*
 * Builds the heterofractal on a line and sets its name.
 */
#include "F1DistortHeterofrac.h"

F1DistortHeterofrac::F1DistortHeterofrac() { name = ClassName(); }

F1DistortHeterofrac::~F1DistortHeterofrac() = default;
