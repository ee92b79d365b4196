#pragma once
// The fractals' positions (double, Vec2d, Vec3d, Vec4d) as their bounds
// take them: the number of coordinates, the coordinates in an array and the
// largest magnitude of a component (a scale's, which bounds how far the
// scaled position moves per unit of the position).
#include <algorithm>
#include <cmath>
#include "Vectors.h"

namespace vectorparts {

constexpr int Dimensions(const double *) { return 1; }
constexpr int Dimensions(const Vec2d *) { return 2; }
constexpr int Dimensions(const Vec3d *) { return 3; }
constexpr int Dimensions(const Vec4d *) { return 4; }

inline void ToArray(double v, double *a) { a[0] = v; }
inline void ToArray(const Vec2d &v, double *a) { a[0] = v.x, a[1] = v.y; }
inline void ToArray(const Vec3d &v, double *a) { a[0] = v.x, a[1] = v.y, a[2] = v.z; }
inline void ToArray(const Vec4d &v, double *a) { a[0] = v.x, a[1] = v.y, a[2] = v.z, a[3] = v.w; }

inline double Largest(double s) { return std::fabs(s); }
inline double Largest(const Vec2d &s) { return std::max(std::fabs(s.x), std::fabs(s.y)); }
inline double Largest(const Vec3d &s) { return std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z))); }
inline double Largest(const Vec4d &s) {
  return std::max(std::max(std::fabs(s.x), std::fabs(s.y)), std::max(std::fabs(s.z), std::fabs(s.w)));
}

}  // namespace vectorparts
