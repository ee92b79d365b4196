/*
 * Labels the two inputs of each node; the base template picks.
 */
#include "FMin.h"

FMin::FMin() : SelectionFunction("Min Value 1", "Min Value 2") { name = ClassName(); }
FMin::~FMin() = default;

FMax::FMax() : SelectionFunction("Max Value 1", "Max Value 2") { name = ClassName(); }
FMax::~FMax() = default;
