/*
 * Stateless helpers for the navigation models: rate limits, ground and altitude measures and a
 * finiteness test. Radii are taken from the planet's centre, so an altitude is the length of a
 * position minus a radius. The shorter GetAltitude finds the camera's position and hands it to the
 * other one.
 */
#include "NavHelpers.h"

#include <cmath>

#include "Camera.h"
#include "Core.h"

double NavRateLimit(int axis)
{
    switch (axis)
    {
    case FL_PITCH:
        return MAXIMUM_PITCH_RATE;
    case FL_YAW:
        return MAXIMUM_YAW_RATE;
    case FL_ROLL:
        return MAXIMUM_ROLL_RATE;
    case FL_VELOCITY:
        return MAXIMUM_VELOCITY;
    case FL_STRAFE:
        return MAXIMUM_STRAFE_RATE;
    case FL_ALTITUDE:
        return MAXIMUM_ALTITUDE_RATE;
    default:
        return 0.0;
    }
}

double GroundRadius(Core *core, const Vec3d &p, bool seaCounts)
{
    double g = core->PlanetHeight(p, 1.0);
    if (seaCounts)
    {
        const double sea = core->SeaLevel() + core->PlanetRadius();
        if (sea > g)
            g = sea;
    }
    return g;
}

void GetAltitude(Core *core, const Vec3d &p, double &aboveGround, double &aboveSea)
{
    if (!core || !core->CurrentScene()->camera)
        return;
    const double d = p.Length();
    const double terrain = core->PlanetHeight(p, 1.0);
    const double radius = core->PlanetRadius();
    if (!core->HasSea())
    {
        aboveGround = d - terrain;
        aboveSea = d - radius;
    }
    else
    {
        const double sea = core->SeaLevel() + radius;
        // With the sea at 1000 and its bed at 990, a point at 1010 is 10 above both; over land at
        // 1005 it is 5 above the ground and 10 above the sea.
        aboveGround = sea > terrain ? d - sea : d - terrain;
        aboveSea = d - sea;
    }
}

void GetAltitude(Core *core, double &aboveGround, double &aboveSea)
{
    if (!core)
        return;
    Scene *scene = core->CurrentScene();
    if (!scene->camera)
        return;
    GetAltitude(core, scene->camera->GetPosition(&scene->defaultContext), aboveGround, aboveSea);
}

bool IsFinite(const Vec3d &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
