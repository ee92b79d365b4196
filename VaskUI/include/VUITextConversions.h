// The number texts of the tree's rows: read and written in the C conventions
// whatever the user's locale, so that "0.5" is a half under every LC_NUMERIC.
#ifndef VASKUI_VUITEXTCONVERSIONS_H
#define VASKUI_VUITEXTCONVERSIONS_H

#include <string>

class VaskEdit;

// strtol's rules in base 10 (leading blanks, a sign, the longest run of
// digits), clamped to the 32-bit range; no number gives 0.
int MakeInt(std::string text);
// strtod's rules (every form it takes, infinities on overflow); no number gives 0.
double MakeDouble(std::string text);
// "%i".
std::string MakeString(int value);
// "%.6f".
std::string MakeString(double value);
// The box's text as shown, with what the user is still typing.
std::string GetText(VaskEdit *box);

// A double written with "%i": trunc(v) with NaN as 0 and the ends of the int
// range beyond it.
int TruncToInt(double value);
// A double handed on as a float: beyond the float range the infinity of its
// sign, NaN staying NaN.
float ToFloat(double value);

#endif
