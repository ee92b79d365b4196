/*
 * Holds a walk at its height: PreProcess measures the camera's height above the ground, ApplyValue
 * adds any altitude displacement, and PostProcess puts the moved position at that height over the
 * ground now below it. The attitude is turned after that, since it needs the final position.
 */
#include "NavWalkModel.h"

#include "Camera.h"
#include "Core.h"

bool NavWalkModel::PreProcess(unsigned, unsigned, NavControlVector &, NavState &, Core *core)
{
    if (!core)
        return true;
    Scene *scene = core->CurrentScene();
    if (!scene->camera)
        return true;
    m_prevPos = scene->camera->GetPosition(&scene->defaultContext);
    m_walkHeight = m_prevPos.Length() - GroundRadius(core, m_prevPos, core->HasSea() != 0);
    return true;
}

bool NavWalkModel::ApplyValue(const ResultVector &rv, unsigned now, unsigned dt, NavState &s, Core *core)
{
    NavModel::ApplyValue(rv, now, dt, s, core);
    bool active;
    double d;
    rv.Get(FL_ALTITUDE, &active, &d);
    if (!active && d != 0.0)
    {
        // PostProcess rebuilds the distance from this height, so it must take the displacement
        // too. A height of 3 with d = -5 ends at 1.
        m_walkHeight += d;
        if (m_walkHeight < kMinimumWalkHeight)
            m_walkHeight = kMinimumWalkHeight;
    }
    return true;
}

bool NavWalkModel::PostProcess(unsigned now, unsigned dt, NavControlVector &cv, ResultVector &rv, NavState &s,
                               Core *core)
{
    if (core)
    {
        const Vec3d p = s.m_pos;
        const double g = GroundRadius(core, p, core->HasSea() != 0);
        // Not moved and the height as the step found it: the walk is already
        // there, and placing it again would only move it by the rounding.
        if (p != m_prevPos || m_walkHeight != p.Length() - g)
            s.m_pos = p.Normalized() * (g + m_walkHeight);
        KeepAttitude(m_prevPos, s.m_pos, s);
    }
    return NavModel::PostProcess(now, dt, cv, rv, s, core);
}
