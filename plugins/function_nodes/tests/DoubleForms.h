#pragma once
// What a node whose natural value is a double gives in each of the nine
// types, written out from the table the nodes share (v finite and within
// the int range), and helpers for per-sample contexts.
#include <cmath>
#include <string>
#include <vector>
#include "Color.h"
#include "Converter.h"
#include "FunContext.h"
#include "Vectors.h"

inline void FormOf(double v, int &o) { o = static_cast<int>(std::trunc(v)); }
inline void FormOf(double v, double &o) { o = v; }
inline void FormOf(double v, Vec2d &o) { o = Vec2d(v, v); }
inline void FormOf(double v, Vec3d &o) { o = Vec3d(v, v, v); }
inline void FormOf(double v, Vec4d &o) { o = Vec4d(v, v, v, v); }
inline void FormOf(double v, Quaternion &o) { o = Quaternion(0, 0, 0, v); }
inline void FormOf(double v, Color &o) { o = Color(v, v, v); }
inline void FormOf(double v, ColorA &o) { o = ColorA(v, v, v, 1.0); }
inline void FormOf(double v, std::string &o) { Converter::convert(v, o); }

// One context per sample, at the given points.
inline std::vector<FunContext> ContextsAt(const std::vector<Vec3d> &points) {
  std::vector<FunContext> c(points.size());
  for (size_t i = 0; i < points.size(); ++i) c[i].point = points[i];
  return c;
}
