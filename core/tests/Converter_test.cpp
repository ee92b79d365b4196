/*
 * Checks that Converter turns numbers, vectors and colours into text and back without losing a
 * bit, and what happens when text is malformed. Both directions share the name convert, with the
 * input first and the output second, so the argument types pick the direction. An output keeps its
 * old value where nothing can be read, which is why outputs are filled beforehand.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

#include "Converter.h"

namespace {

TEST(Converter, DoublesReadBackExactly) {
  const double values[] = {0.1,     -1.0 / 3.0,          1e-310,           DBL_MAX, -DBL_MAX,
                           DBL_MIN, 123456789.123456789, 2.0 / 3.0 * 1e22, -0.0,    5e-324};
  for (double v : values) {
    std::string s;
    Converter::convert(v, s);
    double r = 42;
    Converter::convert(s, r);
    // Bytes are compared because -0.0 == 0.0 holds, so an ordinary comparison would miss a lost
    // sign.
    EXPECT_EQ(std::memcmp(&r, &v, sizeof v), 0) << s;
  }
}

TEST(Converter, TextForms) {
  std::string s;
  Converter::convert(0.5, s);
  EXPECT_EQ(s, "0.5");
  Converter::convert(-17, s);
  EXPECT_EQ(s, "-17");
  Converter::convert(Vec3d(1, -2.5, 0), s);
  EXPECT_EQ(s, "1 -2.5 0");
  Converter::convert(ColorA(0.25, 0.5, 0.75, 1), s);
  EXPECT_EQ(s, "0.25 0.5 0.75 1");
  // 0.5 is exact in binary and prints short, while 0.1 needs 17 significant digits to read back as
  // the same double.
  Converter::convert(0.1, s);
  EXPECT_EQ(s, "0.10000000000000001");
  globalConverter.convert(std::string("as is"), s);
  EXPECT_EQ(s, "as is");
}

TEST(Converter, VectorsAndColoursRoundTrip) {
  std::string s;
  Vec2d a(0.1, -7e100), a2;
  Converter::convert(a, s);
  Converter::convert(s, a2);
  EXPECT_EQ(a, a2);
  Vec4d b(1.0 / 3, 2.0 / 3, -1.0 / 7, 1e-300), b2;
  Converter::convert(b, s);
  Converter::convert(s, b2);
  EXPECT_EQ(b, b2);
  Quaternion q(0.1, 0.2, 0.3, 0.4), q2;
  Converter::convert(q, s);
  Converter::convert(s, q2);
  EXPECT_EQ(q, q2);
  Color c(0.3, 0.6, 0.9), c2;
  Converter::convert(c, s);
  Converter::convert(s, c2);
  EXPECT_EQ(c, c2);
}

TEST(Converter, UnreadableComponentsAreLeftUnchanged) {
  struct Case {
    const char *text;
    Vec3d expect;
  };
  const Case cases[] = {
      {"", {7, 8, 9}},
      {"abc", {7, 8, 9}},
      {"1.5", {1.5, 8, 9}},
      {"1 2 x", {1, 2, 9}},
      {"  +4\t-5  6 trailing", {4, -5, 6}},
      {"1e999 2 3", {HUGE_VAL, 2, 3}},
  };
  for (const Case &c : cases) {
    // The 7, 8, 9 show which components were written: "1 2 x" stops at x and leaves 9.
    Vec3d v(7, 8, 9);
    Converter::convert(std::string(c.text), v);
    EXPECT_EQ(v, c.expect) << c.text;
  }
  int i = 3;
  Converter::convert(std::string("x12"), i);
  EXPECT_EQ(i, 3);
  Converter::convert(std::string(" -12z"), i);
  EXPECT_EQ(i, -12);
  Converter::convert(std::string("99999999999"), i);
  // Too large a number is held at the int limit rather than wrapped.
  EXPECT_EQ(i, std::numeric_limits<int>::max());
  double d = 2;
  Converter::convert(std::string("nonsense"), d);
  EXPECT_EQ(d, 2);
}

TEST(Converter, TextDoesNotDependOnTheLocale) {
  const char *old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because a later setlocale call may overwrite the returned string.
  std::string saved = old ? old : "C";
  // Only meaningful where a comma locale is installed; harmless elsewhere.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  std::string s;
  Converter::convert(1.25, s);
  double r = 0;
  Converter::convert(std::string("2.75"), r);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(s, "1.25");
  EXPECT_EQ(r, 2.75);
}

}  // namespace
