/*
 * Writes parameter values as text and reads them back. Vectors and colours go through two
 * templates that handle one double at a time, so all of them share the same number format and the
 * same rule for incomplete text. Reading reports no error: a caller that needs a known result for
 * bad text must set the value beforehand.
 */
#include "Converter.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>

Converter globalConverter;

namespace {

// Locale-independent: a program that sets a locale must still read its files.
void AppendDouble(double v, std::string &out) {
  // The longest result, sign, 17 digits, point and exponent, takes 24 characters, so the
  // conversion cannot run out of room and its error code is not looked at.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
  out.append(buf, r.ptr);
}

// Reads one double at p (after white space); false, and v untouched, when none is there.
bool ReadDouble(const char *&p, const char *end, double &v) {
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char *q = p;
  if (q < end && *q == '+') ++q;  // from_chars takes no plus sign
  double t;
  auto r = std::from_chars(q, end, t, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: fall back to the C reading (inf or 0).
    std::string tmp(q, r.ptr);
    // The matched characters are copied because strtod needs a terminated string.
    t = std::strtod(tmp.c_str(), nullptr);
  } else if (r.ec != std::errc()) {
    return false;
  }
  v = t;
  p = r.ptr;
  return true;
}

// The array length fixes N at compile time. Reading "1 2" into three components sets the first two
// and keeps the third.
template <size_t N>
void ReadComponents(const std::string &in, double *const (&comp)[N]) {
  const char *p = in.data(), *end = in.data() + in.size();
  for (size_t i = 0; i < N; ++i)
    if (!ReadDouble(p, end, *comp[i])) return;  // the rest stay as they were
}

template <size_t N>
void WriteComponents(const double (&comp)[N], std::string &out) {
  out.clear();
  for (size_t i = 0; i < N; ++i) {
    if (i) out.push_back(' ');
    AppendDouble(comp[i], out);
  }
}

}  // namespace

void Converter::convert(int v, std::string &out) { out = std::to_string(v); }

void Converter::convert(double v, std::string &out) {
  out.clear();
  AppendDouble(v, out);
}

void Converter::convert(const Vec2d &v, std::string &out) { WriteComponents({v.x, v.y}, out); }
void Converter::convert(const Vec3d &v, std::string &out) { WriteComponents({v.x, v.y, v.z}, out); }
void Converter::convert(const Vec4d &v, std::string &out) { WriteComponents({v.x, v.y, v.z, v.w}, out); }
void Converter::convert(const Quaternion &v, std::string &out) { WriteComponents({v.x, v.y, v.z, v.w}, out); }
void Converter::convert(const Color &v, std::string &out) { WriteComponents({v.r, v.g, v.b}, out); }
void Converter::convert(const ColorA &v, std::string &out) { WriteComponents({v.r, v.g, v.b, v.a}, out); }

void Converter::convert(const std::string &in, int &v) {
  const char *p = in.c_str();
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char *q = p;
  if (*q == '+' || *q == '-') ++q;
  // Without a digit strtoll would answer 0 and overwrite v; this way "abc" or a lone "-" leaves it
  // alone.
  if (!std::isdigit(static_cast<unsigned char>(*q))) return;
  long long t = std::strtoll(p, nullptr, 10);
  // Out-of-range text saturates: "99999999999" becomes 2147483647. strtoll itself stops at the
  // limits of long long, so longer numbers end up here too.
  if (t > INT_MAX) t = INT_MAX;
  if (t < INT_MIN) t = INT_MIN;
  v = static_cast<int>(t);
}

void Converter::convert(const std::string &in, double &v) {
  const char *p = in.data();
  ReadDouble(p, in.data() + in.size(), v);
}

void Converter::convert(const std::string &in, Vec2d &v) { ReadComponents<2>(in, {&v.x, &v.y}); }
void Converter::convert(const std::string &in, Vec3d &v) { ReadComponents<3>(in, {&v.x, &v.y, &v.z}); }
void Converter::convert(const std::string &in, Vec4d &v) { ReadComponents<4>(in, {&v.x, &v.y, &v.z, &v.w}); }
void Converter::convert(const std::string &in, Quaternion &v) { ReadComponents<4>(in, {&v.x, &v.y, &v.z, &v.w}); }
void Converter::convert(const std::string &in, Color &v) { ReadComponents<3>(in, {&v.r, &v.g, &v.b}); }
void Converter::convert(const std::string &in, ColorA &v) { ReadComponents<4>(in, {&v.r, &v.g, &v.b, &v.a}); }
