// Moves the camera of the current scene once per frame through a NavV2 engine. Step(Core *)
// measures the time, turns held keys into control-vector operations, lets the engine advance its
// state, and UpdateCamera writes that state back. Since others may move the camera too, each step
// first compares it with the pose last written and takes over a foreign one. Held keys are kept in
// a map by axis, so an axis has at most one motion at a time, and the eye height stored by
// UpdateCamera sets the key speeds of the next frame.
#define APP_SOURCE "app/VaskCameraNavigation"
#include "VaskCameraNavigation.h"

#include <wx/stopwatch.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include "AppAssert.h"
#include "Camera.h"
#include "Core.h"
#include "NavV2.h"
#include "dprintf.h"

namespace {

class StopWatchClock : public VaskCameraNavigation::Clock
{
public:
    long Time() override { return watch_.Time(); }

private:
    wxStopWatch watch_; // starts with the driver
};

// Null for a null core, so callers test one pointer for both cases. ContextOf makes no such test
// and may be called only once CameraOf has returned a camera.
Camera *CameraOf(Core *core)
{
    return core ? core->CurrentScene()->camera : nullptr;
}
FunContext *ContextOf(Core *core)
{
    return &core->CurrentScene()->defaultContext;
}

} // namespace

VaskCameraNavigation::VaskCameraNavigation() : VaskCameraNavigation(std::make_unique<StopWatchClock>()) {}

VaskCameraNavigation::VaskCameraNavigation(std::unique_ptr<Clock> clock, std::function<NavV2 *()> makeEngine)
    : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = std::make_unique<StopWatchClock>();
    // A failed allocation and a factory that returns null end in the same runtime_error below;
    // other exceptions from a factory pass through unchanged.
    try
    {
        m_pNav = makeEngine ? makeEngine() : new NavV2;
    }
    catch (const std::bad_alloc &)
    {
        m_pNav = nullptr;
    }
    if (!m_pNav)
        throw std::runtime_error("Unable to construct VaskCameraNavigation");
}

VaskCameraNavigation::~VaskCameraNavigation()
{
    delete m_pNav;
}

void VaskCameraNavigation::Freeze()
{
    // The records have to go as well: one left in the map would drive its axis again at the next
    // step.
    RemoveAllKeyNavs();
    if (m_pNav)
        m_pNav->Freeze();
}

bool VaskCameraNavigation::Step(Core *core)
{
    // Must run before m_bFirstStep is cleared, because on the first step GetTime takes the clock's
    // reading as its zero point.
    const unsigned now = GetTime();
    unsigned dt = now - m_lastTime;
    m_lastTime = now;
    if (m_bFirstStep)
    {
        m_bFirstStep = false;
        dt = 0;
    }
    // Unsigned: a clock that went backwards gives the cap as well.
    if (dt > 1000)
        dt = 1000;
    // The camera is written whatever the engine step answers; the answer is only handed on.
    const bool result = Step(now, dt, core);
    UpdateCamera(core);
    return result;
}

bool VaskCameraNavigation::Step(unsigned now, unsigned dt, Core *core)
{
    // This overload takes the caller's times as they are: the 1000 ms cap and the camera write
    // belong to the one above. Key operations go in before the engine step, so they already count
    // in this frame.
    if (!core)
        return false;
    UpdateKeyMotion(now, dt, core);
    Camera *camera = CameraOf(core);
    if (!camera || !m_pNav)
        return false;
    // Something else moved the camera (the movie, a log jump, a panel): take
    // its pose over instead of jumping back.
    FunContext *ctx = ContextOf(core);
    const Vec3d pos = camera->GetPosition(ctx);
    const Vec3d right = camera->GetRightVector(ctx);
    const Vec3d up = camera->GetUpVector(ctx);
    NavState s = m_pNav->GetActualState();
    const bool leftAlone = m_written && pos == m_written->pos && up == m_written->up && right == m_written->right;
    // Exact comparisons. A pose not recognised as the driver's own is still ignored when it equals
    // the state, which leaves the target state undisturbed.
    if (!leftAlone && (pos != s.m_pos || up != s.m_up || right != s.m_right))
    {
        s.m_pos = pos;
        s.m_up = up;
        s.m_right = right;
        m_pNav->SetActualState(s);
        // Target and actual state are set together, so no target from before the outside move
        // remains.
        m_pNav->SetTargetState(s);
    }
    if (NavModel *model = m_pNav->GetCurrentModel())
        model->SetMouseState(m_bMouseControlDown);
    return m_pNav->Step(now, dt, core);
}

