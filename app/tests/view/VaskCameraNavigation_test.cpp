#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include "NavFlightModel.h"
#include "NavTestSupport.h"
#include "VaskCameraNavigation.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ManualClock : public VaskCameraNavigation::Clock
{
public:
    long t = 0;
    long Time() override { return t; }
};

// A core over a flat planet installed as the process's core for the test
// (the key handlers and SetNavModel use it), and a driver on a hand clock.
class Driver : public ::testing::Test
{
protected:
    Core core;
    Core *saved = nullptr;
    ManualClock *clock = nullptr;
    std::unique_ptr<VaskCameraNavigation> nav;
    static constexpr double R = 1000.0;

    void SetUp() override
    {
        saved = globalCore;
        globalCore = &core;
        core.SetSimplePlanet(R, 0.0, 0);
        core.SetSimpleTerrainHeight(0.0);
        auto c = std::make_unique<ManualClock>();
        clock = c.get();
        clock->t = 123456;
        nav = std::make_unique<VaskCameraNavigation>(std::move(c));
    }
    void TearDown() override
    {
        nav.reset();
        globalCore = saved;
    }

    Camera *camera() { return core.CurrentScene()->camera; }
    FunContext *ctx() { return &core.CurrentScene()->defaultContext; }
    NavV2 &engine() { return *nav->GetNav(); }
    double Velocity(VaskFlight a) { return engine().GetControlVector()[a].m_velocity; }
    double Height()
    {
        return camera()->GetPosition(ctx()).Length() - core.PlanetHeight(camera()->GetPosition(ctx()), 1.0);
    }

    // Camera at a height over (0, 0, 1) looking along +y, up the local vertical.
    void PlaceCamera(double height, const Vec3d &view = Vec3d(0, 1, 0), const Vec3d &up = Vec3d(0, 0, 1))
    {
        ASSERT_TRUE(camera()->SetPosition(Vec3d(0, 0, R + height), ctx()));
        ASSERT_TRUE(camera()->SetOrientation(view, up, ctx()));
    }
    bool Frame(long ms)
    {
        clock->t += ms;
        return nav->Step(&core);
    }
};

TEST_F(Driver, ConstructionFailureThrowsTheText)
{
    const std::function<NavV2 *()> failures[] = {
        [] { return static_cast<NavV2 *>(nullptr); },
        []() -> NavV2 * { throw std::bad_alloc(); },
    };
    for (const auto &make : failures)
    {
        try
        {
            VaskCameraNavigation broken(std::make_unique<ManualClock>(), make);
            ADD_FAILURE() << "constructed";
        }
        catch (const std::runtime_error &e)
        {
            EXPECT_STREQ(e.what(), "Unable to construct VaskCameraNavigation");
        }
    }
    VaskCameraNavigation real; // the stopwatch clock
    EXPECT_EQ(real.GetNavModel(), NM_WALK);
    EXPECT_FALSE(real.IsPaused());
}

// The step lengths show in the height of a walk whose altitude rises at
// 1.0 a second: 1 ms of step is 0.001 of height.
TEST_F(Driver, ClockStepsFirstZeroCappedWrappedAndPausesSkipped)
{
    PlaceCamera(2.0);
    ASSERT_TRUE(nav->SetControlVector(FL_ALTITUDE, VT_SET_VELOCITY, 1.0));
    struct Case
    {
        const char *what;
        long advance;          // clock before the frame
        bool pauseFiveSeconds; // a 5 s pause inside the advance
        double stepMs;
    } cases[] = {
        {"first step", 0, false, 0},       {"ordinary frame", 16, false, 16},
        {"stall", 4000, false, 1000},      {"just over the cap", 1001, false, 1000},
        {"at the cap", 1000, false, 1000}, {"clock went backwards", -100, false, 1000},
        {"pause skipped", 20, true, 20},   {"ordinary again", 33, false, 33},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        const double before = Height();
        if (c.pauseFiveSeconds)
        {
            nav->Pause(true);
            EXPECT_TRUE(nav->IsPaused());
            clock->t += 5000;
            nav->Pause(true); // no change: the pause keeps its start
            nav->Pause(false);
            EXPECT_FALSE(nav->IsPaused());
        }
        ASSERT_TRUE(Frame(c.advance));
        EXPECT_NEAR(Height() - before, c.stepMs / 1000.0, 1e-9);
    }
    // Navigation time started at the first step and skips the pause.
    EXPECT_EQ(nav->GetTime(), static_cast<unsigned>(16 + 4000 + 1001 + 1000 - 100 + 20 + 33));
}

