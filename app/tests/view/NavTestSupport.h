#pragma once
// A core over a simple planet whose camera follows the navigation engine the
// way the driver keeps it: the state taken from the camera, every step's
// pose written back.
#include <gtest/gtest.h>

#include <cmath>
#include "Camera.h"
#include "Core.h"
#include "NavV2.h"

constexpr double kPi = 3.14159265358979323846;

inline Vec3d ViewOf(const NavState &s)
{
    return s.m_up.Normalized().Cross(s.m_right.Normalized());
}

// Elevation of the view direction above the local horizon, radians.
inline double Elevation(const NavState &s)
{
    return std::asin(std::max(-1.0, std::min(1.0, ViewOf(s).Dot(s.m_pos.Normalized()))));
}

inline void ExpectFinite(const NavState &s)
{
    EXPECT_TRUE(s.IsFinite()) << s.m_pos.x << " " << s.m_right.x << " " << s.m_up.x;
}

inline void ExpectNear(const Vec3d &a, const Vec3d &b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class NavWorld
{
public:
    Core core;
    NavV2 nav;
    unsigned now = 0;

    explicit NavWorld(double radius = 1000.0, double seaLevel = 0.0, int hasSea = 0)
    {
        core.SetSimplePlanet(radius, seaLevel, hasSea);
        core.SetSimpleTerrainHeight(0.0);
    }
    Camera *camera() { return core.CurrentScene()->camera; }
    FunContext *ctx() { return &core.CurrentScene()->defaultContext; }

    // Places camera and engine at a pose given by view direction and up.
    void Place(const Vec3d &pos, const Vec3d &view, const Vec3d &up)
    {
        NavState s;
        s.m_pos = pos;
        s.m_up = up.Normalized();
        s.m_right = view.Normalized().Cross(s.m_up);
        PlaceState(s);
    }
    // The state as it is (the camera gets it as near as it can hold it).
    void PlaceState(const NavState &s)
    {
        nav.SetActualState(s);
        nav.SetTargetState(s);
        WriteCamera(s);
    }
    void WriteCamera(const NavState &s)
    {
        camera()->SetPosition(s.m_pos, ctx());
        camera()->SetOrientation(ViewOf(s), s.m_up, ctx());
    }
    void Step(unsigned dt, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            nav.Step(now, dt, &core);
            now += dt;
            WriteCamera(nav.GetActualState());
        }
    }
    NavState State() const { return nav.GetActualState(); }
    double Velocity(VaskFlight a) const { return nav.GetControlVector()[a].m_velocity; }
};
