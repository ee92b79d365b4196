/*
 * Checks that a ResultVector keeps one entry per axis, with the last Set winning, and that reading
 * an absent axis ends the process.
 */
#include <gtest/gtest.h>

#include "ResultVector.h"

namespace {

TEST(ResultVector, SetInsertsOrReplacesAndCountsAxes)
{
    ResultVector rv;
    EXPECT_EQ(rv.GetSize(), 0);
    rv.Set(FL_ROLL, true, 1.5);
    rv.Set(FL_PITCH, false, -2.0);
    EXPECT_EQ(rv.GetSize(), 2);
    rv.Set(FL_ROLL, false, 4.0); // replaced, not added
    EXPECT_EQ(rv.GetSize(), 2);
    bool active = true;
    double value = 0;
    ASSERT_TRUE(rv.Get(FL_ROLL, &active, &value));
    EXPECT_FALSE(active);
    EXPECT_EQ(value, 4.0);
    ASSERT_TRUE(rv.Get(FL_PITCH, &active, &value));
    EXPECT_EQ(value, -2.0);
}

TEST(ResultVectorDeathTest, GetOfAnAxisNeverSetStops)
{
    ResultVector rv;
    // Another axis is set first, so the stop comes from the missing axis and not from an empty
    // vector.
    rv.Set(FL_PITCH, false, 1.0);
    bool active;
    double value;
    EXPECT_DEATH(rv.Get(FL_YAW, &active, &value), "ResultVector");
}

} // namespace
