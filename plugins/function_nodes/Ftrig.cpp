/*
 * Builds the tangent, sine and cosine nodes, each a UnaryFunction with a single input slot.
 */
#include "Ftrig.h"

FTan::FTan() : UnaryFunction(1, "Tangent point") { name = ClassName(); }
FTan::~FTan() = default;

FSine::FSine() : UnaryFunction(1, "Sine point") { name = ClassName(); }
FSine::~FSine() = default;

FCosine::FCosine() : UnaryFunction(1, "Cosine point") { name = ClassName(); }
FCosine::~FCosine() = default;
