/*
 * Checks the texts made from angles, from fractions of a year or day, and from letter case. NaN
 * must give the text for zero, and fractions outside 0 to 1 wrap around.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VaskStrings.h"

namespace {

// MakeLat and MakeLong take radians, while the table is in degrees.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Longitude wraps, latitude does not: 200 degrees becomes 200 - 360 = -160, written 160.00 W, but
// stays 200.00 N.
TEST(VaskStrings, LatitudeAndLongitudeTexts) {
  struct Case {
    double degrees;
    const char *lat;
    const char *lon;
  };
  const Case cases[] = {
      {0, "0.00 N", "0.00 E"},       {45.5, "45.50 N", "45.50 E"},   {-12.25, "12.25 S", "12.25 W"},
      {90, "90.00 N", "90.00 E"},    {-0.001, "0.00 N", "0.00 E"},  // rounds to zero: no southern zero
      {200, "200.00 N", "160.00 W"}, {-190, "190.00 S", "170.00 E"}, {180, "180.00 N", "180.00 E"},
      {540, "540.00 N", "180.00 E"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(MakeLat(c.degrees * kDeg), c.lat) << c.degrees;
    EXPECT_EQ(MakeLong(c.degrees * kDeg), c.lon) << c.degrees;
  }
  EXPECT_EQ(MakeLat(std::nan("")), "0.00 N");
}

// A year has 365 days and part days are cut off: 59.5 is day 59 counted from zero, just past
// January's 31 and February's 28, so Mar 1.
TEST(VaskStrings, DatesOfTheYear) {
  struct Case {
    double fraction;
    const char *text;
  };
  const Case cases[] = {
      {0.0, "Jan 1"}, {31.0 / 365, "Feb 1"},         {59.5 / 365, "Mar 1"}, {364.5 / 365, "Dec 31"},
      {1.0, "Jan 1"}, {-1.0 / 365 + 1e-9, "Dec 31"}, {2.5, "Jul 2"},        {std::nan(""), "Jan 1"},
  };
  for (const Case &c : cases) EXPECT_EQ(MakeDate(c.fraction), c.text) << c.fraction;
}

// Minutes are rounded, unlike days: 1080.6 gives 18:01, and 1439.9 rounds to 1440, which must wrap
// to 00:00 and not show 24:00.
TEST(VaskStrings, TimesOfTheDay) {
  struct Case {
    double fraction;
    const char *text;
  };
  const Case cases[] = {
      {0.0, "00:00"},   {0.5, "12:00"},
      {0.25, "06:00"},  {0.75 + 0.6 / 1440, "18:01"},
      {1.0, "00:00"},   {1.0 - 0.1 / 1440, "00:00"},
      {-0.25, "18:00"}, {std::nan(""), "00:00"},
  };
  for (const Case &c : cases) EXPECT_EQ(MakeTime(c.fraction), c.text) << c.fraction;
}

TEST(VaskStrings, CaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(ToLower("Linux English AMERICAN 123_.MASH"), "linux english american 123_.mash");
  EXPECT_EQ(ToUpper("abc xyz 09!"), "ABC XYZ 09!");
  const std::string utf8 = "\xC3\x84pfel";  // bytes above 127 pass unchanged
  EXPECT_EQ(ToLower(utf8), "\xC3\x84pfel");
  EXPECT_EQ(ToUpper(utf8), "\xC3\x84PFEL");
  EXPECT_EQ(ToLower(""), "");
}

}  // namespace