void VaskCameraNavigation::UpdateCamera(Core *core)
{
    // Unless written below, the next step takes the camera's pose over.
    m_written.reset();
    Camera *camera = CameraOf(core);
    if (!m_pNav || !camera)
        return;
    const NavState s = m_pNav->GetActualState();
    const Vec3d U = s.m_up.Normalized();
    const Vec3d R = s.m_right.Normalized();
    // Up cross right is the viewing direction: up (0,1,0) and right (1,0,0) give (0,0,-1).
    const Vec3d D = U.Cross(R);
    const bool sea = core->HasSea() != 0;
    const double g = GroundRadius(core, s.m_pos, sea);
    // Raised along its own radius if needed: with ground at 1000 and a length of 1000.4 the factor
    // is 1001 / 1000.4, and the new length is 1001.
    Vec3d position = s.m_pos;
    const double len = position.Length();
    // Never closer than 1.0 to the ground; the state takes the raised position
    // at the next step through the resynchronisation.
    if (len - g < 1.0)
        position = position * ((g + 1.0) / len);
    // A pose or ground that is not a number would reach the camera and, through
    // the public clip fields, every later frame: the camera keeps what it has.
    if (!s.IsFinite() || !std::isfinite(g) || !IsFinite(position))
        return;
    FunContext *ctx = ContextOf(core);
    camera->SetPosition(position, ctx);
    camera->SetOrientation(D, U, ctx);
    // A raised camera is not the state's pose: the next step takes it over.
    if (position == s.m_pos)
        m_written = WrittenPose{camera->GetPosition(ctx), camera->GetUpVector(ctx), camera->GetRightVector(ctx)};

    // Measured again at the position really written. The eye height is five times the clearance,
    // so 2.0 above the ground gives 10.0.
    const double ground = GroundRadius(core, position, sea);
    const double eye = (position.Length() - ground) * 5.0;
    if (!std::isfinite(eye))
        return;
    double nearClip = 0, farClip = 0;
    ClipsForEye(eye, nearClip, farClip);
    // UpdateKeyMotion reads this at the next step, so stepping keys slow down near the ground and
    // speed up with height.
    core->CurrentScene()->eyeHeight = eye;
    // Straight into the camera: the view does not redraw for them.
    camera->nearClip = nearClip;
    camera->farClip = farClip;
}

void VaskCameraNavigation::ClipsForEye(double eye, double &nearClip, double &farClip)
{
    // Eye height 10 gives a near distance of 1.0 and a far distance of about 37400; at 1 they are
    // 0.1 and 13987.388.
    nearClip = eye * 0.1;
    farClip = std::pow(eye, kFarPower) * kFarScale;
    if (nearClip <= 0.1)
        nearClip = 0.1;
    if (farClip >= 1e50)
        farClip = 1e50;
    // Near grows faster than far and overtakes it at an eye height of roughly 1e9. Eye height 0
    // also lands here: far would be 0, and becomes 100000.1.
    if (farClip - nearClip <= 0)
        farClip = nearClip + 100000.0;
}

unsigned VaskCameraNavigation::GetTime()
{
    // Until the first step has run, each call restarts the count and returns 0. Afterwards a pause
    // comes off only when it ends: first step at clock 5000, pause from 6000 to 9000, so clock
    // 9500 reads 1500.
    const long t = m_clock->Time();
    if (m_bFirstStep)
    {
        m_timeOffset = t;
        m_pausedTotal = 0;
    }
    return static_cast<unsigned>(t - m_timeOffset - m_pausedTotal);
}

void VaskCameraNavigation::Pause(bool pause)
{
    // A repeated call must not pass, or it would move the start of a running pause or subtract the
    // same pause twice.
    if (pause == m_bPaused)
        return;
    const long t = m_clock->Time();
    if (pause)
    {
        m_bPaused = true;
        m_pauseStart = t;
    }
    else
    {
        m_bPaused = false;
        m_pausedTotal += t - m_pauseStart;
    }
}

