/*
 * Gives each arithmetic node its input names and made-input value: 0 for add and subtract, 1 for
 * multiply and divide.
 */
#include "FArithmetic.h"

FAdd::FAdd() : ArithmeticFunction("Add 1", "Add 2", 0.0) { name = ClassName(); }
FAdd::~FAdd() = default;

FSubtract::FSubtract() : ArithmeticFunction("Subtract 1", "Subtract 2", 0.0) { name = ClassName(); }
FSubtract::~FSubtract() = default;

FMultiply::FMultiply() : ArithmeticFunction("Mult 1", "Mult 2", 1.0) { name = ClassName(); }
FMultiply::~FMultiply() = default;

FDivide::FDivide() : ArithmeticFunction("Divide 1", "Divide 2", 1.0) { name = ClassName(); }
FDivide::~FDivide() = default;
