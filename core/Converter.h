#pragma once
// Value to text and text to value for every parameter type. The text of a
// value reads back to the same value (doubles with 17 significant digits);
// vectors and colours are their components separated by single spaces.
#include <string>
#include "Color.h"
#include "Vectors.h"

class Converter {
 public:
  static void convert(int v, std::string &out);
  static void convert(double v, std::string &out);
  static void convert(const Vec2d &v, std::string &out);
  static void convert(const Vec3d &v, std::string &out);
  static void convert(const Vec4d &v, std::string &out);
  static void convert(const Quaternion &v, std::string &out);
  static void convert(const Color &v, std::string &out);
  static void convert(const ColorA &v, std::string &out);
  static void convert(const std::string &v, std::string &out) { out = v; }
  // Text to value: components that cannot be read are left as they were.
  static void convert(const std::string &in, int &v);
  static void convert(const std::string &in, double &v);
  static void convert(const std::string &in, Vec2d &v);
  static void convert(const std::string &in, Vec3d &v);
  static void convert(const std::string &in, Vec4d &v);
  static void convert(const std::string &in, Quaternion &v);
  static void convert(const std::string &in, Color &v);
  static void convert(const std::string &in, ColorA &v);
};

extern Converter globalConverter;
