/*
 * Builds the undistorted 3D monofractal by passing its labels to MonofractalWrapper.
 */
#include "F3Monofractal.h"

F3Monofractal::F3Monofractal() : MonofractalWrapper<Vec3d>("3D", "Monofractal 3D") {}

F3Monofractal::~F3Monofractal() = default;