TEST_F(Driver, ClockRestartsUntilTheFirstStep)
{
    EXPECT_EQ(nav->GetTime(), 0u);
    clock->t += 500;
    EXPECT_EQ(nav->GetTime(), 0u); // still before the first step
    nav->Step(&core);
    clock->t += 40;
    EXPECT_EQ(nav->GetTime(), 40u);
}

TEST_F(Driver, WithoutCoreOrCameraNothingMoves)
{
    EXPECT_FALSE(nav->Step(nullptr));
    nav->UpdateCamera(nullptr);
    nav->SetHeight(nullptr, 5.0, true);
    nav->Level(nullptr);
    Scene bare; // no camera
    Core::SceneScope scope(&bare, &core);
    ASSERT_EQ(core.CurrentScene()->camera, nullptr);
    EXPECT_FALSE(Frame(10));
    nav->UpdateCamera(&core);
    // The altitude is not measured without a camera: the clamp is 1.0.
    nav->SetNavModel(NM_FLY);
    nav->KeyDownForward();
    ASSERT_EQ(nav->KeyNavs().count(FL_VELOCITY), 1u);
    EXPECT_EQ(nav->KeyNavs().at(FL_VELOCITY).m_clamp, 1.0);
}

// Walk models step at a pace of the eye height, five times the height above
// the ground; a released key stops its axis.
TEST_F(Driver, WalkKeysSetVelocitiesOfTheEyeHeight)
{
    struct Case
    {
        void (VaskCameraNavigation::*down)();
        void (VaskCameraNavigation::*up)();
        VaskFlight axis;
        double perHeight;
    } cases[] = {
        {&VaskCameraNavigation::KeyDownForward, &VaskCameraNavigation::KeyUpForward, FL_VELOCITY, 5.0},
        {&VaskCameraNavigation::KeyDownBack, &VaskCameraNavigation::KeyUpBack, FL_VELOCITY, -5.0},
        {&VaskCameraNavigation::KeyDownStepLeft, &VaskCameraNavigation::KeyUpStepLeft, FL_STRAFE, -5.0},
        {&VaskCameraNavigation::KeyDownStepRight, &VaskCameraNavigation::KeyUpStepRight, FL_STRAFE, 5.0},
        {&VaskCameraNavigation::KeyDownStepUp, &VaskCameraNavigation::KeyUpStepUp, FL_ALTITUDE, 0.625},
        {&VaskCameraNavigation::KeyDownStepDown, &VaskCameraNavigation::KeyUpStepDown, FL_ALTITUDE, -0.625},
        {&VaskCameraNavigation::KeyDownRollLeft, &VaskCameraNavigation::KeyUpRollLeft, FL_ROLL, 0.0},
        {&VaskCameraNavigation::KeyDownRollRight, &VaskCameraNavigation::KeyUpRollRight, FL_ROLL, 0.0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("axis " + std::to_string(c.axis) + " factor " + std::to_string(c.perHeight));
        PlaceCamera(4.0);
        ASSERT_TRUE(Frame(0));
        const double height = Height();
        ASSERT_NEAR(height, 4.0, 1e-9);
        EXPECT_NEAR(core.eyeHeight, 5.0 * height, 1e-9);
        (nav.get()->*c.down)();
        nav->UpdateKeyMotion(nav->GetTime(), 0, &core);
        if (c.axis == FL_ROLL)
            EXPECT_EQ(std::fabs(Velocity(c.axis)), 1.0); // fixed, not scaled
        else
            EXPECT_NEAR(Velocity(c.axis), c.perHeight * height, 1e-9);
        (nav.get()->*c.up)();
        EXPECT_EQ(Velocity(c.axis), 0.0);
        EXPECT_TRUE(nav->KeyNavs().empty());
    }
}

TEST_F(Driver, WalkingForwardMovesAtFiveHeightsASecond)
{
    PlaceCamera(2.0);
    ASSERT_TRUE(Frame(0));
    nav->KeyDownForward();
    const Vec3d start = camera()->GetPosition(ctx());
    ASSERT_TRUE(Frame(100));
    EXPECT_NEAR(Velocity(FL_VELOCITY), 10.0, 1e-9);
    const Vec3d end = camera()->GetPosition(ctx());
    const double arc = std::acos(start.Normalized().Dot(end.Normalized())) * (R + 2.0);
    EXPECT_NEAR(arc, 1.0, 1e-6);
    nav->KeyUpForward();
    EXPECT_EQ(Velocity(FL_VELOCITY), 0.0);
    const Vec3d stopped = camera()->GetPosition(ctx());
    ASSERT_TRUE(Frame(100));
    ExpectNear(camera()->GetPosition(ctx()), stopped, 1e-9);
}

// Flying: the first step starts the axis at a tenth of the eye height, each
// later one adds its magnitude times a tenth of the seconds held; released,
// the camera coasts on. Pressing back brakes, stops under the clamp and stays
// stopped; a new press starts backwards.
TEST_F(Driver, FlyingAcceleratesCoastsBrakesAndReverses)
{
    nav->SetNavModel(NM_FLY2);
    PlaceCamera(100.0);
    ASSERT_TRUE(Frame(0));
    nav->KeyDownForward();
    ASSERT_EQ(nav->KeyNavs().count(FL_VELOCITY), 1u);
    const VaskCameraNavigation::KEYACCLDATA &k = nav->KeyNavs().at(FL_VELOCITY);
    EXPECT_TRUE(k.m_bAccelerate);
    EXPECT_NEAR(k.m_clamp, 100.0 * 0.05 + 1.0, 1e-9);
    double eye = core.eyeHeight;
    ASSERT_TRUE(Frame(100));
    double v = std::max(eye * 0.1, 1.0);
    EXPECT_NEAR(Velocity(FL_VELOCITY), v, 1e-9);
    for (int held = 200; held <= 500; held += 100)
    {
        ASSERT_TRUE(Frame(100));
        v += v * held / 1000.0 * 0.1;
        EXPECT_NEAR(Velocity(FL_VELOCITY), v, 1e-9 * v);
    }
    nav->KeyUpForward();
    EXPECT_NEAR(Velocity(FL_VELOCITY), v, 1e-9 * v);
    ASSERT_TRUE(Frame(100));
    EXPECT_NEAR(Velocity(FL_VELOCITY), v, 1e-9 * v);

    nav->KeyDownBack();
    const double clamp = nav->KeyNavs().at(FL_VELOCITY).m_clamp;
    int held = 0;
    int steps = 0;
    while (v != 0.0 && steps++ < 200)
    {
        held += 100;
        ASSERT_TRUE(Frame(100));
        const double n = v - v * held / 1000.0 * 0.1;
        v = (std::fabs(n) < clamp && n > 0) ? 0.0 : n;
        ASSERT_NEAR(Velocity(FL_VELOCITY), v, 1e-9 * std::max(1.0, v));
    }
    ASSERT_EQ(v, 0.0);
    EXPECT_EQ(Velocity(FL_VELOCITY), 0.0);
    ASSERT_TRUE(Frame(100));
    EXPECT_EQ(Velocity(FL_VELOCITY), 0.0); // holding on keeps it stopped
    nav->KeyUpBack();
    nav->KeyDownBack();
    eye = core.eyeHeight;
    ASSERT_TRUE(Frame(100));
    EXPECT_NEAR(Velocity(FL_VELOCITY), -std::max(eye * 0.1, 1.0), 1e-9);
}

TEST_F(Driver, AHeldKeyRepeatingKeepsItsStart)
{
    nav->SetNavModel(NM_FLY2);
    PlaceCamera(100.0);
    ASSERT_TRUE(Frame(0));
    clock->t += 50;
    nav->KeyDownForward();
    const unsigned start = nav->KeyNavs().at(FL_VELOCITY).m_startTime;
    EXPECT_EQ(start, 50u);
    ASSERT_TRUE(Frame(100));
    EXPECT_FALSE(nav->KeyNavs().at(FL_VELOCITY).m_bFirst);
    nav->KeyDownForward(); // auto-repeat
    EXPECT_EQ(nav->KeyNavs().at(FL_VELOCITY).m_startTime, start);
    EXPECT_FALSE(nav->KeyNavs().at(FL_VELOCITY).m_bFirst);
    nav->Freeze();
    EXPECT_TRUE(nav->KeyNavs().empty());
    EXPECT_EQ(Velocity(FL_VELOCITY), 0.0);
}

TEST_F(Driver, RollKeysOnlyWalk)
{
    for (NAVIGATION_MODEL m : {NM_FLY1, NM_FLY2, NM_FLY3, NM_UFO1, NM_UFO2, NM_UFO3})
    {
        SCOPED_TRACE("model " + std::to_string(m));
        nav->SetNavModel(m);
        nav->KeyDownRollLeft();
        nav->KeyDownRollRight();
        EXPECT_TRUE(nav->KeyNavs().empty());
    }
    for (NAVIGATION_MODEL m : {NM_WALK, NM_EDIT})
    {
        nav->SetNavModel(m);
        nav->KeyDownRollRight();
        ASSERT_EQ(nav->KeyNavs().count(FL_ROLL), 1u);
        EXPECT_TRUE(nav->KeyNavs().at(FL_ROLL).m_bFixed);
        nav->KeyUpRollRight();
    }
}

TEST_F(Driver, FlyAndUFOResolveToTheLastVariant)
{
    nav->SetNavModel(NM_FLY);
    EXPECT_EQ(nav->GetNavModel(), NM_FLY1);
    nav->SetNavModel(NM_UFO);
    EXPECT_EQ(nav->GetNavModel(), NM_UFO1);
    nav->SetNavModel(NM_FLY3);
    nav->SetNavModel(NM_UFO2);
    nav->SetNavModel(NM_WALK);
    nav->SetNavModel(NM_FLY);
    EXPECT_EQ(nav->GetNavModel(), NM_FLY3);
    nav->SetNavModel(NM_UFO);
    EXPECT_EQ(nav->GetNavModel(), NM_UFO2);
}

// A switch takes the camera's pose as the actual state, and as the target
// too when it leaves a walk model.
TEST_F(Driver, ModelSwitchTakesTheCamerasPose)
{
    PlaceCamera(50.0);
    nav->SetNavModel(NM_FLY2);
    EXPECT_EQ(engine().GetActualState().m_pos, camera()->GetPosition(ctx()));
    EXPECT_EQ(engine().GetTargetState().m_pos, camera()->GetPosition(ctx()));
    PlaceCamera(70.0);
    nav->SetNavModel(NM_UFO1);
    EXPECT_EQ(engine().GetActualState().m_pos, camera()->GetPosition(ctx()));
    EXPECT_EQ(engine().GetActualState().m_right, camera()->GetRightVector(ctx()));
    EXPECT_EQ(engine().GetTargetState().m_pos, Vec3d(0, 0, R + 50.0));
}

TEST_F(Driver, MouseControlReachesTheModelBeforeEveryStep)
{
    nav->SetNavModel(NM_FLY1);
    auto *model = dynamic_cast<NavFlightModel *>(engine().GetCurrentModel());
    ASSERT_NE(model, nullptr);
    PlaceCamera(100.0);
    EXPECT_FALSE(nav->GetMouseControlDown());
    for (bool down : {true, false, true})
    {
        nav->SetMouseControlDown(down);
        EXPECT_EQ(nav->GetMouseControlDown(), down);
        EXPECT_NE(model->GetMouseState(), down);
        ASSERT_TRUE(Frame(20));
        EXPECT_EQ(model->GetMouseState(), down);
    }
}

TEST_F(Driver, ACameraMovedFromOutsideIsTakenOver)
{
    PlaceCamera(3.0);
    ASSERT_TRUE(nav->SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 10.0));
    ASSERT_TRUE(Frame(0));
    ASSERT_TRUE(Frame(100));
    // The movie puts the camera on the other side of the planet, looking east.
    ASSERT_TRUE(camera()->SetPosition(Vec3d(-(R + 3.0), 0, 0), ctx()));
    ASSERT_TRUE(camera()->SetOrientation(Vec3d(0, 1, 0), Vec3d(-1, 0, 0), ctx()));
    ASSERT_TRUE(Frame(100));
    const Vec3d p = camera()->GetPosition(ctx());
    EXPECT_NEAR(p.Length(), R + 3.0, 1e-9);
    EXPECT_NEAR(p.x, -(R + 3.0), 0.01);
    EXPECT_NEAR(p.y, 1.0, 1e-6); // one step on from there
    ExpectNear(camera()->GetUpVector(ctx()), p.Normalized(), 1e-9);
}

