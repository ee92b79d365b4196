/*
 * Defines one overloaded Convert(source, target) for each pairing of the nine parameter value
 * types, so a template can call it with whatever two types it holds and let overload resolution
 * choose the rule. The result is written through the second argument, and no state is kept between
 * calls. A number is repeated over the components of a vector or the channels of a colour, a short
 * vector is padded with zeros, and a longer one is cut. Real values become int through Trunc, and
 * conversions to or from text go to Converter, except text to text, which is a plain copy. Many
 * pairings lose information, so converting there and back need not return the starting value.
 */
#pragma once
// Conversions between parameter types: the rules by which a parameter of one
// type answers a getter of another, and by which Set and SetRange convert.
// A colour becomes a vector in the order red, blue, green.
#include <climits>
#include <cmath>
#include <string>
#include "Color.h"
#include "Converter.h"
#include "Vectors.h"

namespace paramconv {

// Truncation toward zero that never hits undefined behaviour: NaN gives 0 and
// values beyond the int range stop at its ends.
inline int Trunc(double v) {
  // NaN is the one value that differs from itself, and it has to be caught first because both
  // range tests below are false for it.
  if (!(v == v)) return 0;
  // Both limits are exact as doubles, so whatever passes these two tests fits an int and the cast
  // is defined. For example 2.9 gives 2, -2.9 gives -2 and 1e12 gives INT_MAX.
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}
// The factor is slightly under one third, so white gives a value just below 1.0. Code that
// compares the mean with 1.0 needs a tolerance.
inline double ColorMean(const Color &c) { return ((c.r + c.b) + c.g) * 0.3333333333333; }

// from int
inline void Convert(int a, int &o) { o = a; }
inline void Convert(int a, double &o) { o = a; }
inline void Convert(int a, Vec2d &o) { o = Vec2d(a, a); }
inline void Convert(int a, Vec3d &o) { o = Vec3d(a, a, a); }
inline void Convert(int a, Vec4d &o) { o = Vec4d(a, a, a, a); }
// A single number goes into the last component only and the other three are zero, unlike the
// vectors, which repeat it.
inline void Convert(int a, Quaternion &o) { o = Quaternion(0, 0, 0, a); }
// An int counts colour in steps of 1/255, so 51 becomes 0.2 and 255 becomes 1.0; the real divisor
// avoids integer division. The way back truncates after a factor just under one third, so white
// returns as 254, not 255.
inline void Convert(int a, Color &o) {
  double v = a / 255.0;
  o = Color(v, v, v);
}
inline void Convert(int a, ColorA &o) {
  double v = a / 255.0;
  o = ColorA(v, v, v, 1);
}
inline void Convert(int a, std::string &o) { Converter::convert(a, o); }
// from double
inline void Convert(double a, int &o) { o = Trunc(a); }
inline void Convert(double a, double &o) { o = a; }
inline void Convert(double a, Vec2d &o) { o = Vec2d(a, a); }
inline void Convert(double a, Vec3d &o) { o = Vec3d(a, a, a); }
inline void Convert(double a, Vec4d &o) { o = Vec4d(a, a, a, a); }
inline void Convert(double a, Quaternion &o) { o = Quaternion(0, 0, 0, a); }
// A real number is taken as a channel level already, without the division by 255 that an int gets.
inline void Convert(double a, Color &o) { o = Color(a, a, a); }
inline void Convert(double a, ColorA &o) { o = ColorA(a, a, a, 1); }
inline void Convert(double a, std::string &o) { Converter::convert(a, o); }
// from Vec2d
inline void Convert(const Vec2d &a, int &o) { o = Trunc(a.x); }
inline void Convert(const Vec2d &a, double &o) { o = a.x; }
inline void Convert(const Vec2d &a, Vec2d &o) { o = a; }
inline void Convert(const Vec2d &a, Vec3d &o) { o = Vec3d(a.x, a.y, 0); }
inline void Convert(const Vec2d &a, Vec4d &o) { o = Vec4d(a.x, a.y, 0, 0); }
inline void Convert(const Vec2d &a, Quaternion &o) { o = Quaternion(a.x, a.y, 0, 0); }
inline void Convert(const Vec2d &a, Color &o) { o = Color(a.x, a.y, 0); }
inline void Convert(const Vec2d &a, ColorA &o) { o = ColorA(a.x, a.x, a.x, a.y); }
inline void Convert(const Vec2d &a, std::string &o) { Converter::convert(a, o); }
// from Vec3d
inline void Convert(const Vec3d &a, int &o) { o = Trunc(a.x); }
inline void Convert(const Vec3d &a, double &o) { o = a.x; }
inline void Convert(const Vec3d &a, Vec2d &o) { o = Vec2d(a.x, a.y); }
inline void Convert(const Vec3d &a, Vec3d &o) { o = a; }
inline void Convert(const Vec3d &a, Vec4d &o) { o = Vec4d(a.x, a.y, a.z, 0); }
inline void Convert(const Vec3d &a, Quaternion &o) { o = Quaternion(a.x, a.y, a.z, 0); }
inline void Convert(const Vec3d &a, Color &o) { o = Color(a.x, a.y, a.z); }
inline void Convert(const Vec3d &a, ColorA &o) { o = ColorA(a.x, a.y, a.z, 1); }
inline void Convert(const Vec3d &a, std::string &o) { Converter::convert(a, o); }
// from Vec4d
inline void Convert(const Vec4d &a, int &o) { o = Trunc(a.x); }
inline void Convert(const Vec4d &a, double &o) { o = a.x; }
inline void Convert(const Vec4d &a, Vec2d &o) { o = Vec2d(a.x, a.y); }
inline void Convert(const Vec4d &a, Vec3d &o) { o = Vec3d(a.x, a.y, a.z); }
inline void Convert(const Vec4d &a, Vec4d &o) { o = a; }
inline void Convert(const Vec4d &a, Quaternion &o) { o = Quaternion(a.x, a.y, a.z, a.w); }
inline void Convert(const Vec4d &a, Color &o) { o = Color(a.x, a.y, a.z); }
inline void Convert(const Vec4d &a, ColorA &o) { o = ColorA(a.x, a.y, a.z, a.w); }
inline void Convert(const Vec4d &a, std::string &o) { Converter::convert(a, o); }
// from Quaternion (components by storage position)
inline void Convert(const Quaternion &a, int &o) { o = Trunc(a.x); }
// Reads w, where the int overload reads x. An input outside -1 to 1 makes asin return NaN, which
// is passed on.
inline void Convert(const Quaternion &a, double &o) { o = 0.5 * std::asin(a.w); }
inline void Convert(const Quaternion &a, Vec2d &o) { o = Vec2d(a.x, a.y); }
inline void Convert(const Quaternion &a, Vec3d &o) { o = Vec3d(a.x, a.y, a.z); }
inline void Convert(const Quaternion &a, Vec4d &o) { o = Vec4d(a.x, a.y, a.z, a.w); }
inline void Convert(const Quaternion &a, Quaternion &o) { o = a; }
inline void Convert(const Quaternion &a, Color &o) { o = Color(a.x, a.y, a.z); }
inline void Convert(const Quaternion &a, ColorA &o) { o = ColorA(a.x, a.y, a.z, a.w); }
inline void Convert(const Quaternion &a, std::string &o) { Converter::convert(a, o); }
// from Color
inline void Convert(const Color &a, int &o) { o = Trunc(((a.r + a.b) + a.g) * 0.33333333333333 * 255); }
inline void Convert(const Color &a, double &o) { o = ColorMean(a); }
inline void Convert(const Color &a, Vec2d &o) { o = Vec2d(a.r, a.b); }
inline void Convert(const Color &a, Vec3d &o) { o = Vec3d(a.r, a.b, a.g); }
inline void Convert(const Color &a, Vec4d &o) { o = Vec4d(a.r, a.b, a.g, 0); }
inline void Convert(const Color &a, Quaternion &o) { o = Quaternion(a.r, a.b, a.g, 0); }
inline void Convert(const Color &a, Color &o) { o = a; }
// The added alpha of 1 is neutral in the alpha products below, so the mean is unchanged by this
// step.
inline void Convert(const Color &a, ColorA &o) { o = ColorA(a.r, a.g, a.b, 1); }
inline void Convert(const Color &a, std::string &o) { Converter::convert(a, o); }
// from ColorA: the alpha factor comes last
inline void Convert(const ColorA &a, int &o) { o = Trunc(((a.r + a.b) + a.g) * 0.33333333333333 * 255 * a.a); }
// Alpha scales the mean, so a fully transparent colour gives 0 whatever its channels hold.
inline void Convert(const ColorA &a, double &o) { o = ((a.r + a.b) + a.g) * 0.3333333333333 * a.a; }
inline void Convert(const ColorA &a, Vec2d &o) { o = Vec2d(a.r, a.b); }
inline void Convert(const ColorA &a, Vec3d &o) { o = Vec3d(a.r, a.b, a.g); }
inline void Convert(const ColorA &a, Vec4d &o) { o = Vec4d(a.r, a.b, a.g, a.a); }
inline void Convert(const ColorA &a, Quaternion &o) { o = Quaternion(a.r, a.b, a.g, a.a); }
// Alpha is dropped, not multiplied in, so the channels keep their full level.
inline void Convert(const ColorA &a, Color &o) { o = Color(a.r, a.g, a.b); }
inline void Convert(const ColorA &a, ColorA &o) { o = a; }
inline void Convert(const ColorA &a, std::string &o) { Converter::convert(a, o); }
// from text
template <class T>
inline void Convert(const std::string &a, T &o) {
  Converter::convert(a, o);
}
// Being no template, this overload wins over the one above when the target is text, so the string
// is copied as it stands and not parsed.
inline void Convert(const std::string &a, std::string &o) { o = a; }

}  // namespace paramconv
