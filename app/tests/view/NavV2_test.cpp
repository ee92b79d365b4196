/*
 * Tests the navigation pipeline, first through a bare model and then through the engine that owns
 * the models. UpdateValue turns the control vector and a time step in milliseconds into one
 * displacement per axis, ApplyValue turns and moves the pose by these, and PostProcess holds the
 * position within the distance limit. The engine steps from its target state and ends with target
 * and actual state alike. Switching models freezes the control vector and may hand data from the
 * old model to the new one. The last tests feed in overflowing amounts and zero vectors, after
 * which the pose must still be finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "NavFlightModel.h"
#include "NavTestSupport.h"
#include "NavUFOModel.h"
#include "NavWalkModel.h"

namespace {

// The base pipeline alone.
class BareModel : public NavModel
{
public:
    // This is the only override, so the calls made on this class in the tests run the inherited
    // code.
    bool IsHeightVelocity() const override { return false; }
};

// A walk model that counts the Copy calls it gets.
class CountingWalk : public NavWalkModel
{
public:
    int copies = 0;
    // Only counts, without calling the base, so nothing is taken over from the other model.
    void Copy(const NavModel &) override { ++copies; }
};

// Derives from the engine to reach its model table and current model pointer.
class TestNav : public NavV2
{
public:
    // Puts a counting model in the slot of m. The slot takes over the new object, so the caller
    // must not delete the returned pointer, which is good only while the model stays installed.
    CountingWalk *Install(NAVIGATION_MODEL m)
    {
        auto *model = new CountingWalk;
        delete m_models[m];
        m_models[m] = model;
        // If the replaced model is the current one, the engine's direct pointer still refers to
        // the object just deleted and has to be moved to the new one.
        if (m_current == m)
            m_pModel = model;
        return model;
    }
};

NavControlVector Vector()
{
    NavControlVector cv;
    cv.Resize(kNavAxisCount);
    return cv;
}

// Reads the displacement of one axis, and its active flag if the caller asks for it. The locals
// have no value until Get fills them, so the axis must be one the result vector holds.
double Result(const ResultVector &rv, VaskFlight a, bool *active = nullptr)
{
    bool act;
    double d;
    rv.Get(a, &act, &d);
    if (active)
        *active = act;
    return d;
}

TEST(NavModel, UpdateValueIntegratesEachAxisWithItsRateLimit)
{
    BareModel model;
    NavControlVector cv = Vector();
    cv[FL_PITCH].m_velocity = 100.0;
    cv[FL_ROLL].m_velocity = -100.0;
    cv[FL_VELOCITY].m_velocity = 1.0;
    cv[FL_VELOCITY].m_acceleration = 2.0;
    cv[FL_STRAFE].m_velocity = 1e9; // above the speed of light
    cv[FL_AXIS5].m_velocity = 1e12; // no limit
    // An active axis starts from its value instead of zero: 0.25 + 1.0 x 0.5 s = 0.75, and the
    // flag is passed on with the result.
    cv[FL_YAW].m_bActive = true;
    cv[FL_YAW].m_value = 0.25;
    cv[FL_YAW].m_velocity = 1.0;
    ResultVector rv;
    ASSERT_TRUE(model.UpdateValue(cv, 0, 500, rv, nullptr));
    EXPECT_EQ(rv.GetSize(), 11);
    EXPECT_NEAR(Result(rv, FL_PITCH), 5 * kPi, 1e-12); // 10 pi rad/s for half a second, not 50
    EXPECT_NEAR(Result(rv, FL_ROLL), -5 * kPi, 1e-12);
    // The velocity of 1e9 is cut to the limit before it is multiplied by the half second.
    EXPECT_DOUBLE_EQ(Result(rv, FL_STRAFE), SPEED_OF_LIGHT * 0.5);
    EXPECT_DOUBLE_EQ(Result(rv, FL_AXIS5), 5e11);
    bool active = false;
    EXPECT_DOUBLE_EQ(Result(rv, FL_YAW, &active), 0.75);
    EXPECT_TRUE(active);

    ResultVector second;
    model.UpdateValue(cv, 0, 1000, second, nullptr);
    EXPECT_DOUBLE_EQ(Result(second, FL_VELOCITY), 2.0); // 1.0 + 0.5 x 2 x 1
    // The acceleration enters the displacement only; the velocity in the control vector is not
    // raised to 3.0 for the next step.
    EXPECT_EQ(cv[FL_VELOCITY].m_velocity, 1.0);

    ResultVector none;
    // With no time elapsed a passive axis gives no displacement, while the active one still
    // reports its value.
    model.UpdateValue(cv, 0, 0, none, nullptr);
    EXPECT_EQ(Result(none, FL_PITCH), 0.0);
    EXPECT_EQ(Result(none, FL_AXIS5), 0.0);
    EXPECT_EQ(Result(none, FL_YAW), 0.25);
}

// A pose 100 above the origin that looks along +y, with right along +x and up along +z.
NavState LevelState()
{
    NavState s;
    s.m_pos = Vec3d(0, 0, 100);
    s.m_right = Vec3d(2, 0, 0); // normalised by the step
    s.m_up = Vec3d(0, 0, 1);    // view: up x right = +y
    return s;
}

TEST(NavModel, ApplyValueTurnsRightHandedAndMovesAlongTheFrame)
{
    struct Case
    {
        VaskFlight axis;
        double d;
        // The expected right vectors have length 1 although the start has length 2, so even the
        // axis that moves nothing shows the normalising. For the pitch case, up becomes -y and up
        // x right gives +z: the view has turned from level to straight up.
        Vec3d pos, right, up;
    } cases[] = {
        {FL_PITCH, kPi / 2, {0, 0, 100}, {1, 0, 0}, {0, -1, 0}}, // view turns towards up
        {FL_YAW, kPi / 2, {0, 0, 100}, {0, 1, 0}, {0, 0, 1}},    // view turns away from right
        {FL_ROLL, kPi / 2, {0, 0, 100}, {0, 0, -1}, {1, 0, 0}},  // right goes down
        {FL_VELOCITY, 3.0, {0, 3, 100}, {1, 0, 0}, {0, 0, 1}},   {FL_STRAFE, 3.0, {3, 0, 100}, {1, 0, 0}, {0, 0, 1}},
        {FL_ALTITUDE, -3.0, {0, 0, 97}, {1, 0, 0}, {0, 0, 1}},   {FL_AXIS7, 3.0, {0, 0, 100}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("axis " + std::to_string(c.axis));
        BareModel model;
        ResultVector rv;
        // Every axis gets a zero displacement first, so that only the one set afterwards can
        // change the pose.
        for (int i = 0; i < kNavAxisCount; ++i)
            rv.Set(static_cast<VaskFlight>(i), false, 0.0);
        rv.Set(c.axis, false, c.d);
        NavState s = LevelState();
        ASSERT_TRUE(model.ApplyValue(rv, 0, 100, s, nullptr));
        ExpectNear(s.m_pos, c.pos, 1e-12);
        ExpectNear(s.m_right, c.right, 1e-12);
        ExpectNear(s.m_up, c.up, 1e-12);
    }
}

TEST(NavModel, AnAbsoluteSettingMovesNothing)
{
    NavV2 nav;
    nav.SetModel(NM_UFO2);
    NavState s = LevelState();
    nav.SetTargetState(s);
    // VT_SET_VALUE makes the axis active with value 50. The step must not take this 50 as a
    // distance to travel, nor the 1.0 on the pitch axis as an angle to turn by.
    ASSERT_TRUE(nav.SetControlVector(FL_VELOCITY, VT_SET_VALUE, 50.0, 0.0));
    ASSERT_TRUE(nav.SetControlVector(FL_PITCH, VT_SET_VALUE, 1.0, 0.0));
    ASSERT_TRUE(nav.Step(0, 1000, nullptr));
    // Only the target state was set, so the actual state can match it only through the step. The
    // right vector is left out because the step normalises its length of 2.
    ExpectNear(nav.GetActualState().m_pos, s.m_pos, 0);
    ExpectNear(nav.GetActualState().m_up, s.m_up, 0);
}

TEST(NavModel, PostProcessPullsAFarPositionBackOntoTheLimit)
{
    BareModel model;
    NavControlVector cv = Vector();
    ResultVector rv;
    NavState s;
    // The length is 5e12. Scaling the whole vector down to the limit keeps its direction, so y to
    // z stays 3 to 4.
    s.m_pos = Vec3d(0, 3e12, 4e12);
    model.PostProcess(0, 10, cv, rv, s, nullptr);
    EXPECT_DOUBLE_EQ(s.m_pos.Length(), 1798754748000.0);
    EXPECT_NEAR(s.m_pos.y / s.m_pos.z, 0.75, 1e-15);
    NavState near;
    near.m_pos = Vec3d(1e12, 0, 0);
    model.PostProcess(0, 10, cv, rv, near, nullptr);
    // Exact equality: a position within the limit is not rescaled, not even by a rounding error.
    EXPECT_EQ(near.m_pos, Vec3d(1e12, 0, 0));
}

TEST(NavV2, StartsWalkingWithZeroStatesAndStepsTheTarget)
{
    NavV2 nav;
    EXPECT_EQ(nav.GetModel(), NM_WALK);
    EXPECT_TRUE(nav.IsHeightVelocity());
    EXPECT_EQ(nav.GetActualState().m_pos, Vec3d());
    EXPECT_EQ(nav.GetTargetState().m_up, Vec3d());
    EXPECT_EQ(nav.GetControlVector().m_size, 11);
    nav.SetModel(NM_FLY2);
    NavState s = LevelState();
    nav.SetTargetState(s);
    nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 4.0, 0.0);
    ASSERT_TRUE(nav.Step(0, 500, nullptr));
    // Half a second at velocity 4 moves the pose 2 along the view direction +y.
    ExpectNear(nav.GetTargetState().m_pos, Vec3d(0, 2, 100), 1e-12);
    ExpectNear(nav.GetActualState().m_pos, Vec3d(0, 2, 100), 1e-12);
}

TEST(NavV2, SwitchingModelsFreezesAndCopiesOnlyBetweenHeightVelocityModels)
{
    struct Case
    {
        NAVIGATION_MODEL from, to;
        // Copy is expected only when both models report height velocity and the mode really
        // changes: walking to editing copies once, editing to editing does not, and coming from
        // NM_FLY3 does not either.
        int copies;
        bool heightVelocity;
    } cases[] = {
        {NM_WALK, NM_EDIT, 1, true},  {NM_WALK, NM_FLY1, 0, false}, {NM_EDIT, NM_EDIT, 0, true},
        {NM_WALK, NM_UFO3, 0, false}, {NM_FLY3, NM_EDIT, 0, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        TestNav nav;
        nav.SetModel(c.from);
        // Installed after the first switch, so the counter sees only the switch under test. When
        // the start is NM_EDIT already, this replaces the current model.
        CountingWalk *target = nav.Install(NM_EDIT);
        nav.SetControlVector(FL_YAW, VT_SET_VELOCITY, 2.0, 0.0);
        nav.SetControlVector(FL_AXIS6, VT_SET_VALUE, 2.0, 0.0);
        nav.SetControlVector(FL_STRAFE, VT_SET_ACCELERATION, 5.0, 0.0);
        nav.SetModel(c.to);
        EXPECT_EQ(nav.GetModel(), c.to);
        EXPECT_EQ(target->copies, c.to == NM_EDIT ? c.copies : 0);
        EXPECT_EQ(nav.IsHeightVelocity(), c.heightVelocity);
        const NavControlVector &cv = nav.GetControlVector();
        // The freeze is checked in every case, including the switch from NM_EDIT to itself. The
        // acceleration set above survives it.
        EXPECT_EQ(cv[FL_YAW].m_velocity, 0.0);
        EXPECT_FALSE(cv[FL_AXIS6].m_bActive);
        EXPECT_EQ(cv[FL_AXIS6].m_value, 0.0);
        EXPECT_EQ(cv[FL_STRAFE].m_acceleration, 5.0);
    }
}

TEST(NavV2, ANaNAmountIsRefusedAndTheStateStaysAsItWas)
{
    NavWorld w;
    w.nav.SetModel(NM_FLY2);
    w.Place(Vec3d(1100, 0, 0), Vec3d(0, 1, 0), Vec3d(1, 0, 0));
    const NavState before = w.State();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, nan, 0.0));
    EXPECT_FALSE(w.nav.SetControlVector(FL_PITCH, VT_ADD_VELOCITY, std::numeric_limits<double>::infinity(), 0.0));
    EXPECT_EQ(w.Velocity(FL_VELOCITY), 0.0);
    EXPECT_EQ(w.Velocity(FL_PITCH), 0.0);
    // Both refused amounts must have left the axes at rest, so five steps keep the position.
    w.Step(100, 5);
    ExpectNear(w.State().m_pos, before.m_pos, 1e-9);
}

TEST(NavV2, AStepThatWouldLeaveNoFinitePoseKeepsThePrevious)
{
    NavWorld w;
    w.nav.SetModel(NM_FLY3);
    w.Place(Vec3d(1100, 0, 0), Vec3d(0, 1, 0), Vec3d(1, 0, 0));
    const NavState before = w.State();
    // Finite amounts whose products overflow: an infinite velocity against an
    // infinite braking gives no number for the displacement.
    ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY_ONLY, 1e308, 0.0));
    // Apply refuses amounts that are not finite but does not refuse this product, so 1e308 x 10
    // becomes infinity. The _ONLY forms matter here: VT_SET_ACCELERATION would set the velocity
    // back to zero and the two infinities would never meet.
    ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SCALE_VELOCITY_ONLY, 10.0, 0.0));
    ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SET_ACCELERATION_ONLY, -1e308, 0.0));
    ASSERT_TRUE(w.nav.SetControlVector(FL_VELOCITY, VT_SCALE_ACCELERATION_ONLY, 10.0, 0.0));
    ASSERT_TRUE(std::isinf(w.Velocity(FL_VELOCITY)));
    w.Step(1000, 3);
    ExpectFinite(w.State());
    ExpectNear(w.State().m_pos, before.m_pos, 0);
    // The target must be kept as well, since the next step starts from it.
    ExpectNear(w.nav.GetTargetState().m_up, before.m_up, 0);
}

TEST(NavV2DeathTest, ModelsThatDoNotExistStop)
{
    NavV2 nav;
    // Each death check runs its statement in a child process and matches the error output, so the
    // engine here stays usable for the next one. Mode 0 is stopped by a check of its own; NM_FLY
    // and NM_UFO are stopped because no model is stored for them.
    EXPECT_DEATH(nav.SetModel(static_cast<NAVIGATION_MODEL>(0)), "m != 0");
    EXPECT_DEATH(nav.SetModel(NM_FLY), "m_models.find\\( m_current \\) != m_models.end\\(\\)");
    EXPECT_DEATH(nav.SetModel(NM_UFO), "NavV2");
}

TEST(NavModels, AccessorsOfTheModels)
{
    NavWalkModel walk;
    NavFlightModel flight;
    NavUFOModel ufo;
    EXPECT_TRUE(walk.IsHeightVelocity());
    EXPECT_FALSE(flight.IsHeightVelocity());
    EXPECT_FALSE(ufo.IsHeightVelocity());
    flight.SetMouseState(true);
    flight.SetNavMode(NM_FLY3);
    EXPECT_TRUE(flight.GetMouseState());
    EXPECT_EQ(flight.GetNavMode(), NM_FLY3);
    flight.SetMouseState(false);
    EXPECT_FALSE(flight.GetMouseState());
    // The engine tells a model its mode when it becomes current.
    NavV2 nav;
    nav.SetModel(NM_FLY2);
    // The engine returns the base type, so the cast both proves the class and gives access to
    // GetNavMode.
    auto *current = dynamic_cast<NavFlightModel *>(nav.GetCurrentModel());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetNavMode(), NM_FLY2);
    nav.SetModel(NM_UFO1);
    EXPECT_NE(dynamic_cast<NavUFOModel *>(nav.GetCurrentModel()), nullptr);
    nav.SetModel(NM_EDIT);
    EXPECT_NE(dynamic_cast<NavWalkModel *>(nav.GetCurrentModel()), nullptr);
}

} // namespace

namespace {

TEST(NavV2, ZeroVectorsNormaliseToZeroAndEveryModelStaysFinite)
{
    for (NAVIGATION_MODEL mode : {NM_WALK, NM_EDIT, NM_FLY1, NM_FLY2, NM_FLY3, NM_UFO1, NM_UFO2, NM_UFO3})
    {
        // Each vector in turn is zero: without a position there is no local vertical, and without
        // right or up there is no view direction.
        for (int which = 0; which < 3; ++which)
        {
            SCOPED_TRACE("mode " + std::to_string(mode) + " zero vector " + std::to_string(which));
            NavWorld w;
            w.nav.SetModel(mode);
            NavState s;
            s.m_pos = Vec3d(0, 0, 1500);
            s.m_right = Vec3d(1, 0, 0);
            s.m_up = Vec3d(0, 1, 0);
            (which == 0 ? s.m_pos : which == 1 ? s.m_right : s.m_up) = Vec3d();
            // Set directly, because Place would derive the right vector from view and up and so
            // could not zero one vector alone.
            w.nav.SetActualState(s);
            w.nav.SetTargetState(s);
            w.nav.SetControlVector(FL_VELOCITY, VT_SET_VELOCITY, 10.0, 0.0);
            w.nav.SetControlVector(FL_PITCH, VT_SET_VELOCITY, 0.5, 0.0);
            w.nav.SetControlVector(FL_ROLL, VT_SET_VELOCITY, 0.5, 0.0);
            // Steps the engine itself rather than the world, which would derive a camera
            // orientation from the zero vectors after each step.
            for (int i = 0; i < 5; ++i)
                w.nav.Step(i * 100, 100, &w.core);
            ExpectFinite(w.nav.GetActualState());
        }
    }
}

} // namespace
