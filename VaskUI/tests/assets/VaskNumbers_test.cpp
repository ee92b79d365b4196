// The C-locale number helper reads and writes the same under a comma-decimal
// locale as under C.
#include "VaskNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One input for CReadLong in base 10. The used count includes leading white space and the sign, so
// "  -17 rest" gives 2 + 3 = 5; it is 0 when no number is found. A number that is too large gives
// LONG_MAX with inRange false, yet all its digits count as used.
struct LongCase
{
    const char *text;
    long value;
    size_t used;
    bool inRange;
};

const LongCase kLongs[] = {
    {"42", 42, 2, true},  {"  -17 rest", -17, 5, true}, {"+8x", 8, 2, true},
    {"0x1F", 0, 1, true}, {"007", 7, 3, true},          {"1.5", 1, 1, true},
    {"1,5", 1, 1, true},  {"abc", 0, 0, true},          {"- 5", 0, 0, true},
    {"", 0, 0, true},     {"\t\n 3", 3, 4, true},       {"99999999999999999999", LONG_MAX, 20, false},
};

// The used count shows where reading stops: " -2.25e2x" ends before the x after 8 characters, and
// "1e" uses only the 1 because no digits follow the e.
struct DoubleCase
{
    const char *text;
    double value;
    size_t used;
};

const DoubleCase kDoubles[] = {
    {"1.5", 1.5, 3},   {"1,5", 1.0, 1},      {" -2.25e2x", -225.0, 8}, {".5", 0.5, 2}, {"3.", 3.0, 2},
    {"0x1p3", 8.0, 5}, {"inf", INFINITY, 3}, {"abc", 0.0, 0},          {"1e", 1.0, 1}, {"1 000", 1.0, 1},
};

// For a failed read, value holds the 99 that the caller put in beforehand, meaning the output is
// left alone, while used is set to 0.
struct IntCase
{
    const char *text;
    bool ok;
    int value;
    size_t used;
};

const IntCase kInts[] = {
    {"12abc", true, 12, 2},
    {" -2147483648", true, -2147483647 - 1, 12},
    {"2147483647", true, 2147483647, 10},
    {"2147483648", false, 99, 0},
    {"-2147483649", false, 99, 0},
    {"99999999999999999999", false, 99, 0},
    {"x1", false, 99, 0},
    {"+", false, 99, 0},
    {"0x10", true, 0, 1},
    {"1.9", true, 1, 1},
};

// Everything the helper answers, as one text, so two locales compare in one go.
std::string Everything()
{
    std::string out;
    for (const LongCase &c : kLongs)
    {
        long v = -1;
        bool in = false;
        const size_t n = CReadLong(c.text, v, 10, &in);
        out += std::to_string(v) + "/" + std::to_string(n) + "/" + (in ? "in" : "out") + ";";
    }
    for (const DoubleCase &c : kDoubles)
    {
        double v = -1;
        const size_t n = CReadDouble(c.text, v);
        // Seventeen significant digits tell any two different doubles apart, so even a last-bit
        // difference between locales would show in the text.
        out += CFormat("%.17g/%zu;", v, n);
    }
    for (const IntCase &c : kInts)
    {
        int v = 99;
        size_t used = 77;
        const bool ok = CReadInt(c.text, v, &used);
        out += std::to_string(ok) + "/" + std::to_string(v) + "/" + std::to_string(used) + ";";
    }
    out += CFormat("%f %.3g %e %g %d %5.1f", 1.5, 0.000123456, -2.5, 1e21, -7, 2.25);
    return out;
}

// Switches the process's locale for one scope, as GTK does at start-up.
class LocaleScope
{
public:
    explicit LocaleScope(const char *name)
    {
        // A null name only queries the locale. The result is copied into a string because a later
        // setlocale call may overwrite the text it points to.
        const char *old = std::setlocale(LC_ALL, nullptr);
        previous_ = old ? old : "C";
        // A locale that is not installed gives null and leaves the current one in force, so
        // callers have to look at ok.
        ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }
    bool ok = false;

private:
    std::string previous_;
};

void CheckCases()
{
    for (const LongCase &c : kLongs)
    {
        long v = -1;
        // Starts as the opposite of the expected answer, so a helper that never writes the flag
        // fails.
        bool in = !c.inRange;
        EXPECT_EQ(CReadLong(c.text, v, 10, &in), c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(in, c.inRange) << c.text;
    }
    for (const DoubleCase &c : kDoubles)
    {
        double v = -1;
        EXPECT_EQ(CReadDouble(c.text, v), c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    for (const IntCase &c : kInts)
    {
        int v = 99;
        size_t used = 77;
        EXPECT_EQ(CReadInt(c.text, v, &used), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
    // -0.125 is exact in binary and lies halfway between two results; rounding to even gives
    // -0.12.
    EXPECT_EQ(CFormat("%f|%.2f|%g|%e", 1.5, -0.125, 0.5, 12500.0), "1.500000|-0.12|0.5|1.250000e+04");
}

TEST(VaskNumbers, ReadsAndWritesByTheCRules)
{
    LocaleScope c("C");
    CheckCases();
    long v = 5;
    EXPECT_EQ(CReadLong("ff", v, 16), 2u);
    EXPECT_EQ(v, 255);
    bool in = true;
    double d = 0;
    // Overflow still uses all five characters and gives HUGE_VAL; only the flag reports it.
    EXPECT_EQ(CReadDouble("1e999", d, &in), 5u);
    EXPECT_FALSE(in);
    EXPECT_EQ(d, HUGE_VAL);
    EXPECT_EQ(CReadLong(nullptr, v), 0u);
    EXPECT_EQ(CFormat("%s", std::string(300, 'x').c_str()), std::string(300, 'x')); // longer than the first buffer
}

TEST(VaskNumbers, ACommaDecimalLocaleChangesNothing)
{
    // The lambda ends the C scope before the German one begins, so the reference text is complete
    // before the locale changes.
    const std::string inC = [] {
        LocaleScope c("C");
        return Everything();
    }();
    LocaleScope de("de_DE.UTF-8");
    ASSERT_TRUE(de.ok) << "locale de_DE.UTF-8 missing: run scripts/setup.sh";
    // The locale is really in force: the C library's own functions now use the comma.
    EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);
    char bare[32];
    snprintf(bare, sizeof bare, "%.1f", 2.5);
    EXPECT_STREQ(bare, "2,5");

    // The same tables must hold here: "1,5" still reads as 1 with one character used, although
    // strtod has just read it as 1.5.
    CheckCases();
    EXPECT_EQ(Everything(), inC);
}

} // namespace