// Nothing held: after the first steps the camera stays exactly where it is,
// whatever its pose, or the view would never stop asking for frames. The
// camera keeps its orientation in its own form, so what it hands back may
// differ in the last digit from what the driver wrote.
TEST_F(Driver, ACameraLeftAloneStaysExactlyStill)
{
    int moving = 0;
    for (int i = 0; i < 64; ++i)
    {
        const double lat = 0.37 * i, lon = 1.91 * i, heading = 0.73 * i + 0.1;
        const Vec3d out(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
        const Vec3d east = Vec3d(0, 0, 1).Cross(out).Normalized();
        const Vec3d north = out.Cross(east);
        const Vec3d view = east * std::cos(heading) + north * std::sin(heading) + out * (0.01 * (i % 7) - 0.03);
        ASSERT_TRUE(camera()->SetPosition(out * (R + 2.0 + 0.37 * i), ctx()));
        ASSERT_TRUE(camera()->SetOrientation(view, out, ctx()));
        ASSERT_TRUE(Frame(0));
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(Frame(16));
        const Vec3d p = camera()->GetPosition(ctx()), d = camera()->GetDirection(ctx()),
                    u = camera()->GetUpVector(ctx());
        bool moved = false;
        for (int k = 0; k < 6; ++k)
        {
            ASSERT_TRUE(Frame(16));
            moved |= camera()->GetPosition(ctx()) != p || camera()->GetDirection(ctx()) != d ||
                     camera()->GetUpVector(ctx()) != u;
        }
        if (moved)
            ++moving;
    }
    EXPECT_EQ(moving, 0) << "poses of 64 that kept moving";
}

TEST_F(Driver, UpdateCameraRaisesToOneAboveTheGroundAndSetsTheClips)
{
    struct Case
    {
        double height;  // of the state above the ground
        double written; // of the camera afterwards
    } cases[] = {{-0.2, 1.0}, {1.0, 1.0}, {100.0, 100.0}, {1e9, 1e9}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE("height " + std::to_string(c.height));
        NavState s;
        s.m_pos = Vec3d(0, R + c.height, 0);
        s.m_up = Vec3d(0, 2, 0);
        s.m_right = Vec3d(0, 0, 3);
        engine().SetActualState(s);
        nav->UpdateCamera(&core);
        EXPECT_NEAR(camera()->GetPosition(ctx()).y, R + c.written, 1e-9 * (R + c.written));
        ExpectNear(camera()->GetUpVector(ctx()), Vec3d(0, 1, 0), 1e-12);
        ExpectNear(camera()->GetDirection(ctx()), Vec3d(1, 0, 0), 1e-12);
        const double eye = 5.0 * c.written;
        EXPECT_NEAR(core.eyeHeight, eye, 1e-9 * eye);
        const double nearClip = std::max(eye * 0.1, 0.1);
        double farClip = std::pow(eye, 0.42713) * 13987.388;
        if (farClip <= nearClip)
            farClip = nearClip + 100000.0;
        EXPECT_NEAR(camera()->nearClip, nearClip, 1e-9 * nearClip);
        EXPECT_NEAR(camera()->farClip, farClip, 1e-9 * farClip);
        EXPECT_EQ(engine().GetActualState().m_pos, s.m_pos); // only the camera was raised
    }
    // At a height of 1.0: near 0.5, far about 27815.55.
    NavState s;
    s.m_pos = Vec3d(R + 1.0, 0, 0);
    s.m_up = Vec3d(1, 0, 0);
    s.m_right = Vec3d(0, 1, 0);
    engine().SetActualState(s);
    nav->UpdateCamera(&core);
    EXPECT_DOUBLE_EQ(camera()->nearClip, 0.5);
    EXPECT_NEAR(camera()->farClip, 27815.55, 0.01);
}

TEST_F(Driver, SetHeightCountsADeepSeaWhateverTheFlag)
{
    core.SetSimplePlanet(R, 0.0, 0);
    core.SetSimpleTerrainHeight(-500.0);
    ASSERT_EQ(core.HasSea(), 0);
    // Looking 30 degrees down, rolled a little.
    PlaceCamera(-480.0, Vec3d(0, std::cos(0.5), -std::sin(0.5)), Vec3d(0.1, std::sin(0.5), std::cos(0.5)));
    ASSERT_TRUE(Frame(0));
    nav->SetHeight(&core, 10000.0, true);
    const Vec3d p = camera()->GetPosition(ctx());
    EXPECT_NEAR(p.Length(), R + 10000.0, 1e-9);
    ExpectNear(camera()->GetUpVector(ctx()), Vec3d(0, 0, 1), 1e-9); // levelled
    EXPECT_NEAR(camera()->GetDirection(ctx()).z, 0.0, 1e-9);
    EXPECT_EQ(engine().GetTargetState().m_pos, engine().GetActualState().m_pos);
    // The sea below: the height above the terrain is 10500.
    EXPECT_NEAR(core.eyeHeight, 5.0 * 10500.0, 1e-6);
}

TEST_F(Driver, LevelKeepsTheHeading)
{
    struct Case
    {
        const char *what;
        Vec3d up, right;
        Vec3d wantUp, wantRight;
    } cases[] = {
        {"upright", {0, 0, 2}, {3, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {"rolled a quarter", {1, 0, 0}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}},
        {"pitched down", {0, std::sin(0.4), std::cos(0.4)}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        NavState s;
        s.m_pos = Vec3d(0, 0, 1002);
        s.m_up = c.up;
        s.m_right = c.right;
        VaskCameraNavigation::Level(s);
        ExpectNear(s.m_up, c.wantUp, 1e-12);
        ExpectNear(s.m_right, c.wantRight, 1e-12);
    }
    // The camera's own: pitched up and rolled, it ends up looking along +y.
    PlaceCamera(10.0, Vec3d(0, std::cos(0.3), std::sin(0.3)), Vec3d(0.2, -std::sin(0.3), std::cos(0.3)));
    nav->Level(&core);
    ExpectNear(camera()->GetUpVector(ctx()), Vec3d(0, 0, 1), 1e-9);
    EXPECT_NEAR(camera()->GetDirection(ctx()).z, 0.0, 1e-9);
    EXPECT_GT(camera()->GetDirection(ctx()).y, 0.9);
    EXPECT_EQ(engine().GetActualState().m_up, engine().GetTargetState().m_up);
}

// Not a number anywhere in what UpdateCamera writes from: the camera, its
// clips and the eye height stay; the next step adopts the camera's pose.
TEST_F(Driver, NotANumberLeavesTheCameraAsItWas)
{
    PlaceCamera(20.0);
    ASSERT_TRUE(Frame(0));
    const Vec3d pos = camera()->GetPosition(ctx());
    const Vec3d up = camera()->GetUpVector(ctx());
    const double nearClip = camera()->nearClip, farClip = camera()->farClip, eye = core.eyeHeight;
    auto unchanged = [&] {
        EXPECT_EQ(camera()->GetPosition(ctx()), pos);
        EXPECT_EQ(camera()->GetUpVector(ctx()), up);
        EXPECT_EQ(camera()->nearClip, nearClip);
        EXPECT_EQ(camera()->farClip, farClip);
        EXPECT_EQ(core.eyeHeight, eye);
    };

    nav->SetHeight(&core, kNaN, false);
    nav->SetHeight(&core, std::numeric_limits<double>::infinity(), true);
    unchanged();

    const NavState good = engine().GetActualState();
    for (int which = 0; which < 3; ++which)
    {
        SCOPED_TRACE("component " + std::to_string(which));
        NavState s = good;
        // The rest of the pose elsewhere, so anything written would show.
        s.m_pos = s.m_pos * 1.5;
        s.m_up = Vec3d(0, 1, 0);
        s.m_right = Vec3d(1, 0, 0);
        (which == 0 ? s.m_pos : which == 1 ? s.m_up : s.m_right).y = kNaN;
        engine().SetActualState(s);
        nav->UpdateCamera(&core);
        unchanged();
        ASSERT_TRUE(nav->Step(nav->GetTime(), 0, &core));
        EXPECT_TRUE(engine().GetActualState().IsFinite());
        ExpectNear(engine().GetActualState().m_pos, pos, 1e-9);
    }

    core.SetPlanetHeightFunction([](const Vec3d &, double) { return kNaN; });
    nav->UpdateCamera(&core);
    unchanged();
}

} // namespace
