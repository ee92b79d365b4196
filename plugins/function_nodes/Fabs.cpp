/*
 * Builds the absolute value node on UnaryFunction with one input slot.
 */
#include "Fabs.h"

FAbs::FAbs() : UnaryFunction(1, "Abs point") { name = ClassName(); }
FAbs::~FAbs() = default;
