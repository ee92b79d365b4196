#pragma once
// What the navigation shares: the axes and operations of the control vector,
// the navigation modes, the rate limits and the altitude measure.
#include "Vectors.h"

class Core;

// Axes of the control and result vectors.
enum VaskFlight
{
    FL_AXIS0 = 0,
    FL_PITCH = 1,
    FL_YAW = 2,
    FL_ROLL = 3,
    FL_VELOCITY = 4,
    FL_AXIS5 = 5,
    FL_AXIS6 = 6,
    FL_AXIS7 = 7,
    FL_STRAFE = 8,
    FL_ALTITUDE = 9,
    FL_AXIS10 = 10,
};
constexpr int kNavAxisCount = 11;

// Operations on one axis of the control vector.
enum VaskVectorType
{
    VT_SET_VALUE = 1,
    VT_SET_VELOCITY = 2,
    VT_SET_ACCELERATION = 3,
    VT_SET_VALUE_ONLY = 4,
    VT_SET_VELOCITY_ONLY = 5,
    VT_SET_ACCELERATION_ONLY = 6,
    VT_ADD_VALUE = 7,
    VT_ADD_VELOCITY = 8,
    VT_ADD_ACCELERATION = 9,
    VT_ADD_VALUE_ONLY = 10,
    VT_ADD_VELOCITY_ONLY = 11,
    VT_ADD_ACCELERATION_ONLY = 12,
    VT_SCALE_VALUE = 13,
    VT_SCALE_VELOCITY = 14,
    VT_SCALE_ACCELERATION = 15,
    VT_SCALE_VALUE_ONLY = 16,
    VT_SCALE_VELOCITY_ONLY = 17,
    VT_SCALE_ACCELERATION_ONLY = 18,
    VT_SCALEAC_VELOCITY_LEAVEZERO = 19,
    VT_SCALEAC_VELOCITY_CLAMPZERO = 20,
};

// 0 is never a valid mode; NM_FLY and NM_UFO stand for the last variant used
// and are resolved by the driver, never held by the engine.
enum NAVIGATION_MODEL
{
    NM_WALK = 1,
    NM_EDIT = 2,
    NM_FLY = 3,
    NM_FLY1 = 4,
    NM_FLY2 = 5,
    NM_FLY3 = 6,
    NM_UFO = 7,
    NM_UFO1 = 8,
    NM_UFO2 = 9,
    NM_UFO3 = 10,
};

constexpr double SPEED_OF_LIGHT = 299792458.0;
constexpr double MAXIMUM_VELOCITY = 299792458.0; // per second
constexpr double MAXIMUM_STRAFE_RATE = 299792458.0;
constexpr double MAXIMUM_ALTITUDE_RATE = 299792458.0;
constexpr double MAXIMUM_PITCH_RATE = 31.41592653589793; // 10 pi radians per second
constexpr double MAXIMUM_YAW_RATE = 31.41592653589793;
constexpr double MAXIMUM_ROLL_RATE = 31.41592653589793;
constexpr double MAXIMUM_DISTTOCORE_LS = 6000.0; // light seconds
constexpr double MAXIMUM_DISTTOCORE = MAXIMUM_DISTTOCORE_LS * SPEED_OF_LIGHT;

// The rate limit of an axis per second; 0 for an axis without one.
double NavRateLimit(int axis);

// Distance from the planet's centre to the ground under p: the terrain, or
// the sea surface where the sea counts and lies higher.
double GroundRadius(Core *core, const Vec3d &p, bool seaCounts);

// Heights of p above the ground (the sea counting when the sea flag is set)
// and above the sea. Nothing is written without a core or a camera.
void GetAltitude(Core *core, const Vec3d &p, double &aboveGround, double &aboveSea);
// The same at the camera's position.
void GetAltitude(Core *core, double &aboveGround, double &aboveSea);

bool IsFinite(const Vec3d &v);
