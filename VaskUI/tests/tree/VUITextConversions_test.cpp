// The tree's number texts in the C conventions, under the C locale and under
// a comma-decimal one.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "VUITextConversions.h"

namespace {

// Shared by the two tests below, so that the same table must hold under both locales. Integers
// skip leading blanks, take a sign and stop at the first character that doesn't fit, which makes
// 12 of "12.9" without rounding. Values too large for an int end at its nearest limit.
void ExpectConversions()
{
    struct IntCase
    {
        const char *text;
        int value;
    } ints[] = {{"  -42abc", -42},
                {"99999999999", 2147483647},
                {"-99999999999", -2147483647 - 1},
                {"x1", 0},
                {"", 0},
                {"  +5", 5},
                {"-7x", -7},
                {"12.9", 12}};
    for (const IntCase &c : ints)
        EXPECT_EQ(MakeInt(c.text), c.value) << '"' << c.text << '"';
    struct RealCase
    {
        const char *text;
        double value;
    } reals[] = {{" 3.5e-1z", 0.35}, {".", 0.0},      {"", 0.0},   {"abc", 0.0},
                 {"1.5e3x", 1500.0}, {"-.25", -0.25}, {"0.5", 0.5}};
    for (const RealCase &c : reals)
        EXPECT_DOUBLE_EQ(MakeDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(MakeDouble("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(MakeString(-1), "-1");
    EXPECT_EQ(MakeString(2.5), "2.500000");
    EXPECT_EQ(MakeString(2.0 / 3.0), "0.666667");
    // Six decimals round this to zero, but the sign of the number stays in the text.
    EXPECT_EQ(MakeString(-0.0000004), "-0.000000");
}

TEST(VUITextConversions, ReadAndWriteInTheCConventions)
{
    ExpectConversions();
}

TEST(VUITextConversions, AreTheSameUnderACommaDecimalLocale)
{
    // The name is copied before the locale changes, since the returned buffer may be reused. It is
    // needed again at the end.
    const std::string before = setlocale(LC_ALL, nullptr);
    if (setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
    // The locale really decimal-commas: what bare strtod would stop at.
    EXPECT_EQ(std::strtod("0.5", nullptr), 0.0);
    ExpectConversions();
    setlocale(LC_ALL, before.c_str());
}

// C++ leaves the plain cast to int undefined for NaN and for values out of range, so TruncToInt
// fixes the results: 0 for NaN, the nearest limit for 1e300, and otherwise the fraction cut
// towards zero, as -2.7 to -2.
TEST(VUITextConversions, DoublesBecomeIntsAndFloatsByDefinedRules)
{
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
    EXPECT_EQ(TruncToInt(1e300), 2147483647);
    EXPECT_EQ(TruncToInt(-1e300), -2147483647 - 1);
    EXPECT_EQ(TruncToInt(-2.7), -2);
    EXPECT_EQ(ToFloat(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToFloat(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(ToFloat(std::nan(""))));
    EXPECT_EQ(ToFloat(1e10), 1e10f);
}

} // namespace