bool VaskCameraNavigation::SetControlVector(VaskFlight axis, VaskVectorType op, double amount)
{
    return m_pNav && m_pNav->SetControlVector(axis, op, amount, 1.0);
}

void VaskCameraNavigation::SetNavModel(NAVIGATION_MODEL m)
{
    if (!m_pNav)
        return;
    // Read before SetModel, to tell a real change below. The group values are resolved first, so
    // asking for NM_FLY while NM_FLY2 is active counts as no change and leaves the state alone.
    const NAVIGATION_MODEL old = GetNavModel();
    if (m == NM_FLY)
        m = m_lastFlyModel;
    else if (m == NM_UFO)
        m = m_lastUFOModel;
    else if (m >= NM_FLY1 && m <= NM_FLY3)
        m_lastFlyModel = m;
    else if (m >= NM_UFO1 && m <= NM_UFO3)
        m_lastUFOModel = m;
    m_pNav->SetModel(m);
    Camera *camera = CameraOf(globalCore);
    if (m == old || !camera)
        return;
    FunContext *ctx = ContextOf(globalCore);
    NavState s = m_pNav->GetActualState();
    s.m_pos = camera->GetPosition(ctx);
    s.m_up = camera->GetUpVector(ctx);
    s.m_right = camera->GetRightVector(ctx);
    m_pNav->SetActualState(s);
    // Leaving walking or editing also resets the target to the camera's pose; other changes keep
    // the target the engine had.
    if (old == NM_WALK || old == NM_EDIT)
        m_pNav->SetTargetState(s);
}

NAVIGATION_MODEL VaskCameraNavigation::GetNavModel() const
{
    AppAssert(m_pNav);
    return m_pNav->GetModel();
}

void VaskCameraNavigation::SetHeight(Core *core, double height, bool level)
{
    Camera *camera = CameraOf(core);
    if (!m_pNav || !camera)
        return;
    // A height that is not a number would put the camera nowhere.
    if (!std::isfinite(height))
        return;
    const Vec3d p = camera->GetPosition(ContextOf(core));
    // The sea counts here whatever the sea flag says.
    const double g = std::max(core->PlanetHeight(p, 1.0), core->SeaLevel() + core->PlanetRadius());
    // Keeps the direction from the planet's centre and changes only the distance: ground 6000,
    // height 10 and a present length of 6100 scale by 6010 / 6100.
    const Vec3d position = p * ((g + height) / p.Length());
    // A camera at the very centre has no direction to move along; the division then gives no
    // finite position and nothing changes.
    if (!IsFinite(position))
        return;
    // Only the place comes from the camera; up and right are the navigation state's own.
    NavState s = m_pNav->GetActualState();
    s.m_pos = position;
    if (level)
        Level(s);
    m_pNav->SetActualState(s);
    m_pNav->SetTargetState(s);
    UpdateCamera(core);
}

void VaskCameraNavigation::Level(Core *core)
{
    if (!m_pNav || !CameraOf(core))
        return;
    NavState s = m_pNav->GetActualState();
    SyncCoreToState(&s, core);
    Level(s);
    m_pNav->SetActualState(s);
    m_pNav->SetTargetState(s);
    // Writes the pose alone. Eye height and clipping distances follow with the next UpdateCamera.
    SyncStateToCore(core, &s);
}

void VaskCameraNavigation::Level(NavState &s)
{
    // A is the local vertical, which becomes the new up; the branches differ only in how they find
    // a right vector perpendicular to it.
    const Vec3d A = s.m_pos.Normalized();
    const Vec3d U = s.m_up.Normalized();
    const Vec3d R = s.m_right.Normalized();
    const double k = U.Dot(A);
    Vec3d right;
    if (std::fabs(k) >= 1)
    {
        // Up already runs along the vertical, so right needs no correction. Rounding can push the
        // product slightly past 1, hence the comparison with >=.
        right = R;
    }
    else if (k == 0 && std::fabs(U.Dot(R)) <= 1)
    {
        // With up lying flat, right may be the vertical itself and A cross R would vanish, so
        // right is rebuilt from the viewing direction.
        const Vec3d F = U.Cross(R).Normalized();
        right = F.Cross(A);
    }
    else
    {
        // Takes the vertical part out of right and restores its length: A (0,1,0) with R
        // (0.8,0.6,0) gives (1,0,0), so roll goes and the heading stays.
        right = A.Cross(R).Normalized().Cross(A);
    }
    s.m_up = A;
    s.m_right = right;
}

