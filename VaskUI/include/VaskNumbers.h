// Numbers read and written by the toolkit and the program follow the C
// conventions whatever LC_NUMERIC says (GTK sets it from the environment), so
// a file written under one locale reads back under any other.
#ifndef VASKUI_VASKNUMBERS_H
#define VASKUI_VASKNUMBERS_H

#include <cstddef>
#include <string>

// strtol's rules in the C locale: leading white space, an optional sign, the
// longest run of digits of the base. Answers how many characters were used
// (0: no number, value set to 0). A number outside long is clamped as strtol
// does, and inRange (if given) is set false.
size_t CReadLong(const char *text, long &value, int base = 10, bool *inRange = nullptr);

// strtod's rules in the C locale ("." is the decimal point, exponents, inf,
// nan, hexadecimal forms). Answers the characters used; an overflow gives
// +-HUGE_VAL and an underflow a value near zero, both with inRange false.
size_t CReadDouble(const char *text, double &value, bool *inRange = nullptr);

// What `stream >> int` reads: leading white space, an optional sign and the
// decimal digits up to the first other character. False, value untouched,
// when there are no digits or the number does not fit an int; used (if given)
// is then 0.
bool CReadInt(const char *text, int &value, size_t *used = nullptr);

// printf's forms in the C locale.
std::string CFormat(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
