// Checks VaskAssert from a probe method: a condition that holds lets the method return its value,
// and one that fails prints VASK_SOURCE, the method and the condition, then ends the process with
// SIGABRT.
#define VASK_SOURCE "src/AssertProbe"
#include "VaskAssert.h"

#include <gtest/gtest.h>

namespace {

struct Probe
{
    static int Check(int v)
    {
        VaskAssert(v > 0);
        return v;
    }
};

TEST(VaskAssertTest, PassingConditionReturns)
{
    EXPECT_EQ(Probe::Check(3), 3);
}

TEST(VaskAssertDeathTest, FailureNamesSourceOperationAndCondition)
{
    // Survives NDEBUG: the build type of the tests is RelWithDebInfo.
    EXPECT_DEATH(Probe::Check(0), "src/AssertProbe.*Probe::Check.*v > 0");
}

TEST(VaskAssertDeathTest, FailureAborts)
{
    EXPECT_EXIT(Probe::Check(-1), ::testing::KilledBySignal(SIGABRT), "src/AssertProbe");
}

} // namespace
