// Owns one model per concrete mode and runs the current one on a control vector and target state
// that all modes share. SetControlVector feeds the input in, and Step lets the model change the
// target, then copies it to the actual state.
#define APP_SOURCE "app/NavV2"
#include "NavV2.h"

#include "AppAssert.h"
#include "NavFlightModel.h"
#include "NavUFOModel.h"
#include "NavWalkModel.h"

NavV2::NavV2()
{
    // NM_FLY and NM_UFO get no entry, so they fail the lookup that SetModel asserts.
    m_models[NM_WALK] = new NavWalkModel;
    m_models[NM_EDIT] = new NavWalkModel;
    m_models[NM_FLY1] = new NavFlightModel;
    m_models[NM_FLY2] = new NavFlightModel;
    m_models[NM_FLY3] = new NavFlightModel;
    m_models[NM_UFO1] = new NavUFOModel;
    m_models[NM_UFO2] = new NavUFOModel;
    m_models[NM_UFO3] = new NavUFOModel;
    m_control.Resize(kNavAxisCount);
    m_current = NM_WALK;
    m_pModel = m_models[NM_WALK];
    AppAssert(m_pModel);
    AppAssert(m_models[NM_WALK]);
    AppAssert(m_models[NM_EDIT]);
    AppAssert(m_models[NM_FLY1]);
    AppAssert(m_models[NM_FLY2]);
    AppAssert(m_models[NM_FLY3]);
    AppAssert(m_models[NM_UFO1]);
    AppAssert(m_models[NM_UFO2]);
    AppAssert(m_models[NM_UFO3]);
}

NavV2::~NavV2()
{
    for (auto &entry : m_models)
        delete entry.second;
}

void NavV2::SetModel(NAVIGATION_MODEL m)
{
    AppAssert(m != 0);
    const NAVIGATION_MODEL old = m_current;
    m_current = m;
    // The condition's text is the assertion's message, spaces included.
    // clang-format off
    AppAssert(m_models.find( m_current ) != m_models.end());
    // clang-format on
    NavModel *previous = m_pModel;
    auto oldModel = m_models.find(old);
    if (oldModel != m_models.end())
        previous = oldModel->second;
    // The assertion has to come first, because operator[] on a std::map inserts a null entry for
    // an absent key.
    m_pModel = m_models[m];
    m_pModel->SetNavMode(m);
    Freeze();
    // Of the models created here, those for NM_WALK and NM_EDIT qualify.
    if (old != 0 && m != old && previous && m_pModel->IsHeightVelocity() && previous->IsHeightVelocity())
        m_pModel->Copy(*previous);
}

bool NavV2::SetControlVector(VaskFlight axis, VaskVectorType op, double d, double c)
{
    return m_control.Apply(axis, op, d, c);
}

bool NavV2::Step(unsigned now, unsigned dt, Core *core)
{
    if (!m_pModel)
        return false;
    const NavState before = m_target;
    const bool result = m_pModel->Step(m_control, now, dt, m_target, core);
    // Only the pose is restored; velocities that the model changed during the step stay changed.
    if (!m_target.IsFinite())
        m_target = before;
    m_actual = m_target;
    return result;
}
