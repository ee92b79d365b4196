// A value hint read as a number, as the tree's rows and sub-controls read it:
// the real, the integer, the text in the C conventions, and no number from a
// hint without a value part.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "VUIHintValue.h"
#include "VaskControlHint.h"

namespace {

TEST(VUIHintValue, EachValuePartReadsAsANumber)
{
    RealValChanged real(-2.75);
    RealValChanging changing(0.125);
    IntValChanged integer(-7);
    StringValChanged text(" 1.5e2x");
    StringValChanged words("abc");
    StringValChanged huge("1e400");
    struct Case
    {
        const char *what;
        VaskControlHint *hint;
        double number;
    } cases[] = {{"real", &real, -2.75},
                 {"changing", &changing, 0.125},
                 {"integer", &integer, -7.0},
                 {"text", &text, 150.0},
                 {"no number in the text", &words, 0.0},
                 {"beyond a double", &huge, std::numeric_limits<double>::infinity()}};
    for (const Case &c : cases)
    {
        double number = 99.0;
        EXPECT_TRUE(HintValue::Of(c.hint).Number(number)) << c.what;
        EXPECT_EQ(number, c.number) << c.what;
    }
}

TEST(VUIHintValue, AHintWithoutAValueGivesNoNumberAndLeavesItAlone)
{
    VaskMomentHint moment(true);
    for (VaskControlHint *hint : {static_cast<VaskControlHint *>(&moment), static_cast<VaskControlHint *>(nullptr)})
    {
        double number = 99.0;
        EXPECT_FALSE(HintValue::Of(hint).Number(number));
        EXPECT_EQ(number, 99.0);
    }
}

} // namespace
