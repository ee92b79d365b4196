#pragma once
// What both programs of the navigation panel's tests use: an idle hint
// through the application's group, and the camera's height worked out here.
#include <algorithm>

#include "Camera.h"
#include "Core.h"
#include "IdleHint.h"
#include "VaskApp.h"

inline void Idle()
{
    IdleHint hint;
    wxGetApp().GetControlGroup().Update(0, nullptr, &hint);
}

// The camera's height above the ground or sea, as the panel reckons it.
inline double CameraAltitude()
{
    const Vec3d p = globalCore->camera->GetPosition(&globalCore->defaultContext);
    double ground = globalCore->PlanetHeight(p, 1.0);
    if (globalCore->HasSea())
        ground = std::max(ground, globalCore->PlanetRadius() + globalCore->SeaLevel());
    return p.Length() - ground;
}
