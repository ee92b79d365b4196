#include "VaskStrings.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Degrees to two decimals with the letter of their sign; a value that rounds
// to zero takes the positive letter, so no "-0.00" or "0.00 S" appears.
std::string Angle(double degrees, char positive, char negative) {
  if (!std::isfinite(degrees)) degrees = 0;
  double rounded = std::round(degrees * 100.0) / 100.0;
  char letter = rounded < 0 ? negative : positive;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f %c", std::fabs(rounded), letter);
  return buf;
}

// The fractional part of f in [0, 1); a non-number counts as 0.
double Wrap(double f) {
  if (!std::isfinite(f)) return 0;
  f -= std::floor(f);
  return f >= 1.0 ? 0.0 : f;
}

}  // namespace

std::string MakeLat(double radians) { return Angle(radians * 180.0 / kPi, 'N', 'S'); }

std::string MakeLong(double radians) {
  double d = radians * 180.0 / kPi;
  if (std::isfinite(d)) {
    // Wrap the value as shown, so 180 stays east whatever the last bits say.
    d = std::round(d * 100.0) / 100.0;
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
  }
  return Angle(d, 'E', 'W');
}

std::string MakeDate(double yearFraction) {
  static const char *const kMonth[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int day = static_cast<int>(Wrap(yearFraction) * 365.0);
  if (day > 364) day = 364;
  int m = 0;
  while (day >= kDays[m]) day -= kDays[m++];
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %d", kMonth[m], day + 1);
  return buf;
}

std::string MakeTime(double dayFraction) {
  int minutes = static_cast<int>(std::floor(Wrap(dayFraction) * 1440.0 + 0.5)) % 1440;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
  return buf;
}

std::string ToLower(const std::string &s) {
  std::string out = s;
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string ToUpper(const std::string &s) {
  std::string out = s;
  for (char &c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}
