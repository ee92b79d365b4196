/*
 * Checks the control vector's operations on a single axis, its freeze, and the copying and
 * finiteness test of a pose. Each axis holds an active flag, a value, a velocity and an
 * acceleration. Apply changes these by operation number and returns false, leaving them alone,
 * when the axis, operation or amounts are unusable. The tests preset the fields to non-zero
 * numbers, so a field that is wrongly cleared or wrongly kept shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "NavState.h"

namespace {

using Mag = NavControlVector::magnitude;

// Gives the vector its eleven axes; Apply needs them, as a freshly declared vector is sized by
// Resize.
NavControlVector Vector()
{
    NavControlVector cv;
    cv.Resize(kNavAxisCount);
    return cv;
}

// -1: the active flag is left as it was.
struct OpCase
{
    int op;
    // The flag expected afterwards, 1 or 0. In the table, operations on the value set it, the
    // plain velocity and acceleration forms clear it, and their _ONLY forms keep it.
    int active;
    double value, velocity, acceleration;
};

// From value 2, velocity 3, acceleration 4 with d = 0.5 and c = 1.
const OpCase kOps[] = {
    {VT_SET_VALUE, 1, 0.5, 0, 0},
    {VT_SET_VELOCITY, 0, 2, 0.5, 0},
    {VT_SET_ACCELERATION, 0, 2, 0, 0.5},
    {VT_SET_VALUE_ONLY, 1, 0.5, 3, 4},
    {VT_SET_VELOCITY_ONLY, -1, 2, 0.5, 4},
    {VT_SET_ACCELERATION_ONLY, -1, 2, 3, 0.5},
    {VT_ADD_VALUE, 1, 2.5, 0, 0},
    {VT_ADD_VELOCITY, 0, 2, 3.5, 0},
    {VT_ADD_ACCELERATION, 0, 2, 0, 4.5},
    {VT_ADD_VALUE_ONLY, 1, 2.5, 3, 4},
    {VT_ADD_VELOCITY_ONLY, -1, 2, 3.5, 4},
    {VT_ADD_ACCELERATION_ONLY, -1, 2, 3, 4.5},
    {VT_SCALE_VALUE, 1, 1, 0, 0},
    {VT_SCALE_VELOCITY, 0, 2, 1.5, 0},
    {VT_SCALE_ACCELERATION, 0, 2, 0, 2},
    {VT_SCALE_VALUE_ONLY, 1, 1, 3, 4},
    {VT_SCALE_VELOCITY_ONLY, -1, 2, 1.5, 4},
    {VT_SCALE_ACCELERATION_ONLY, -1, 2, 3, 2},
    {VT_SCALEAC_VELOCITY_LEAVEZERO, 0, 2, 4.5, 0},
    {VT_SCALEAC_VELOCITY_CLAMPZERO, 0, 2, 4.5, 0},
};

TEST(ControlVector, EveryOperationChangesExactlyItsFields)
{
    for (const OpCase &c : kOps)
    {
        // Both starting flags are needed: from one alone, an operation that keeps the flag could
        // not be told from one that sets or clears it.
        for (bool startActive : {false, true})
        {
            SCOPED_TRACE("operation " + std::to_string(c.op) + (startActive ? " from active" : " from inactive"));
            NavControlVector cv = Vector();
            cv[FL_YAW] = Mag{startActive, 2.0, 3.0, 4.0};
            // VT_ADD_VELOCITY gives 3 + 0.5 = 3.5 and clears the acceleration, while
            // VT_ADD_VELOCITY_ONLY gives the same 3.5 and keeps the acceleration of 4.
            ASSERT_TRUE(cv.Apply(FL_YAW, static_cast<VaskVectorType>(c.op), 0.5, 1.0));
            const Mag &x = cv[FL_YAW];
            EXPECT_EQ(x.m_bActive, c.active < 0 ? startActive : c.active == 1);
            EXPECT_DOUBLE_EQ(x.m_value, c.value);
            EXPECT_DOUBLE_EQ(x.m_velocity, c.velocity);
            EXPECT_DOUBLE_EQ(x.m_acceleration, c.acceleration);
            // The other axes are untouched.
            EXPECT_EQ(cv[FL_PITCH].m_velocity, 0.0);
            EXPECT_EQ(cv[FL_ROLL].m_value, 0.0);
        }
    }
}

TEST(ControlVector, OperationsOutsideOneToTwentyAndBadAmountsChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Bad
    {
        int axis, op;
        // Either amount can cause a refusal: the last operation case has a usable d of 0.5 but a
        // NaN for c.
        double d, c;
    } cases[] = {
        {FL_VELOCITY, 0, 0.5, 1.0},
        {FL_VELOCITY, 21, 0.5, 1.0},
        {FL_VELOCITY, -1, 0.5, 1.0},
        {FL_VELOCITY, VT_SET_VELOCITY, nan, 0.0},
        {FL_VELOCITY, VT_ADD_VALUE, inf, 0.0},
        {FL_VELOCITY, VT_SCALE_VELOCITY_ONLY, -inf, 0.0},
        {FL_VELOCITY, VT_SCALEAC_VELOCITY_LEAVEZERO, 0.5, nan},
        {11, VT_SET_VELOCITY, 1.0, 0.0},
        {-1, VT_SET_VELOCITY, 1.0, 0.0},
    };
    for (const Bad &b : cases)
    {
        SCOPED_TRACE("axis " + std::to_string(b.axis) + " operation " + std::to_string(b.op));
        NavControlVector cv = Vector();
        // With every field non-zero and the flag set, a partial write before the refusal would be
        // noticed. For axes 11 and -1 it also shows that the call was not redirected to this axis.
        cv[FL_VELOCITY] = Mag{true, 2.0, 3.0, 4.0};
        EXPECT_FALSE(cv.Apply(static_cast<VaskFlight>(b.axis), static_cast<VaskVectorType>(b.op), b.d, b.c));
        const Mag &x = cv[FL_VELOCITY];
        EXPECT_TRUE(x.m_bActive);
        EXPECT_EQ(x.m_value, 2.0);
        EXPECT_EQ(x.m_velocity, 3.0);
        EXPECT_EQ(x.m_acceleration, 4.0);
    }
}

TEST(ControlVector, ScaledVelocityStartsAtRestWithTheMagnitudeAndClampsBrakedAxes)
{
    struct Case
    {
        int op;
        // A moving axis gains its own magnitude times d, so the sign of d gives the direction: -4
        // with d 0.5 becomes -4 + 2 = -2. From rest, LEAVEZERO starts at c with the sign of d.
        // CLAMPZERO stops a braked axis that falls below c: 2 with d -0.9 leaves 0.2, which
        // becomes 0 for c 1 but stays for c 0.1. With d 0 it stops the axis whatever c is.
        double v, d, c, expected;
    } cases[] = {
        {VT_SCALEAC_VELOCITY_LEAVEZERO, 0.0, 0.5, 3.0, 3.0},   {VT_SCALEAC_VELOCITY_LEAVEZERO, 0.0, -0.5, 3.0, -3.0},
        {VT_SCALEAC_VELOCITY_LEAVEZERO, 4.0, 0.5, 3.0, 6.0},   {VT_SCALEAC_VELOCITY_LEAVEZERO, -4.0, 0.5, 3.0, -2.0},
        {VT_SCALEAC_VELOCITY_LEAVEZERO, 0.0, 0.0, 3.0, 0.0},   {VT_SCALEAC_VELOCITY_CLAMPZERO, 2.0, -0.9, 1.0, 0.0},
        {VT_SCALEAC_VELOCITY_CLAMPZERO, 2.0, -0.9, 0.1, 0.2},  {VT_SCALEAC_VELOCITY_CLAMPZERO, 2.0, 0.0, 0.1, 0.0},
        {VT_SCALEAC_VELOCITY_CLAMPZERO, 2.0, 0.0, 100.0, 0.0}, {VT_SCALEAC_VELOCITY_CLAMPZERO, -2.0, 0.9, 1.0, 0.0},
        {VT_SCALEAC_VELOCITY_CLAMPZERO, 0.0, 0.5, 3.0, 0.0},  // never starts an axis at rest
        {VT_SCALEAC_VELOCITY_CLAMPZERO, 0.5, 0.5, 3.0, 0.75}, // speeding up is never clamped
    };
    for (const Case &k : cases)
    {
        SCOPED_TRACE("op " + std::to_string(k.op) + " v " + std::to_string(k.v) + " d " + std::to_string(k.d) + " c " +
                     std::to_string(k.c));
        NavControlVector cv = Vector();
        // The flag and the acceleration of 9 must be cleared by both operations, while the value
        // of 7 must survive.
        cv[FL_VELOCITY] = Mag{true, 7.0, k.v, 9.0};
        ASSERT_TRUE(cv.Apply(FL_VELOCITY, static_cast<VaskVectorType>(k.op), k.d, k.c));
        // A tolerance is needed because 2 - 1.8 is not exactly 0.2 in binary floating point.
        EXPECT_NEAR(cv[FL_VELOCITY].m_velocity, k.expected, 1e-12);
        EXPECT_FALSE(cv[FL_VELOCITY].m_bActive);
        EXPECT_EQ(cv[FL_VELOCITY].m_acceleration, 0.0);
        EXPECT_EQ(cv[FL_VELOCITY].m_value, 7.0);
    }
}

TEST(ControlVector, ScaleVelocityOnlyLeavesTheRest)
{
    NavControlVector cv = Vector();
    cv[FL_VELOCITY] = Mag{true, 1.5, 3.0, 0.25};
    ASSERT_TRUE(cv.Apply(FL_VELOCITY, VT_SCALE_VELOCITY_ONLY, 2.0, 0.0));
    EXPECT_TRUE(cv[FL_VELOCITY].m_bActive);
    EXPECT_EQ(cv[FL_VELOCITY].m_value, 1.5);
    EXPECT_EQ(cv[FL_VELOCITY].m_velocity, 6.0);
    EXPECT_EQ(cv[FL_VELOCITY].m_acceleration, 0.25);
}

TEST(ControlVector, FreezeStopsEveryAxisAndKeepsAccelerations)
{
    NavControlVector cv = Vector();
    // The loops below run to m_size, so an empty vector would pass them without checking anything.
    ASSERT_EQ(cv.m_size, 11);
    // The numbers differ from axis to axis, so an acceleration that ended up on the wrong axis
    // would be found.
    for (int i = 0; i < cv.m_size; ++i)
        cv.At(i) = Mag{true, 1.0 + i, 2.0 + i, 3.0 + i};
    cv.Freeze();
    for (int i = 0; i < cv.m_size; ++i)
    {
        EXPECT_FALSE(cv.At(i).m_bActive);
        EXPECT_EQ(cv.At(i).m_value, 0.0);
        EXPECT_EQ(cv.At(i).m_velocity, 0.0);
        // Freezing is not a full reset: the acceleration set on an axis is still there afterwards.
        EXPECT_EQ(cv.At(i).m_acceleration, 3.0 + i);
    }
}

TEST(NavState, AssignmentCopiesThePose)
{
    NavState a;
    EXPECT_EQ(a.m_pos, Vec3d());
    EXPECT_EQ(a.m_right, Vec3d());
    EXPECT_EQ(a.m_up, Vec3d());
    a.m_pos = Vec3d(1, 2, 3);
    a.m_right = Vec3d(0, 1, 0);
    a.m_up = Vec3d(0, 0, 1);
    NavState b;
    // Declaring b first makes this run the assignment operator; NavState b = a would use the copy
    // constructor instead.
    b = a;
    EXPECT_EQ(b.m_pos, a.m_pos);
    EXPECT_EQ(b.m_right, a.m_right);
    EXPECT_EQ(b.m_up, a.m_up);
    EXPECT_TRUE(b.IsFinite());
    // The pose was finite just before, so this single component alone must turn the answer to
    // false.
    b.m_up.z = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(b.IsFinite());
}

} // namespace
