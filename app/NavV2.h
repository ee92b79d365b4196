#pragma once
// The navigation engine: one model per navigation mode, the control vector
// the driver and the view write, and the actual and target camera states.
#include <map>

#include "NavHelpers.h"
#include "NavModel.h"
#include "NavState.h"

class Core;

class NavV2
{
public:
    NavV2();
    virtual ~NavV2();
    NavV2(const NavV2 &) = delete;
    NavV2 &operator=(const NavV2 &) = delete;

    // 0 or a mode without a model is a programming error. Freezes the control
    // vector, so no motion carries over into the new model.
    void SetModel(NAVIGATION_MODEL m);
    NAVIGATION_MODEL GetModel() const { return m_current; }

    NavState GetActualState() const { return m_actual; }
    NavState GetTargetState() const { return m_target; }
    void SetActualState(const NavState &s) { m_actual = s; }
    void SetTargetState(const NavState &s) { m_target = s; }

    // false (nothing changed) for an operation outside 1..20, an unknown axis
    // or an amount that is not a finite number.
    bool SetControlVector(VaskFlight axis, VaskVectorType op, double d, double c);
    const NavControlVector &GetControlVector() const { return m_control; }

    // A step whose new pose is not finite keeps the pose it started from.
    bool Step(unsigned now, unsigned dt, Core *core);
    void Freeze() { m_control.Freeze(); }
    bool IsHeightVelocity() const { return m_pModel ? m_pModel->IsHeightVelocity() : false; }
    NavModel *GetCurrentModel() const { return m_pModel; }

protected:
    NAVIGATION_MODEL m_current;
    std::map<NAVIGATION_MODEL, NavModel *> m_models; // owned
    NavModel *m_pModel = nullptr;
    NavControlVector m_control;
    NavState m_actual;
    NavState m_target;
};
