#pragma once
// Flight: a banked camera drops its nose and keeps its attitude to the
// horizon; the first variant levels itself and damps its turns once the
// mouse lets go.
#include "NavModel.h"

class NavFlightModel : public NavModel
{
public:
    bool IsHeightVelocity() const override { return false; }
    void SetMouseState(bool down) override { m_bMouseState = down; }
    void SetNavMode(NAVIGATION_MODEL mode) override { m_navMode = mode; }
    bool GetMouseState() const { return m_bMouseState; }
    NAVIGATION_MODEL GetNavMode() const { return m_navMode; }
    bool PreProcess(unsigned now, unsigned dt, NavControlVector &cv, NavState &s, Core *core) override;
    bool PostProcess(unsigned now, unsigned dt, NavControlVector &cv, ResultVector &rv, NavState &s,
                     Core *core) override;

    static constexpr double kDamping = 0.95; // per step, whatever its length

protected:
    Vec3d m_prevPos; // the camera's at the start of the step
    bool m_bMouseState = false;
    NAVIGATION_MODEL m_navMode = NM_FLY1;
};
