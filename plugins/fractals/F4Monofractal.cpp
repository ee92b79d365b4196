/*
 * Builds the 4D monofractal by handing its labels to the wrapper.
 */
#include "F4Monofractal.h"

F4Monofractal::F4Monofractal() : MonofractalWrapper<Vec4d>("4D", "Monofractal 4D") {}

F4Monofractal::~F4Monofractal() = default;
