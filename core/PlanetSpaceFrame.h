#pragma once
// What Core::PlanetSpace answers: the local frame at a point, taken either as
// the unit up there (a Vec3d) or as the frame's matrix (rows east, north, up,
// no translation), so that a direction times it turns local +z into the up.
#include "PlanetFrame.h"

struct PlanetSpaceFrame {
  PlanetFrame frame;

  operator Vec3d() const { return frame.up; }
  operator Matrix() const { return frame.ToMatrix(); }
};
