#pragma once
// Applies f(double &) to every double of a value: both of a Vec2d, all four
// of a Vec4d or Quaternion (storage order), red, green, blue of a Color and
// alpha last of a ColorA.
#include "Color.h"
#include "Vectors.h"

template <class F>
inline void EachComponent(double &v, F f) {
  f(v);
}
template <class F>
inline void EachComponent(Vec2d &v, F f) {
  f(v.x);
  f(v.y);
}
template <class F>
inline void EachComponent(Vec3d &v, F f) {
  f(v.x);
  f(v.y);
  f(v.z);
}
template <class F>
inline void EachComponent(Vec4d &v, F f) {
  f(v.x);
  f(v.y);
  f(v.z);
  f(v.w);
}
template <class F>
inline void EachComponent(Quaternion &v, F f) {
  f(v.x);
  f(v.y);
  f(v.z);
  f(v.w);
}
template <class F>
inline void EachComponent(Color &v, F f) {
  f(v.r);
  f(v.g);
  f(v.b);
}
template <class F>
inline void EachComponent(ColorA &v, F f) {
  f(v.r);
  f(v.g);
  f(v.b);
  f(v.a);
}
