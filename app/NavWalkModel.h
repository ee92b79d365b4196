#pragma once
// Walking: the camera keeps its height above the ground (or the sea with the
// sea flag) and its attitude to the horizon as it travels around the planet.
#include "NavModel.h"

class NavWalkModel : public NavModel
{
public:
    bool IsHeightVelocity() const override { return true; }
    bool PreProcess(unsigned now, unsigned dt, NavControlVector &cv, NavState &s, Core *core) override;
    bool ApplyValue(const ResultVector &rv, unsigned now, unsigned dt, NavState &s, Core *core) override;
    bool PostProcess(unsigned now, unsigned dt, NavControlVector &cv, ResultVector &rv, NavState &s,
                     Core *core) override;

    static constexpr double kMinimumWalkHeight = 1.0;

protected:
    double m_walkHeight = 0.0; // above the ground, for this step
    Vec3d m_prevPos;           // the camera's at the start of the step
};
