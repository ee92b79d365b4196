/*
 * Turns a runtime PTYPE into a compile-time type, so that one generic callable can test each
 * parameter type. WithType passes the type as an empty tag, and the callable can then use Parse to
 * make values, SameValue to compare them and Show to print them. The helpers keep no state.
 */
#pragma once
// Test helpers over the nine parameter types: dispatch on a PTYPE, exact
// comparison in which NaN matches NaN, and text for failure messages.
#include <cmath>
#include <string>
#include <utility>
#include "Converter.h"
#include "ParamConvert.h"
#include "VaskTypes.h"

// Carries a type without constructing a value of it; a generic lambda reads it back as typename
// decltype(tag)::type.
template <class T>
struct TypeTag {
  using type = T;
};

// Calls f(TypeTag<T>{}) with the C++ type of a PTYPE.
template <class F>
void WithType(PTYPE t, F &&f) {
  // Each branch is instantiated whatever t is, so f must compile for all nine types. Any other
  // PTYPE returns without calling f.
  switch (t) {
    case PTYPE_INT:
      f(TypeTag<int>{});
      break;
    case PTYPE_DOUBLE:
      f(TypeTag<double>{});
      break;
    case PTYPE_VEC2D:
      f(TypeTag<Vec2d>{});
      break;
    case PTYPE_VEC3D:
      f(TypeTag<Vec3d>{});
      break;
    case PTYPE_VEC4D:
      f(TypeTag<Vec4d>{});
      break;
    case PTYPE_QUATERNION:
      f(TypeTag<Quaternion>{});
      break;
    case PTYPE_COLOR:
      f(TypeTag<Color>{});
      break;
    case PTYPE_COLORA:
      f(TypeTag<ColorA>{});
      break;
    case PTYPE_STRING:
      f(TypeTag<std::string>{});
      break;
    default:
      break;
  }
}

// Keep in step with the switch in WithType: a type listed here without a case there would be
// skipped silently.
constexpr PTYPE kAllTypes[] = {PTYPE_INT,        PTYPE_DOUBLE, PTYPE_VEC2D,  PTYPE_VEC3D, PTYPE_VEC4D,
                               PTYPE_QUATERNION, PTYPE_COLOR,  PTYPE_COLORA, PTYPE_STRING};

// The isnan test is needed because NaN never equals itself. There is no tolerance, yet 0.0 and
// -0.0 count as equal.
inline bool SameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
inline bool SameValue(int a, int b) { return a == b; }
inline bool SameValue(double a, double b) { return SameDouble(a, b); }
inline bool SameValue(const Vec2d &a, const Vec2d &b) { return SameDouble(a.x, b.x) && SameDouble(a.y, b.y); }
inline bool SameValue(const Vec3d &a, const Vec3d &b) {
  return SameDouble(a.x, b.x) && SameDouble(a.y, b.y) && SameDouble(a.z, b.z);
}
inline bool SameValue(const Vec4d &a, const Vec4d &b) {
  return SameDouble(a.x, b.x) && SameDouble(a.y, b.y) && SameDouble(a.z, b.z) && SameDouble(a.w, b.w);
}
// Compares components, not rotations, so q and -q differ.
inline bool SameValue(const Quaternion &a, const Quaternion &b) {
  return SameDouble(a.x, b.x) && SameDouble(a.y, b.y) && SameDouble(a.z, b.z) && SameDouble(a.w, b.w);
}
inline bool SameValue(const Color &a, const Color &b) {
  return SameDouble(a.r, b.r) && SameDouble(a.g, b.g) && SameDouble(a.b, b.b);
}
inline bool SameValue(const ColorA &a, const ColorA &b) {
  return SameDouble(a.r, b.r) && SameDouble(a.g, b.g) && SameDouble(a.b, b.b) && SameDouble(a.a, b.a);
}
inline bool SameValue(const std::string &a, const std::string &b) { return a == b; }

template <class T>
std::string Show(const T &v) {
  std::string s;
  Converter::convert(v, s);
  return s;
}
// Overload resolution prefers this non-template to the one above for strings; the quotes make
// empty text and outer spaces visible.
inline std::string Show(const std::string &v) { return "\"" + v + "\""; }

// A value of T read from text by the engine's converter (text stays text).
template <class T>
T Parse(const std::string &text) {
  // For int and double the braces start v at zero, so a conversion that writes nothing yields
  // zero.
  T v{};
  paramconv::Convert(text, v);
  return v;
}