void VaskCameraNavigation::SyncCoreToState(NavState *s, Core *core)
{
    Camera *camera = CameraOf(core);
    if (!s || !camera)
        return;
    FunContext *ctx = ContextOf(core);
    s->m_pos = camera->GetPosition(ctx);
    s->m_up = camera->GetUpVector(ctx);
    s->m_right = camera->GetRightVector(ctx);
}

void VaskCameraNavigation::SyncStateToCore(Core *core, NavState *s)
{
    Camera *camera = CameraOf(core);
    if (!s || !camera)
        return;
    FunContext *ctx = ContextOf(core);
    camera->SetPosition(s->m_pos, ctx);
    camera->SetOrientation(s->m_up.Cross(s->m_right), s->m_up, ctx);
}

VaskCameraNavigation::KEYACCLDATA &VaskCameraNavigation::KeyRecord(VaskFlight axis)
{
    // Opposite keys share their axis's record: the last one pressed decides the motion, and
    // releasing either ends it. The reference holds until StopKeyNav erases the record, as a map
    // does not move its entries.
    auto it = m_keyNavs.find(axis);
    if (it != m_keyNavs.end())
        return it->second;
    KEYACCLDATA &k = m_keyNavs[axis];
    k.m_axis = axis;
    k.m_startTime = GetTime();
    k.m_bFirst = true;
    return k;
}

void VaskCameraNavigation::StartKeyNavAccelerate(double rate, VaskFlight axis)
{
    // Without a camera nothing is measured: the altitude counts as 0.
    double altitude = 0.0, aboveSea = 0.0;
    GetAltitude(globalCore, altitude, aboveSea);
    KEYACCLDATA &k = KeyRecord(axis);
    k.m_rate = rate;
    k.m_step = 0.0;
    // Fixed at key down from the altitude of that moment: 200 gives 11.0.
    k.m_clamp = altitude * 0.05 + 1.0;
    k.m_bAccelerate = true;
    k.m_bStepSize = k.m_bFixed = false;
    dprintf("setting velocity clamp to %f\n", k.m_clamp);
}

void VaskCameraNavigation::StartKeyNavStepSize(double step, VaskFlight axis)
{
    KEYACCLDATA &k = KeyRecord(axis);
    k.m_rate = 0.0;
    k.m_step = step;
    k.m_bStepSize = true;
    k.m_bAccelerate = k.m_bFixed = false;
}

void VaskCameraNavigation::StartKeyNavFixed(double step, VaskFlight axis)
{
    KEYACCLDATA &k = KeyRecord(axis);
    k.m_rate = 0.0;
    k.m_step = step;
    k.m_bFixed = true;
    k.m_bAccelerate = k.m_bStepSize = false;
}

void VaskCameraNavigation::StartKeyNavMove(double direction, VaskFlight axis)
{
    if (!m_pNav)
        return;
    // Decided at key down; a change of model while the key is held does not convert the record.
    if (m_pNav->IsHeightVelocity())
        StartKeyNavStepSize(direction, axis);
    else
        StartKeyNavAccelerate(0.1 * direction, axis);
}

void VaskCameraNavigation::StopKeyNav(VaskFlight axis)
{
    auto it = m_keyNavs.find(axis);
    if (it == m_keyNavs.end())
        return;
    // Read before the erase, which ends the record the iterator points to.
    const bool stops = !it->second.m_bAccelerate;
    m_keyNavs.erase(it);
    // An accelerating key leaves its velocity: the camera coasts on.
    if (stops && m_pNav)
        m_pNav->SetControlVector(axis, VT_SET_VELOCITY, 0.0, 1.0);
}

void VaskCameraNavigation::RemoveAllKeyNavs()
{
    // StopKeyNav erases the entry, so the beginning is fetched anew each round instead of
    // advancing an iterator.
    while (!m_keyNavs.empty())
        StopKeyNav(m_keyNavs.begin()->first);
}

