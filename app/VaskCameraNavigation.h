#pragma once
// The driver through which the real-time view moves the engine's camera: its
// own navigation clock, held keys turned into control-vector operations, one
// engine step per frame and the pose written back into the camera with near
// and far clipping distances that follow the height above the ground.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include "NavHelpers.h"
#include "NavState.h"

class Core;
class NavV2;

class VaskCameraNavigation
{
public:
    // Milliseconds from some start; the default is a stopwatch started with
    // the driver, tests hand in one they set by hand.
    class Clock
    {
    public:
        virtual ~Clock() = default;
        virtual long Time() = 0;
    };

    struct KEYACCLDATA
    {
        VaskFlight m_axis = FL_AXIS0;
        double m_rate = 0.0;  // accelerating: growth per second held
        double m_step = 0.0;  // step size and fixed: velocity factor
        double m_clamp = 0.0; // accelerating: a braked velocity under it stops
        unsigned m_startTime = 0;
        bool m_bFirst = true;
        bool m_bAccelerate = false;
        bool m_bStepSize = false;
        bool m_bFixed = false;
    };

    // Throws std::runtime_error "Unable to construct VaskCameraNavigation"
    // when the engine cannot be made (a factory may stand in for tests).
    VaskCameraNavigation();
    explicit VaskCameraNavigation(std::unique_ptr<Clock> clock, std::function<NavV2 *()> makeEngine = {});
    virtual ~VaskCameraNavigation();
    VaskCameraNavigation(const VaskCameraNavigation &) = delete;
    VaskCameraNavigation &operator=(const VaskCameraNavigation &) = delete;

    virtual void Freeze();

    // Once per frame: the step since the last frame (0 the first time, at
    // most 1000 ms), then the camera written.
    bool Step(Core *core);
    bool Step(unsigned now, unsigned dt, Core *core);
    void UpdateCamera(Core *core);

    unsigned GetTime();
    void Pause(bool pause);
    bool IsPaused() const { return m_bPaused; }

    bool SetControlVector(VaskFlight axis, VaskVectorType op, double amount);
    // NM_FLY and NM_UFO stand for the variant chosen last.
    void SetNavModel(NAVIGATION_MODEL m);
    NAVIGATION_MODEL GetNavModel() const;

    // Puts the camera height above the ground or the sea, whichever is higher.
    void SetHeight(Core *core, double height, bool level);
    void Level(Core *core);
    static void Level(NavState &s);
    void SyncCoreToState(NavState *s, Core *core);
    void SyncStateToCore(Core *core, NavState *s);

    void SetMouseControlDown(bool down) { m_bMouseControlDown = down; }
    bool GetMouseControlDown() const { return m_bMouseControlDown; }

    // Key navigation; a key held again keeps its start time.
    void StartKeyNavAccelerate(double rate, VaskFlight axis);
    void StartKeyNavStepSize(double step, VaskFlight axis);
    void StartKeyNavFixed(double step, VaskFlight axis);
    // A walk steps by direction (+1 or -1) times the eye height, a flight
    // accelerates at a tenth of it; nothing without a driver.
    void StartKeyNavMove(double direction, VaskFlight axis);
    void StopKeyNav(VaskFlight axis);
    void RemoveAllKeyNavs();
    void UpdateKeyMotion(unsigned now, unsigned dt, Core *core);
    const std::map<VaskFlight, KEYACCLDATA> &KeyNavs() const { return m_keyNavs; }

    void KeyDownForward();
    void KeyUpForward();
    void KeyDownBack();
    void KeyUpBack();
    void KeyDownStepLeft();
    void KeyUpStepLeft();
    void KeyDownStepRight();
    void KeyUpStepRight();
    void KeyDownStepUp();
    void KeyUpStepUp();
    void KeyDownStepDown();
    void KeyUpStepDown();
    void KeyDownRollLeft();
    void KeyUpRollLeft();
    void KeyDownRollRight();
    void KeyUpRollRight();

    NavV2 *GetNav() const { return m_pNav; }

    // The far clipping distance of an eye height, before the corrections.
    static constexpr double kFarScale = 13987.388;
    static constexpr double kFarPower = 0.42713;
    // The clipping distances of a finite eye height, corrected: near at least
    // 0.1, far at most 1e50 and beyond near.
    static void ClipsForEye(double eye, double &nearClip, double &farClip);

protected:
    NavV2 *m_pNav = nullptr;
    std::unique_ptr<Clock> m_clock;
    bool m_bFirstStep = true;
    long m_pausedTotal = 0;
    long m_timeOffset = 0;
    bool m_bPaused = false;
    long m_pauseStart = 0;
    unsigned m_lastTime = 0;
    std::map<VaskFlight, KEYACCLDATA> m_keyNavs;
    NAVIGATION_MODEL m_lastFlyModel = NM_FLY1;
    NAVIGATION_MODEL m_lastUFOModel = NM_UFO1;
    bool m_bMouseControlDown = false;

private:
    // The camera's pose as read back right after this driver last wrote it.
    // The camera keeps its orientation in a form of its own, so it hands back
    // the last digits changed: a camera still showing that pose was left
    // alone, and the state keeps its own digits, or a still view would wander
    // by the rounding every frame.
    struct WrittenPose
    {
        Vec3d pos, up, right;
    };
    std::optional<WrittenPose> m_written;

    // The record of the axis, new (start time now, first step pending) or the
    // one already held.
    KEYACCLDATA &KeyRecord(VaskFlight axis);
};
