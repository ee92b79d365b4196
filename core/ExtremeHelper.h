/*
 * Offers stateless overloads, picked by argument type, that fill in the bounds of a value or force
 * a value between bounds. Vectors, quaternions and colours hand each component to the double
 * overload, so its treatment of odd input holds for them too. Strings take part only so that
 * generic code can make the same calls for them.
 */
#pragma once
// Widest value range of every parameter type, and clamping into a range.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <string>
#include "Color.h"
#include "Vectors.h"

class ExtremeHelper {
 public:
  static void GetExtremes(int &mn, int &mx) {
    mn = INT_MIN;
    mx = INT_MAX;
  }
  static void GetExtremes(double &mn, double &mx) {
    // DBL_MIN would be the smallest positive normal number, so the lowest value is -DBL_MAX.
    // Infinities lie outside this range.
    mn = -DBL_MAX;
    mx = DBL_MAX;
  }
  static void GetExtremes(Vec2d &mn, Vec2d &mx) {
    mn = Vec2d(-DBL_MAX, -DBL_MAX);
    mx = Vec2d(DBL_MAX, DBL_MAX);
  }
  static void GetExtremes(Vec3d &mn, Vec3d &mx) {
    mn = Vec3d(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    mx = Vec3d(DBL_MAX, DBL_MAX, DBL_MAX);
  }
  static void GetExtremes(Vec4d &mn, Vec4d &mx) {
    mn = Vec4d(-DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX);
    mx = Vec4d(DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX);
  }
  static void GetExtremes(Quaternion &mn, Quaternion &mx) {
    mn = Quaternion(-DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX);
    mx = Quaternion(DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX);
  }
  static void GetExtremes(Color &mn, Color &mx) {
    // Not limited to 0..1: negative and over-bright components are allowed.
    mn = Color(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    mx = Color(DBL_MAX, DBL_MAX, DBL_MAX);
  }
  static void GetExtremes(ColorA &mn, ColorA &mx) {
    mn = ColorA(-DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX);
    mx = ColorA(DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX);
  }
  static void GetExtremes(std::string &mn, std::string &mx) {
    // Strings get no limits: both bounds come back empty, and ClampValue ignores them.
    mn.clear();
    mx.clear();
  }

  // Clamps value into [mn, max] in place (per component for vectors and colours).
  static void ClampValue(int mn, int mx, int &v) { v = std::min(std::max(v, mn), mx); }
  // The upper bound is applied last and wins if the bounds cross: 3 with mn 5 and mx 2 becomes 5,
  // then 2. A NaN value passes through unchanged.
  static void ClampValue(double mn, double mx, double &v) { v = std::min(std::max(v, mn), mx); }
  static void ClampValue(const Vec2d &mn, const Vec2d &mx, Vec2d &v) {
    ClampValue(mn.x, mx.x, v.x);
    ClampValue(mn.y, mx.y, v.y);
  }
  static void ClampValue(const Vec3d &mn, const Vec3d &mx, Vec3d &v) {
    ClampValue(mn.x, mx.x, v.x);
    ClampValue(mn.y, mx.y, v.y);
    ClampValue(mn.z, mx.z, v.z);
  }
  static void ClampValue(const Vec4d &mn, const Vec4d &mx, Vec4d &v) {
    ClampValue(mn.x, mx.x, v.x);
    ClampValue(mn.y, mx.y, v.y);
    ClampValue(mn.z, mx.z, v.z);
    ClampValue(mn.w, mx.w, v.w);
  }
  // Components are clamped separately, so a unit quaternion can come out with another length.
  static void ClampValue(const Quaternion &mn, const Quaternion &mx, Quaternion &v) {
    ClampValue(mn.x, mx.x, v.x);
    ClampValue(mn.y, mx.y, v.y);
    ClampValue(mn.z, mx.z, v.z);
    ClampValue(mn.w, mx.w, v.w);
  }
  static void ClampValue(const Color &mn, const Color &mx, Color &v) {
    ClampValue(mn.r, mx.r, v.r);
    ClampValue(mn.g, mx.g, v.g);
    ClampValue(mn.b, mx.b, v.b);
  }
  static void ClampValue(const ColorA &mn, const ColorA &mx, ColorA &v) {
    ClampValue(mn.r, mx.r, v.r);
    ClampValue(mn.g, mx.g, v.g);
    ClampValue(mn.b, mx.b, v.b);
    ClampValue(mn.a, mx.a, v.a);
  }
  static void ClampValue(const std::string &, const std::string &, std::string &) {}
  // Returning form.
  template <class T>
  static T ClampValue(const T &mn, const T &mx, const T &v) {
    T r = v;
    // r is a modifiable variable, so this picks the in-place overload for T and not this template
    // again. ClampValue(0, 10, 12) arrives here and returns 10.
    ClampValue(mn, mx, r);
    return r;
  }
};