void VaskCameraNavigation::UpdateKeyMotion(unsigned now, unsigned dt, Core *core)
{
    if (!m_pNav || !core)
        return;
    const double eye = core->CurrentScene()->eyeHeight;
    for (auto &entry : m_keyNavs)
    {
        KEYACCLDATA &k = entry.second;
        if (k.m_bStepSize)
        {
            m_pNav->SetControlVector(k.m_axis, VT_SET_VELOCITY, k.m_step * eye, 1.0);
        }
        else if (k.m_bFixed)
        {
            m_pNav->SetControlVector(k.m_axis, VT_SET_VELOCITY, k.m_step, 1.0);
        }
        else
        {
            // A key pressed within this frame counts for the whole frame. With now 1000 and dt 20,
            // a start at 990 gives 20 ms and a start at 400 gives 600 ms, which at a rate of 0.1
            // makes d 0.06.
            const unsigned held = k.m_startTime < now - dt ? now - k.m_startTime : dt;
            const double d = held / 1000.0 * k.m_rate;
            dprintf("bFirst : %d\n", k.m_bFirst ? 1 : 0);
            if (k.m_bFirst)
            {
                // The first step after a press uses another operation, with a limit taken from the
                // present eye height; later steps use the clamp stored at key down.
                m_pNav->SetControlVector(k.m_axis, VT_SCALEAC_VELOCITY_LEAVEZERO, d, std::max(eye * 0.1, 1.0));
                k.m_bFirst = false;
            }
            else
            {
                m_pNav->SetControlVector(k.m_axis, VT_SCALEAC_VELOCITY_CLAMPZERO, d, k.m_clamp);
            }
        }
    }
}

// Walking steps at a pace of the eye height; flying accelerates.
void VaskCameraNavigation::KeyDownForward()
{
    StartKeyNavMove(1.0, FL_VELOCITY);
}
void VaskCameraNavigation::KeyUpForward()
{
    StopKeyNav(FL_VELOCITY);
}

void VaskCameraNavigation::KeyDownBack()
{
    StartKeyNavMove(-1.0, FL_VELOCITY);
}
void VaskCameraNavigation::KeyUpBack()
{
    StopKeyNav(FL_VELOCITY);
}

void VaskCameraNavigation::KeyDownStepLeft()
{
    StartKeyNavMove(-1.0, FL_STRAFE);
}
void VaskCameraNavigation::KeyUpStepLeft()
{
    StopKeyNav(FL_STRAFE);
}

void VaskCameraNavigation::KeyDownStepRight()
{
    StartKeyNavMove(1.0, FL_STRAFE);
}
void VaskCameraNavigation::KeyUpStepRight()
{
    StopKeyNav(FL_STRAFE);
}

void VaskCameraNavigation::KeyDownStepUp()
{
    // Altitude keys step in every model, at an eighth of the eye height: 40 gives a velocity of 5.
    if (m_pNav)
        StartKeyNavStepSize(0.125, FL_ALTITUDE);
}
void VaskCameraNavigation::KeyUpStepUp()
{
    StopKeyNav(FL_ALTITUDE);
}

void VaskCameraNavigation::KeyDownStepDown()
{
    if (m_pNav)
        StartKeyNavStepSize(-0.125, FL_ALTITUDE);
}
void VaskCameraNavigation::KeyUpStepDown()
{
    StopKeyNav(FL_ALTITUDE);
}

// Rolling is for walking only.
void VaskCameraNavigation::KeyDownRollLeft()
{
    if (m_pNav && m_pNav->IsHeightVelocity())
        StartKeyNavFixed(-1.0, FL_ROLL);
}
void VaskCameraNavigation::KeyUpRollLeft()
{
    // Not tied to the model, so a roll begun while walking still ends after a switch to flight.
    StopKeyNav(FL_ROLL);
}

void VaskCameraNavigation::KeyDownRollRight()
{
    if (m_pNav && m_pNav->IsHeightVelocity())
        StartKeyNavFixed(1.0, FL_ROLL);
}
void VaskCameraNavigation::KeyUpRollRight()
{
    StopKeyNav(FL_ROLL);
}
