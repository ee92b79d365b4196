#pragma once
// Free floating: the attitude stays fixed in space and the forward speed
// follows the height above the terrain.
#include "NavModel.h"

class NavUFOModel : public NavModel
{
public:
    bool IsHeightVelocity() const override { return false; }
    bool PreProcess(unsigned now, unsigned dt, NavControlVector &cv, NavState &s, Core *core) override;
    bool PostProcess(unsigned now, unsigned dt, NavControlVector &cv, ResultVector &rv, NavState &s,
                     Core *core) override;

protected:
    double m_altitude = 0.0; // above the terrain at the start of the step
};
