#pragma once
// Texts of the engine: geographic positions, dates and times, case.
#include <string>

// Latitude in radians as degrees with a hemisphere letter: "45.50 N", "12.25 S".
std::string MakeLat(double radians);
// Longitude in radians, brought into -180..180 degrees: "120.00 E", "8.75 W".
std::string MakeLong(double radians);
// A fraction of the year (0 is the first of January, 1 the next one) as "Jan 1".
std::string MakeDate(double yearFraction);
// A fraction of the day (0 is midnight) as "HH:MM", rounded to the minute.
std::string MakeTime(double dayFraction);
// Copies with ASCII letters changed; other bytes (UTF-8 included) pass unchanged.
std::string ToLower(const std::string &s);
std::string ToUpper(const std::string &s);
