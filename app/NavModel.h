#pragma once
// The base navigation model: a fixed pipeline that integrates the control
// vector over a step, applies the results to the pose and lets the model
// correct it. now and dt are in ms.
#include "NavHelpers.h"
#include "NavState.h"
#include "ResultVector.h"

class Core;

class NavModel
{
public:
    virtual ~NavModel() = default;
    // Whether the driver scales key velocities by the eye height.
    virtual bool IsHeightVelocity() const = 0;
    // Whether a mouse button drives the camera, told before every step.
    virtual void SetMouseState(bool) {}
    // The mode the model now serves.
    virtual void SetNavMode(NAVIGATION_MODEL) {}
    // Called on a switch between two height-velocity models.
    virtual void Copy(const NavModel &) {}
    virtual bool Step(NavControlVector &cv, unsigned now, unsigned dt, NavState &s, Core *core);
    virtual bool PreProcess(unsigned now, unsigned dt, NavControlVector &cv, NavState &s, Core *core);
    virtual bool UpdateValue(const NavControlVector &cv, unsigned now, unsigned dt, ResultVector &rv, Core *core);
    virtual bool MangleValue(const NavControlVector &cv, unsigned now, unsigned dt, ResultVector &rv, Core *core);
    virtual bool ApplyValue(const ResultVector &rv, unsigned now, unsigned dt, NavState &s, Core *core);
    virtual bool PostProcess(unsigned now, unsigned dt, NavControlVector &cv, ResultVector &rv, NavState &s,
                             Core *core);

protected:
    // Turns right and up with the rotation that carries the direction of from
    // onto that of to, so the attitude to the horizon survives travel.
    static void KeepAttitude(const Vec3d &from, const Vec3d &to, NavState &s);
    // A banked camera drops its nose, up to 10 degrees per second times the
    // bank, never past straight down; right and up come back normalised.
    static void NoseDrop(const NavControlVector &cv, unsigned dt, NavState &s);
};

// acos of a cosine that rounding may have put just outside -1..1.
double SafeAcos(double c);
