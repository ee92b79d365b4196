/*
 * Rescales the forward velocity after a step by the ratio of the new height above the terrain to
 * the one PreProcess measured.
 */
#include "NavUFOModel.h"

#include "Core.h"
#include "dprintf.h"

bool NavUFOModel::PreProcess(unsigned, unsigned, NavControlVector &, NavState &s, Core *core)
{
    // The sea never counts here.
    m_altitude = core ? s.m_pos.Length() - core->PlanetHeight(s.m_pos, 1.0) : 0.0;
    return true;
}

bool NavUFOModel::PostProcess(unsigned now, unsigned dt, NavControlVector &cv, ResultVector &rv, NavState &s,
                              Core *core)
{
    NoseDrop(cv, dt, s);
    if (core && m_altitude > 0)
    {
        const double h = s.m_pos.Length() - core->PlanetHeight(s.m_pos, 1.0);
        // Rising from 100 to 110 gives 1.1, so a velocity of 50 becomes 55 for the next step.
        const double scale = h / m_altitude;
        dprintf("vel scale : %f\n", scale);
        cv[FL_VELOCITY].m_velocity *= scale;
    }
    return NavModel::PostProcess(now, dt, cv, rv, s, core);
}
