/*
 * Wraps the shared pipeline for flight. PreProcess records where the step starts, and PostProcess
 * drops the nose of a banked pose, then carries its attitude from that point to the new position.
 * With the mouse released in NM_FLY1 it also levels the up vector and damps the turn rates, which
 * takes effect from the next step.
 */
#include "NavFlightModel.h"

#include "Camera.h"
#include "Core.h"

bool NavFlightModel::PreProcess(unsigned, unsigned, NavControlVector &, NavState &s, Core *core)
{
    Scene *scene = core ? core->CurrentScene() : nullptr;
    // Without a camera the step starts where the state stands.
    m_prevPos = scene && scene->camera ? scene->camera->GetPosition(&scene->defaultContext) : s.m_pos;
    return true;
}

bool NavFlightModel::PostProcess(unsigned now, unsigned dt, NavControlVector &cv, ResultVector &rv, NavState &s,
                                 Core *core)
{
    NoseDrop(cv, dt, s);
    KeepAttitude(m_prevPos, s.m_pos, s);
    if (!m_bMouseState && m_navMode == NM_FLY1)
    {
        if (core)
        {
            const Vec3d q = static_cast<Vec3d>(core->PlanetSpace(s.m_pos)).Normalized();
            const Vec3d w = s.m_up.Normalized();
            const Vec3d x = w.Cross(q);
            const double k = q.Dot(w);
            if (k < 1.0 && x.Dot(x) > 1e-20)
            {
                // A tenth of the remaining tilt per second.
                const double angle = SafeAcos(k) * dt * 0.1 * 0.001;
                Matrix rot;
                rot.SetAxisAngle(angle, x);
                s.m_right *= rot;
                s.m_up *= rot;
            }
        }
        cv[FL_PITCH].m_velocity *= kDamping;
        cv[FL_ROLL].m_velocity *= kDamping;
        cv[FL_YAW].m_velocity *= kDamping;
    }
    return NavModel::PostProcess(now, dt, cv, rv, s, core);
}
