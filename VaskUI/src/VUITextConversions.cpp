/*
 * Converts between edit-box text, numbers and float for the tree rows; MakeInt and ToFloat turn
 * values that do not fit into limits or infinities.
 */
#include "VUITextConversions.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "ParamConvert.h"
#include "VaskEdit.h"
#include "VaskNumbers.h"

int MakeInt(std::string text)
{
    long value = 0;
    CReadLong(text.c_str(), value, 10);
    // Where long is 64 bits wide, 3000000000 is held to INT_MAX here instead of being cut down by
    // the cast.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double MakeDouble(std::string text)
{
    double value = 0.0;
    if (CReadDouble(text.c_str(), value) == 0)
        return 0.0;
    return value;
}

std::string MakeString(int value)
{
    return CFormat("%i", value);
}

std::string MakeString(double value)
{
    return CFormat("%.6f", value);
}

std::string GetText(VaskEdit *box)
{
    std::string text;
    box->GetText(text);
    return text;
}

int TruncToInt(double value)
{
    return paramconv::Trunc(value);
}

float ToFloat(double value)
{
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    // Casting a double beyond float's range is undefined, so 1e50 is turned into infinity by hand.
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
